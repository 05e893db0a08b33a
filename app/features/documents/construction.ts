// The three documents built from records: a record sheet (every field of one record, label beside
// value), a list statement (the list's columns, a totals row) and a blank form (a numbered empty grid
// for paper entry).
import { valeurNumerique } from '../../domain/catalogue/regles';
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import { ID_ENTETE, resoudreCellule, type MiseEnPageTableau } from '../../domain/documents/miseEnPage';
import { profilOrientation, type Orientation } from '../../domain/documents/orientation';
import { estChampMontant } from '../../domain/format/champs';
import { formaterMontant } from '../../domain/format/montants';
import type { Structure } from '../../domain/structure/structure';
import type { DescriptionDocument } from './description';

/** A value as the documents print it: stored text unchanged, a number in its shortest plain form. */
export function valeurTexte(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? String(valeur) : '';
  return String(valeur);
}

/** Money fields take the amount formatting, the rest their text. */
export function valeurDocument(champ: DefinitionChamp, valeur: unknown, devise: string): string {
  return estChampMontant(champ) ? formaterMontant(valeur, devise) : valeurTexte(valeur);
}

/** The first list column's value, else the first 8 characters of the identifier. */
function referenceDe(module: DefinitionModule, e: Readonly<EnregistrementMetier>): string {
  const cle = module.colonnes[0];
  const valeur = cle === undefined ? undefined : e[cle];
  return valeur === undefined || valeur === null ? String(e.id ?? '').slice(0, 8) : valeurTexte(valeur);
}

export interface ContexteDocument {
  structure: Structure;
  /** JJ/MM/AAAA. */
  aujourdhui: string;
}

export function ficheEnregistrement(
  module: DefinitionModule,
  e: Readonly<EnregistrementMetier>,
  orientation: Orientation,
  contexte: ContexteDocument,
): DescriptionDocument {
  const devise = contexte.structure.devise;
  const paires = module.champs.map((champ): [string, string] => {
    const valeur = e[champ.cle];
    if (estChampMontant(champ)) return [champ.libelle, formaterMontant(valeur, devise)];
    const texte = valeurTexte(valeur).trim();
    return [champ.libelle, texte === '' ? '—' : texte];
  });
  const commun = {
    titre: module.objetCentral,
    reference: referenceDe(module, e),
    dateDocument: contexte.aujourdhui,
    structure: contexte.structure,
    signable: true,
    orientation,
  };
  if (orientation === 'portrait') {
    return {
      ...commun,
      entetes: ['Rubrique', 'Information enregistrée'],
      lignes: paires.map(([l, v]) => [l, v]),
      alignements: ['left', 'left'],
      largeursColonnes: ['34%', '66%'],
    };
  }
  const moitie = Math.ceil(paires.length / 2);
  const lignes = Array.from({ length: moitie }, (_, i) => [...(paires[i] ?? ['', '']), ...(paires[i + moitie] ?? ['', ''])]);
  return {
    ...commun,
    entetes: ['Rubrique', 'Information', 'Rubrique', 'Information'],
    lignes,
    alignements: ['left', 'left', 'left', 'left'],
    largeursColonnes: ['19%', '31%', '19%', '31%'],
  };
}

/** The list columns, and in landscape the next fields (not notes) until the profile's maximum. */
export function colonnesEtat(module: DefinitionModule, orientation: Orientation): string[] {
  const max = profilOrientation(orientation).maxColonnes;
  const colonnes = [...module.colonnes];
  if (orientation === 'landscape') {
    for (const champ of module.champs) {
      if (colonnes.length >= max) break;
      if (champ.type !== 'textarea' && !colonnes.includes(champ.cle)) colonnes.push(champ.cle);
    }
  }
  return colonnes.slice(0, max);
}

export interface OptionsEtat {
  titre: string;
  orientation: Orientation;
  miseEnPage: MiseEnPageTableau;
  signable?: boolean;
}

/** What every row of a statement is built from: its columns and their fields. */
function colonnesDeLEtat(module: DefinitionModule, options: OptionsEtat) {
  const colonnes = colonnesEtat(module, options.orientation);
  const champs = colonnes.map((cle) => module.champs.find((c) => c.cle === cle));
  const type = (i: number) => champs[i]?.type ?? 'texte';
  return { colonnes, champs, type };
}

type Colonnes = ReturnType<typeof colonnesDeLEtat>;

