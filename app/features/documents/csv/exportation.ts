// Export of a module's list as it is shown: builds the file and hands it to the file delivery
// (host save, or a browser download), then words the outcome for the workspace message.
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { livrerFichier, type ResultatLivraison } from '../../../platform/fileDelivery';
import { nomFichierCsv, texteCsv, TYPE_MEDIA_CSV } from './ecriture';
import { MESSAGE_EXPORT_VIDE, messageExport } from './textes';

/** livrerFichier's shape, injectable so a test sees the file without a host or a page. */
export type LivreurFichier = (
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  ouvrirApres: boolean,
) => Promise<ResultatLivraison>;

export interface OptionsExportCsv {
  readonly livrer?: LivreurFichier;
  /** Dates the file name; the local day of the garage. */
  readonly maintenant?: Date;
}

export interface ResultatExportCsv {
  readonly ok: boolean;
  /** Records written, 0 when nothing was delivered. */
  readonly lignes: number;
  readonly message: string;
}

const ALPHABET = new TextEncoder().encode('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/');
const EGAL = 61;

/**
 * Base64 of the text's UTF-8 bytes, written byte by byte into an ASCII buffer: btoa wants a string
 * of one character per byte, and building one for a file of several megabytes took most of an
 * export's time.
 */
export function base64Utf8(texte: string): string {
  const octets = new TextEncoder().encode(texte);
  const sortie = new Uint8Array(Math.ceil(octets.length / 3) * 4);
  let j = 0;
  let i = 0;
  for (; i + 2 < octets.length; i += 3) {
    const bloc = (octets[i]! << 16) | (octets[i + 1]! << 8) | octets[i + 2]!;
    sortie[j++] = ALPHABET[bloc >> 18]!;
    sortie[j++] = ALPHABET[(bloc >> 12) & 63]!;
    sortie[j++] = ALPHABET[(bloc >> 6) & 63]!;
    sortie[j++] = ALPHABET[bloc & 63]!;
  }
  const reste = octets.length - i;
  if (reste > 0) {
    const bloc = (octets[i]! << 16) | (reste === 2 ? octets[i + 1]! << 8 : 0);
    sortie[j++] = ALPHABET[bloc >> 18]!;
    sortie[j++] = ALPHABET[(bloc >> 12) & 63]!;
    sortie[j++] = reste === 2 ? ALPHABET[(bloc >> 6) & 63]! : EGAL;
    sortie[j++] = EGAL;
  }
  return new TextDecoder().decode(sortie);
}

/** An empty list delivers nothing: a file holding only headings would look like lost records. */
export async function exporterCsv(
  module: DefinitionModule,
  enregistrements: readonly Readonly<EnregistrementMetier>[],
  options: OptionsExportCsv = {},
): Promise<ResultatExportCsv> {
  if (enregistrements.length === 0) return { ok: false, lignes: 0, message: MESSAGE_EXPORT_VIDE };
  const livrer = options.livrer ?? livrerFichier;
  const nom = nomFichierCsv(module.id, options.maintenant ?? new Date());
  const livraison = await livrer(nom, TYPE_MEDIA_CSV, base64Utf8(texteCsv(module, enregistrements)), false);
  if (!livraison.ok) return { ok: false, lignes: 0, message: livraison.message };
  return { ok: true, lignes: enregistrements.length, message: messageExport(enregistrements.length, livraison.message) };
}
