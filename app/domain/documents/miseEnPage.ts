// Table layout of each module's lists and statements (density, column and single-cell alignment),
// remembered on the device, and the default alignment a field gets from its key and type.
import type { MagasinCles } from '../../platform/magasinCles';

export const CLE_MISE_EN_PAGE = 'talvik-table-align-v1';
/** Record id under which a column's header cell keeps its own layout. */
export const ID_ENTETE = '__header__';

export type AlignementH = 'left' | 'center' | 'right';
export type AlignementV = 'top' | 'middle' | 'bottom';
export type Densite = 'compact' | 'normal' | 'confort';

export interface MiseEnPageCellule {
  h?: AlignementH;
  v?: AlignementV;
  pad?: Densite;
}

export interface MiseEnPageTableau {
  densiteGlobale: Densite;
  colonnes: Record<string, MiseEnPageCellule>;
  cellules: Record<string, MiseEnPageCellule>;
}

export interface CelluleResolue {
  h: AlignementH;
  v: AlignementV;
  pad: Densite;
}

const ALIGNEMENTS_H: readonly AlignementH[] = ['left', 'center', 'right'];
const ALIGNEMENTS_V: readonly AlignementV[] = ['top', 'middle', 'bottom'];
export const DENSITES: readonly Densite[] = ['compact', 'normal', 'confort'];

const parmi = <T extends string>(liste: readonly T[], valeur: unknown): valeur is T =>
  typeof valeur === 'string' && (liste as readonly string[]).includes(valeur);

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);

export function miseEnPageVide(): MiseEnPageTableau {
  return { densiteGlobale: 'normal', colonnes: {}, cellules: {} };
}

function nettoyerCellule(valeur: unknown): MiseEnPageCellule | null {
  if (!estObjet(valeur)) return null;
  const cellule: MiseEnPageCellule = {};
  if (parmi(ALIGNEMENTS_H, valeur.h)) cellule.h = valeur.h;
  if (parmi(ALIGNEMENTS_V, valeur.v)) cellule.v = valeur.v;
  if (parmi(DENSITES, valeur.pad)) cellule.pad = valeur.pad;
  return Object.keys(cellule).length > 0 ? cellule : null;
}

function nettoyerCarte(valeur: unknown): Record<string, MiseEnPageCellule> {
  if (!estObjet(valeur)) return {};
  // fromEntries defines own properties, so a stored "__proto__" key stays a plain entry.
  return Object.fromEntries(
    Object.entries(valeur).flatMap(([cle, entree]) => {
      const cellule = nettoyerCellule(entree);
      return cellule ? [[cle, cellule] as const] : [];
    }),
  );
}

/** Damaged or unknown values are dropped silently: a layout only ever narrows to what is valid. */
export function nettoyerMiseEnPage(valeur: unknown): MiseEnPageTableau {
  if (!estObjet(valeur)) return miseEnPageVide();
  return {
    densiteGlobale: parmi(DENSITES, valeur.densiteGlobale) ? valeur.densiteGlobale : 'normal',
    colonnes: nettoyerCarte(valeur.colonnes),
    cellules: nettoyerCarte(valeur.cellules),
  };
}

function lireTout(magasin: MagasinCles): Record<string, unknown> {
  try {
    const texte = magasin.lire(CLE_MISE_EN_PAGE);
    if (texte === null) return {};
    const lu: unknown = JSON.parse(texte);
    return estObjet(lu) ? lu : {};
  } catch {
    return {};
  }
}

export function lireMiseEnPage(magasin: MagasinCles, module: string): MiseEnPageTableau {
  const tout = lireTout(magasin);
  return Object.hasOwn(tout, module) ? nettoyerMiseEnPage(tout[module]) : miseEnPageVide();
}

/** The other modules' entries are kept as stored; a refused write is ignored. */
export function enregistrerMiseEnPage(
  magasin: MagasinCles,
  module: string,
  miseEnPage: unknown,
): MiseEnPageTableau {
  const propre = nettoyerMiseEnPage(miseEnPage);
  const tout = { ...lireTout(magasin) };
  Object.defineProperty(tout, module, { value: propre, enumerable: true, writable: true, configurable: true });
  try {
    magasin.ecrire(CLE_MISE_EN_PAGE, JSON.stringify(tout));
  } catch {
    // ignored on purpose: the layout stays in effect for the running screen
  }
  return propre;
}

export function reinitialiserMiseEnPage(magasin: MagasinCles, module: string): MiseEnPageTableau {
  return enregistrerMiseEnPage(magasin, module, miseEnPageVide());
}

export const cleCellule = (idEnregistrement: string, cleChamp: string) =>
  `${idEnregistrement}::${cleChamp}`;

function fusionner(
  carte: Record<string, MiseEnPageCellule>,
  cle: string,
  membres: MiseEnPageCellule,
): Record<string, MiseEnPageCellule> {
  return Object.fromEntries([...Object.entries(carte).filter(([c]) => c !== cle), [cle, { ...carte[cle], ...membres }]]);
}

export function definirCellule(
  miseEnPage: MiseEnPageTableau,
  idEnregistrement: string,
  cleChamp: string,
  membres: MiseEnPageCellule,
): MiseEnPageTableau {
  return { ...miseEnPage, cellules: fusionner(miseEnPage.cellules, cleCellule(idEnregistrement, cleChamp), membres) };
}

export function definirColonne(
  miseEnPage: MiseEnPageTableau,
  cleChamp: string,
  membres: MiseEnPageCellule,
): MiseEnPageTableau {
  return { ...miseEnPage, colonnes: fusionner(miseEnPage.colonnes, cleChamp, membres) };
}