/** The rows of some records: their texts and the layout of each of their cells. */
function lignesEtat(
  enregistrements: readonly Readonly<EnregistrementMetier>[],
  { colonnes, champs, type }: Colonnes,
  options: OptionsEtat,
  devise: string,
): Pick<DescriptionDocument, 'lignes'> & { alignementsCellules: NonNullable<DescriptionDocument['alignementsCellules']> } {
  return {
    lignes: enregistrements.map((e) =>
      colonnes.map((cle, i) => {
        const champ = champs[i];
        return champ ? valeurDocument(champ, e[cle], devise) : valeurTexte(e[cle]);
      }),
    ),
    alignementsCellules: enregistrements.map((e) =>
      colonnes.map((cle, i) => resoudreCellule(options.miseEnPage, String(e.id ?? ''), cle, type(i))),
    ),
  };
}

/** Everything of the statement but its rows: headings, totals, reference, layout. */
function cadreEtat(
  module: DefinitionModule,
  enregistrements: readonly Readonly<EnregistrementMetier>[],
  { colonnes, champs, type }: Colonnes,
  options: OptionsEtat,
  contexte: ContexteDocument,
): Omit<DescriptionDocument, 'lignes' | 'alignementsCellules'> {
  const devise = contexte.structure.devise;
  const alignementsEntetes = colonnes.map((cle, i) => resoudreCellule(options.miseEnPage, ID_ENTETE, cle, type(i)));
  const argent = champs.map((champ) => champ !== undefined && estChampMontant(champ));
  const ligneTotaux =
    argent.some(Boolean) && enregistrements.length > 1
      ? colonnes.map((cle, i) => {
          if (i === 0) return `TOTAL (${enregistrements.length})`;
          if (!argent[i]) return '';
          return formaterMontant(enregistrements.reduce((somme, e) => somme + valeurNumerique(e[cle]), 0), devise);
        })
      : undefined;
  const unique = enregistrements.length === 1 ? enregistrements[0] : undefined;
  return {
    titre: options.titre,
    ...(unique ? { reference: referenceDe(module, unique) } : {}),
    dateDocument: contexte.aujourdhui,
    structure: contexte.structure,
    entetes: colonnes.map((cle, i) => champs[i]?.libelle ?? cle),
    ...(ligneTotaux ? { ligneTotaux } : {}),
    alignements: alignementsEntetes.map((c) => c.h),
    alignementsEntetes,
    densiteTableau: options.miseEnPage.densiteGlobale,
    signable: options.signable ?? true,
    orientation: options.orientation,
  };
}

export function etatEnregistrements(
  module: DefinitionModule,
  enregistrements: readonly Readonly<EnregistrementMetier>[],
  options: OptionsEtat,
  contexte: ContexteDocument,
): DescriptionDocument {
  const colonnes = colonnesDeLEtat(module, options);
  return {
    ...cadreEtat(module, enregistrements, colonnes, options, contexte),
    ...lignesEtat(enregistrements, colonnes, options, contexte.structure.devise),
  };
}

/** Rows built per slice of this many records, the page's thread free between two slices. */
export const ENREGISTREMENTS_PAR_TRANCHE = 500;

/**
 * The same statement as `etatEnregistrements`, built a slice at a time with `ceder` awaited between
 * slices: a year of records does not hold the window still while its PDF is asked for.
 */
export async function etatEnregistrementsParTranches(
  module: DefinitionModule,
  enregistrements: readonly Readonly<EnregistrementMetier>[],
  options: OptionsEtat,
  contexte: ContexteDocument,
  ceder: () => Promise<void>,
): Promise<DescriptionDocument> {
  const colonnes = colonnesDeLEtat(module, options);
  const lignes: DescriptionDocument['lignes'] = [];
  const alignementsCellules: NonNullable<DescriptionDocument['alignementsCellules']> = [];
  for (let debut = 0; debut < enregistrements.length; debut += ENREGISTREMENTS_PAR_TRANCHE) {
    if (debut > 0) await ceder();
    const tranche = lignesEtat(enregistrements.slice(debut, debut + ENREGISTREMENTS_PAR_TRANCHE), colonnes, options, contexte.structure.devise);
    lignes.push(...tranche.lignes);
    alignementsCellules.push(...tranche.alignementsCellules);
  }
  await ceder();
  return { ...cadreEtat(module, enregistrements, colonnes, options, contexte), lignes, alignementsCellules };
}

export function ficheVierge(module: DefinitionModule, orientation: Orientation, contexte: ContexteDocument): DescriptionDocument {
  const profil = profilOrientation(orientation);
  const champs = module.champs.filter((c) => c.type !== 'calcule').slice(0, profil.maxChampsVierge);
  const nombreLignes = orientation === 'landscape' ? 10 : 12;
  return {
    titre: `Fiche de saisie vierge — ${module.nom}`,
    dateDocument: contexte.aujourdhui,
    structure: contexte.structure,
    entetes: ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'],
    lignes: Array.from({ length: nombreLignes }, (_, i) => [String(i + 1), ...champs.map(() => ''), '[ ]', '']),
    signable: false,
    orientation,
  };
}
