// Page orientation per kind of document, remembered on the device, and the page-layout constants
// of the two A4 orientations that every composer works from.
import type { MagasinCles } from '../../platform/magasinCles';

export const CLE_ORIENTATION = 'talvik-doc-orientation-v1';

export type Orientation = 'portrait' | 'landscape';
export type GenreDocument = 'fiche' | 'liste' | 'vierge' | 'contrat' | 'derniere';
export type Orientations = Record<GenreDocument, Orientation>;

/** The defaults are also the recommendations shown beside each selector. */
export const ORIENTATIONS_PAR_DEFAUT: Readonly<Orientations> = {
  fiche: 'portrait',
  liste: 'landscape',
  vierge: 'landscape',
  contrat: 'portrait',
  derniere: 'portrait',
};

const GENRES = Object.keys(ORIENTATIONS_PAR_DEFAUT) as GenreDocument[];

export function estOrientation(valeur: unknown): valeur is Orientation {
  return valeur === 'portrait' || valeur === 'landscape';
}

export function orientationRecommandee(genre: GenreDocument): Orientation {
  return ORIENTATIONS_PAR_DEFAUT[genre];
}

export function libelleOrientation(orientation: Orientation): string {
  return orientation === 'landscape' ? 'Paysage (A4 horizontal)' : 'Portrait (A4 vertical)';
}

/** The short word of the selector buttons and confirmation messages. */
export function nomOrientation(orientation: Orientation): string {
  return orientation === 'landscape' ? 'Paysage' : 'Portrait';
}

function texteStocke(magasin: MagasinCles): string | null {
  try {
    return magasin.lire(CLE_ORIENTATION);
  } catch {
    return null;
  }
}

/** Each kind keeps its stored value only when it is exactly one of the two orientations. */
export function lireOrientations(magasin: MagasinCles): Orientations {
  const resultat = { ...ORIENTATIONS_PAR_DEFAUT };
  const texte = texteStocke(magasin);
  if (texte === null) return resultat;
  let lu: unknown;
  try {
    lu = JSON.parse(texte);
  } catch {
    return resultat;
  }
  if (typeof lu !== 'object' || lu === null || Array.isArray(lu)) return resultat;
  const stocke = lu as Record<string, unknown>;
  for (const genre of GENRES) {
    const valeur = stocke[genre];
    if (estOrientation(valeur)) resultat[genre] = valeur;
  }
  return resultat;
}

export function lireOrientation(magasin: MagasinCles, genre: GenreDocument): Orientation {
  return lireOrientations(magasin)[genre];
}

/** A refused write is ignored: the choice still holds for the running screen. */
export function memoriserOrientation(
  magasin: MagasinCles,
  genre: GenreDocument,
  orientation: Orientation,
): Orientations {
  const nouvelles = { ...lireOrientations(magasin), [genre]: orientation, derniere: orientation };
  try {
    magasin.ecrire(CLE_ORIENTATION, JSON.stringify(nouvelles));
  } catch {
    // ignored on purpose
  }
  return nouvelles;
}

export function retablirRecommandations(magasin: MagasinCles): Orientations {
  try {
    magasin.supprimer(CLE_ORIENTATION);
  } catch {
    // ignored on purpose
  }
  return { ...ORIENTATIONS_PAR_DEFAUT };
}

export interface ProfilOrientation {
  largeurPagePt: number;
  hauteurPagePt: number;
  largeurUtilePt: number;
  margePt: number;
  margeCssMm: number;
  maxColonnes: number;
  maxChampsVierge: number;
  taillePolicePt: number;
}

const PROFILS: Readonly<Record<Orientation, Readonly<ProfilOrientation>>> = {
  landscape: {
    largeurPagePt: 841.89,
    hauteurPagePt: 595.28,
    largeurUtilePt: 786,
    margePt: 28,
    margeCssMm: 10,
    maxColonnes: 9,
    maxChampsVierge: 8,
    taillePolicePt: 8.5,
  },
  portrait: {
    largeurPagePt: 595.28,
    hauteurPagePt: 841.89,
    largeurUtilePt: 539,
    margePt: 28,
    margeCssMm: 12,
    maxColonnes: 6,
    maxChampsVierge: 5,
    taillePolicePt: 9,
  },
};

export function profilOrientation(orientation: Orientation): Readonly<ProfilOrientation> {
  return PROFILS[orientation];
}

/** Confirmation shown by the settings screen after a choice of the three edited kinds. */
export function messageOrientation(genre: GenreDocument, orientation: Orientation): string {
  const nom = nomOrientation(orientation);
  switch (genre) {
    case 'fiche':
      return `Orientation des fiches individuelles enregistrée : ${nom}.`;
    case 'liste':
      return `Orientation des états récapitulatifs enregistrée : ${nom}.`;
    case 'vierge':
      return `Orientation des fiches vierges enregistrée : ${nom}.`;
    default:
      return `Orientation enregistrée : ${nom}.`;
  }
}

export const MESSAGE_RECOMMANDATIONS =
  'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).';
