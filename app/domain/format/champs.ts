// How a field's value reads as text wherever records are shown: lists, record views, documents and
// shares. Amount-like fields go through the one amount formatter.
import type { DefinitionChamp } from '../catalogue/types';
import { formaterMontant } from './montants';

const FRAGMENTS_MONTANT = ['total', 'reste', 'valeur', 'montant', 'cout', 'recette'] as const;

/** Fields whose value is money: typed amounts, and computed fields named as such. */
export function estChampMontant(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  return champ.type === 'calcule' && FRAGMENTS_MONTANT.some((f) => champ.cle.includes(f));
}

export function valeurAffichee(champ: DefinitionChamp, valeur: unknown, devise: string): string {
  if (valeur === undefined || valeur === null) return '';
  // An empty amount stays empty rather than showing "0 FCFA" for a figure nobody typed.
  if (estChampMontant(champ)) return valeur === '' ? '' : formaterMontant(valeur, devise);
  return String(valeur);
}
