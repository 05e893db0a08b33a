// The three imported visuals (logo, signature, stamp): which files are accepted, when an image is
// scaled down before it is kept in the record, and how an import lands in the record.
import type { FichierImage, ImageDecodee, OutilsImage } from '../../platform/images';
import type { Structure } from '../../domain/structure/structure';

export type ChampImage = 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
export type ChampDrapeau = 'afficherLogo' | 'apposerSignature' | 'apposerCachet';

export interface Visuel {
  champImage: ChampImage;
  champDrapeau: ChampDrapeau;
  boutonImporter: string;
  caseACocher: string;
  texteAlternatif: string;
  /** Thumbnails are 34 px high; the stamp is nearly square, so it gets less width. */
  largeurMaxApercuPx: number;
}

export const VISUELS: readonly Visuel[] = [
  {
    champImage: 'logoDataUrl',
    champDrapeau: 'afficherLogo',
    boutonImporter: 'Importer mon logo',
    caseACocher: 'Afficher mon logo sur les PDF',
    texteAlternatif: 'Aperçu logo',
    largeurMaxApercuPx: 80,
  },
  {
    champImage: 'signatureDataUrl',
    champDrapeau: 'apposerSignature',
    boutonImporter: 'Importer ma signature',
    caseACocher: 'Apposer ma signature',
    texteAlternatif: 'Aperçu signature',
    largeurMaxApercuPx: 80,
  },
  {
    champImage: 'cachetDataUrl',
    champDrapeau: 'apposerCachet',
    boutonImporter: 'Importer mon cachet',
    caseACocher: 'Apposer mon cachet',
    texteAlternatif: 'Aperçu cachet',
    largeurMaxApercuPx: 44,
  },
];

export const HAUTEUR_APERCU_PX = 34;
export const MESSAGE_VISUEL_IMPORTE = 'Visuel importé et activé pour vos documents A4.';
export const MESSAGE_VISUEL_ILLISIBLE = 'Impossible de charger ce fichier image.';

export type TypeImage = 'image/png' | 'image/jpeg' | 'image/webp';
export const TYPES_IMAGE: readonly TypeImage[] = ['image/png', 'image/jpeg', 'image/webp'];
/** `accept` of the file inputs. */
export const ACCEPTE_IMAGES = 'image/png,image/jpeg,image/webp,.png,.jpg,.jpeg,.webp';

/**
 * The whole data URL lives in the record, which travels in every Wi-Fi snapshot and backup; a
 * phone photo of a stamp would weigh megabytes there while documents print it a few centimetres wide.
 */
export const COTE_MAX_PX = 1200;
export const OCTETS_MAX = 600 * 1024;
const QUALITE_JPEG = 0.88;

const PAR_EXTENSION: Readonly<Record<string, TypeImage>> = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  jfif: 'image/jpeg',
  webp: 'image/webp',
};

/** Some systems give no MIME type for a picked file; its extension decides then. */
export function typeImage(fichier: Pick<FichierImage, 'name' | 'type'>): TypeImage | null {
  const type = fichier.type.toLowerCase();
  if (type === 'image/jpg' || type === 'image/pjpeg') return 'image/jpeg';
  if ((TYPES_IMAGE as readonly string[]).includes(type)) return type as TypeImage;
  if (type !== '') return null;
  const extension = /\.([a-z0-9]+)$/i.exec(fichier.name.trim())?.[1]?.toLowerCase() ?? '';
  return PAR_EXTENSION[extension] ?? null;
}

export type PlanVisuel =
  | { garder: true }
  | { garder: false; largeur: number; hauteur: number; typeSortie: 'image/png' | 'image/jpeg'; qualite?: number };

/**
 * Keeps the file's own bytes when they are small and printable as they are. Otherwise re-encodes:
 * PNG stays PNG and WebP becomes PNG (transparency of logos, signatures and stamps), JPEG stays
 * JPEG; the PDF generator draws PNG and JPEG only.
 */
export function planVisuel(
  type: TypeImage,
  octets: number,
  largeur: number,
  hauteur: number,
  typeDeclare = true,
): PlanVisuel {
  const cote = Math.max(largeur, hauteur);
  const tropGrand = cote > COTE_MAX_PX || octets > OCTETS_MAX;
  if (!tropGrand && type !== 'image/webp' && typeDeclare) return { garder: true };
  let facteur = cote > COTE_MAX_PX ? COTE_MAX_PX / cote : 1;
  // Pixel count roughly follows byte size; a heavy image already within the side bound shrinks
  // by the square root of the excess.
  if (octets > OCTETS_MAX) facteur = Math.min(facteur, Math.sqrt(OCTETS_MAX / octets));
  const dimensions = {
    largeur: Math.max(1, Math.round(largeur * facteur)),
    hauteur: Math.max(1, Math.round(hauteur * facteur)),
  };
  return type === 'image/jpeg'
    ? { garder: false, ...dimensions, typeSortie: 'image/jpeg', qualite: QUALITE_JPEG }
    : { garder: false, ...dimensions, typeSortie: 'image/png' };
}

export type ResultatVisuel = { ok: true; dataUrl: string } | { ok: false; message: string };

const estDataUrlImprimable = (texte: string) => /^data:image\/(png|jpeg);base64,./.test(texte);

export async function lireVisuel<F extends FichierImage>(
  fichier: F,
  outils: OutilsImage<F>,
): Promise<ResultatVisuel> {
  const echec = { ok: false, message: MESSAGE_VISUEL_ILLISIBLE } as const;
  const type = typeImage(fichier);
  if (!type || fichier.size === 0) return echec;
  let image: ImageDecodee | null = null;
  try {
    // Decoding first also refuses a file that only claims to be an image.
    image = await outils.decoder(fichier);
    if (!(image.largeur > 0 && image.hauteur > 0)) return echec;
    const plan = planVisuel(type, fichier.size, image.largeur, image.hauteur, fichier.type !== '');
    const dataUrl = plan.garder
      ? await outils.lireDataUrl(fichier)
      : image.encoder(plan.largeur, plan.hauteur, plan.typeSortie, plan.qualite);
    return estDataUrlImprimable(dataUrl) ? { ok: true, dataUrl } : echec;
  } catch {
    return echec;
  } finally {
    image?.liberer();
  }
}

export function appliquerVisuel(
  structure: Structure,
  champImage: ChampImage,
  champDrapeau: ChampDrapeau,
  dataUrl: string,
): Structure {
  return { ...structure, [champImage]: dataUrl, [champDrapeau]: true };
}

export type ResultatImport =
  | { ok: true; structure: Structure; message: string }
  | { ok: false; message: string };

/** Reads the chosen file into a new copy of the record; the caller saves it with the message. */
export async function importerVisuel<F extends FichierImage>(
  structure: Structure,
  champImage: ChampImage,
  champDrapeau: ChampDrapeau,
  fichier: F,
  outils: OutilsImage<F>,
): Promise<ResultatImport> {
  const lu = await lireVisuel(fichier, outils);
  if (!lu.ok) return lu;
  return {
    ok: true,
    structure: appliquerVisuel(structure, champImage, champDrapeau, lu.dataUrl),
    message: MESSAGE_VISUEL_IMPORTE,
  };
}