export function definirDensite(miseEnPage: MiseEnPageTableau, densite: Densite): MiseEnPageTableau {
  return { ...miseEnPage, densiteGlobale: densite };
}

const MOTS_CALCULE_DROITE = [
  'total', 'reste', 'valeur', 'montant', 'cout', 'recette', 'solde', 'net', 'brut', 'prix', 'part',
  'ecart', 'arriere', 'avance', 'moyenne', 'note', 'taux', 'qte', 'quantite', 'nb', 'nombre',
];
const MOTS_DROITE = [
  'montant', 'prix', 'total', 'reste', 'solde', 'tarif', 'cout', 'recette', 'salaire', 'frais',
  'ecolage', 'acompte', 'versement', 'qte', 'quantite', 'moyenne',
];
const DEBUTS_CENTRE = [
  'code', 'ref', 'reference', 'numero', 'num', 'matricule', 'immatriculation', 'prefixe', 'identifiant',
];
const MOTS_CENTRE = ['date', 'statut', 'etat'];

/**
 * Amounts and counts read best right-aligned, codes, dates and statuses centred, text on the left.
 * `type` is open: older layouts also name a `decimal` type the catalogue no longer has.
 */
export function alignementParDefaut(cleChamp: string, type: string): AlignementH {
  const cle = cleChamp.trim().toLowerCase();
  const contient = (mots: readonly string[]) => mots.some((mot) => cle.includes(mot));
  if (type === 'montant' || type === 'decimal' || type === 'entier') return 'right';
  if (type === 'calcule' ? contient(MOTS_CALCULE_DROITE) : contient(MOTS_DROITE)) return 'right';
  if (type === 'date' || type === 'statut') return 'center';
  if (DEBUTS_CENTRE.some((debut) => cle.startsWith(debut)) || /^id(?![a-z0-9])/.test(cle)) return 'center';
  if (contient(MOTS_CENTRE)) return 'center';
  return 'left';
}

export function resoudreCellule(
  miseEnPage: MiseEnPageTableau,
  idEnregistrement: string,
  cleChamp: string,
  type: string,
): CelluleResolue {
  const c = miseEnPage.cellules[cleCellule(idEnregistrement, cleChamp)];
  const k = miseEnPage.colonnes[cleChamp];
  return {
    h: c?.h ?? k?.h ?? alignementParDefaut(cleChamp, type),
    v: c?.v ?? k?.v ?? 'middle',
    pad: c?.pad ?? k?.pad ?? miseEnPage.densiteGlobale,
  };
}

export function compterPersonnalisations(miseEnPage: MiseEnPageTableau): number {
  return (
    Object.keys(miseEnPage.cellules).length +
    Object.keys(miseEnPage.colonnes).length +
    (miseEnPage.densiteGlobale !== 'normal' ? 1 : 0)
  );
}

export function libelleBoutonAlignement(miseEnPage: MiseEnPageTableau): string {
  const n = compterPersonnalisations(miseEnPage);
  return n > 0 ? `Alignement (${n})` : 'Alignement';
}

export const INFOBULLE_ALIGNEMENT =
  "Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau";

const MARGES: Readonly<Record<Densite, { ecran: string; pdfHorizontal: number; pdfVertical: number }>> = {
  compact: { ecran: '6px 9px', pdfHorizontal: 3.5, pdfVertical: 3 },
  normal: { ecran: '10px 12px', pdfHorizontal: 5, pdfVertical: 4.8 },
  confort: { ecran: '14px 16px', pdfHorizontal: 7.5, pdfVertical: 7.2 },
};

/** CSS padding (vertical, then horizontal) of the on-screen tables, the A4 viewer and the print copy. */
export function margeEcran(densite: Densite): string {
  return MARGES[densite].ecran;
}

/** PDF cell padding in points. */
export function margePdf(densite: Densite): { horizontal: number; vertical: number } {
  const { pdfHorizontal, pdfVertical } = MARGES[densite];
  return { horizontal: pdfHorizontal, vertical: pdfVertical };
}

// The alignment bar of a module's list: its target, its scope and how a choice lands in the layout.

export interface CibleAlignement {
  /** The record id of a body cell, or ID_ENTETE for a header. */
  idEnregistrement: string;
  cleChamp: string;
  libelleColonne: string;
  /** Row number from 1 as the list is displayed; ignored for a header. */
  ligne: number;
}

export type Portee = 'cellule' | 'colonne';

export function libelleCible(cible: CibleAlignement | null): string {
  if (!cible) return 'Cliquez sur une cellule du tableau';
  return cible.idEnregistrement === ID_ENTETE
    ? `En-tête · ${cible.libelleColonne}`
    : `Ligne ${cible.ligne} · ${cible.libelleColonne}`;
}

/** A header target works on the whole column, a body cell on itself; the user may switch after. */
export function porteePourCible(cible: CibleAlignement): Portee {
  return cible.idEnregistrement === ID_ENTETE ? 'colonne' : 'cellule';
}

/** Without a target only a margin choice means something: it sets the density of the whole table. */
export function appliquerChoixAlignement(
  miseEnPage: MiseEnPageTableau,
  cible: CibleAlignement | null,
  portee: Portee,
  membres: MiseEnPageCellule,
): MiseEnPageTableau {
  if (!cible) return membres.pad ? definirDensite(miseEnPage, membres.pad) : miseEnPage;
  return portee === 'colonne'
    ? definirColonne(miseEnPage, cible.cleChamp, membres)
    : definirCellule(miseEnPage, cible.idEnregistrement, cible.cleChamp, membres);
}
