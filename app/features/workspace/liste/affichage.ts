// How the list shows its figures: key figure cards, the header count and the one-line label that
// names a record in dialogs and action sheets. Cell text comes from the domain's field formatting.
import { calculerIndicateur } from '../../../domain/catalogue/regles';
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { formaterMontant } from '../../../domain/format/montants';

export const estExemple = (e: Readonly<EnregistrementMetier>): boolean => e.est_exemple === true;

/**
 * Samples are there to show what the module looks like; once the garage has one real record they
 * would only inflate its figures, so they leave the key figures (but stay in the list).
 */
export function indicateursAffiches(
  module: DefinitionModule,
  records: readonly Readonly<EnregistrementMetier>[],
  devise: string,
): { libelle: string; valeur: string }[] {
  const reels = records.filter((e) => !estExemple(e));
  const comptes = reels.length > 0 ? reels : records;
  return module.indicateurs.map((indicateur) => {
    const valeur = calculerIndicateur(indicateur, comptes);
    return { libelle: indicateur.libelle, valeur: indicateur.estMontant ? formaterMontant(valeur, devise) : String(valeur) };
  });
}

export function texteCompte(
  nombreFiltres: number,
  records: readonly Readonly<EnregistrementMetier>[],
  peutEcrire: boolean,
): string {
  let texte = `${nombreFiltres} ${nombreFiltres <= 1 ? 'élément' : 'éléments'}`;
  if (records.length > 0 && records.every(estExemple)) texte += ' (exemples)';
  if (!peutEcrire) texte += ' · Lecture seule';
  return texte;
}

// Reference-like keys of every module, most telling first.
const CLES_LIBELLE = [
  'numero_evenement',
  'numero_contrat',
  'immatriculation',
  'nom_complet',
  'designation',
  'libelle',
  'numero_dossier',
  'code_client',
  'code_produit',
  'reference_article',
  'numero',
] as const;

function nonVide(valeur: unknown): string | undefined {
  if (valeur === undefined || valeur === null) return undefined;
  const texte = String(valeur);
  return texte.trim() === '' ? undefined : texte;
}

/**
 * What names a record where there is room for one value only. The id comes last, after any
 * numero/reference/code field: every stored record has one, and a repair order must read as its
 * invoice number, not as a uuid.
 */
export function libelleEnregistrement(e: Readonly<EnregistrementMetier>): string {
  for (const cle of CLES_LIBELLE) {
    const texte = nonVide(e[cle]);
    if (texte !== undefined) return texte;
  }
  for (const [cle, valeur] of Object.entries(e)) {
    if (!/^(numero|reference|code)/.test(cle)) continue;
    const texte = nonVide(valeur);
    if (texte !== undefined) return texte;
  }
  return nonVide(e.id) ?? '';
}
