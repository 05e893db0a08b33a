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

// btoa takes a "binary string"; building it in slices keeps the argument list of fromCharCode
// well under the engine's limit for files of several megabytes.
const TRANCHE = 0x8000;

export function base64Utf8(texte: string): string {
  const octets = new TextEncoder().encode(texte);
  let binaire = '';
  for (let debut = 0; debut < octets.length; debut += TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TRANCHE));
  }
  return btoa(binaire);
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
