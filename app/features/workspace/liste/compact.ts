// The phone table: three columns picked from the module's list columns, short headings, alignment
// and the totals row under the amounts.
import { valeurNumerique } from '../../../domain/catalogue/regles';
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { formaterMontant } from '../../../domain/format/montants';
import { normaliserTexte } from './recherche';
import { estChampMontant } from '../../../domain/format/champs';

const FRAGMENTS_MONTANT_COMPACT = [
  'montant', 'solde', 'total', 'verse', 'attendu', 'arriere', 'avance', 'cout', 'prix', 'part_',
] as const;
// Averages and percentages are computed from amounts but are not sums of money.
const FRAGMENTS_EXCLUS = ['moyenne', 'pct'] as const;

/** Wider than the amount-like rule on purpose: the phone keeps room for a money column whenever it can. */
export function estColonneMontantCompacte(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  return (
    FRAGMENTS_MONTANT_COMPACT.some((f) => champ.cle.includes(f)) && !FRAGMENTS_EXCLUS.some((f) => champ.cle.includes(f))
  );
}

const NOMBRE_COLONNES = 3;

/**
 * The reference first, then the next columns; an amount takes the last free place or pushes out
 * the last one taken, and the status, when listed, always ends the row.
 */
export function colonnesCompactes(module: DefinitionModule): string[] {
  const champ = (cle: string) => module.champs.find((c) => c.cle === cle);
  const [premiere, ...autres] = module.colonnes;
  if (premiere === undefined) return [];
  const statut = module.colonnes.find((cle) => champ(cle)?.type === 'statut');
  const montant = autres.find((cle) => {
    const c = champ(cle);
    return c !== undefined && estColonneMontantCompacte(c);
  });
  const places = statut !== undefined ? NOMBRE_COLONNES - 1 : NOMBRE_COLONNES;
  const prises = [premiere];
  for (const cle of autres) {
    if (prises.length >= places) break;
    if (cle !== statut && cle !== montant) prises.push(cle);
  }
  if (montant !== undefined) {
    if (prises.length < places) prises.push(montant);
    else prises[prises.length - 1] = montant;
  }
  if (statut !== undefined && !prises.includes(statut)) prises.push(statut);
  return prises;
}

// Checked in order on the label without accents, in lower case, after the reference test; the
// first match names the heading.
const DEBUTS_COURTS: readonly (readonly [string, string])[] = [
  ['immatriculation', 'Véhicule'],
  ['categorie', 'Cat.'],
  ['conducteur', 'Conducteur'],
  ['statut', 'Statut'],
  ['date', 'Date'],
  ['verse', 'Versé'],
  ['attendu', 'Attendu'],
  ['arriere', 'Arriéré'],
  ['solde', 'Solde'],
  ['cout', 'Coût'],
  ['montant', 'Montant'],
  ['prix', 'Prix'],
];

const LONGUEUR_MAX = 13;

export function enteteCourt(libelle: string): string {
  const sansParentheses = libelle.replace(/\s*\([^)]*\)/g, '').trim();
  const normalise = normaliserTexte(sansParentheses);
  if (normalise.startsWith('numero') || normalise.includes('n°')) return 'Réf.';
  const court = DEBUTS_COURTS.find(([debut]) => normalise.startsWith(debut));
  if (court) return court[1];
  if (sansParentheses.length <= LONGUEUR_MAX) return sansParentheses;
  const premierMot = sansParentheses.split(/\s+/)[0] ?? '';
  if (premierMot.length >= 4 && premierMot.length <= LONGUEUR_MAX) return premierMot;
  return sansParentheses.slice(0, 12);
}

const TYPES_NUMERIQUES: ReadonlySet<string> = new Set(['entier', 'decimal']);

export function alignementCompact(champ: DefinitionChamp): 'gauche' | 'centre' | 'droite' {
  if (estColonneMontantCompacte(champ) || estChampMontant(champ) || TYPES_NUMERIQUES.has(champ.type)) return 'droite';
  if (champ.type === 'statut' || champ.type === 'date') return 'centre';
  return 'gauche';
}

/** Sums the given (filtered) records under each amount column; no row without records or amounts. */
export function ligneTotaux(
  module: DefinitionModule,
  colonnes: readonly string[],
  records: readonly Readonly<EnregistrementMetier>[],
  devise: string,
): { libelle: string; valeurs: Record<string, string> } | null {
  if (records.length === 0) return null;
  const montants = colonnes.filter((cle) => {
    const champ = module.champs.find((c) => c.cle === cle);
    return champ !== undefined && estColonneMontantCompacte(champ);
  });
  if (montants.length === 0) return null;
  const valeurs: Record<string, string> = {};
  for (const cle of montants) {
    const somme = records.reduce((total, e) => total + valeurNumerique(e[cle]), 0);
    // Rounded to cents first so float dust (0.1 + 0.2) cannot tip a half upwards.
    valeurs[cle] = formaterMontant(Math.round(somme * 100) / 100, devise);
  }
  return { libelle: `Total (${records.length})`, valeurs };
}
