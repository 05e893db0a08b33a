// Column sort of the module list: one comparison rule per kind of field, stable over the base order.
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier, SensTri } from '../catalogue/types';
import { valeurNumerique } from '../catalogue/regles';
import { estChampMontant } from './affichage';

export type { SensTri };

export interface Tri {
  /** Field key; empty means the base order. */
  colonne: string;
  sens: SensTri;
}

// One collator for every comparison: building one per call costs more than the sort itself.
const COLLATEUR = new Intl.Collator('fr');

// Types read as numbers; `decimal` is listed for fields the catalogue may declare later.
const TYPES_NUMERIQUES: ReadonlySet<string> = new Set(['entier', 'decimal']);

type Genre = 'nombre' | 'date' | 'texte';

function genreTri(champ: DefinitionChamp | undefined): Genre {
  if (!champ) return 'texte';
  if (estChampMontant(champ) || TYPES_NUMERIQUES.has(champ.type)) return 'nombre';
  return champ.type === 'date' ? 'date' : 'texte';
}

function texteDe(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

/** JJ/MM/AAAA as AAAA-MM-JJ so text order is calendar order; a half-typed date stays as typed. */
export function cleDate(valeur: unknown): string {
  const texte = texteDe(valeur);
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(texte);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : texte;
}

export function trierEnregistrements<T extends Readonly<EnregistrementMetier>>(
  records: readonly T[],
  tri: Tri,
  module: DefinitionModule,
): T[] {
  if (tri.colonne === '') return [...records];
  const signe = tri.sens === 'desc' ? -1 : 1;
  const genre = genreTri(module.champs.find((c) => c.cle === tri.colonne));
  // Keys are computed once per record rather than twice per comparison.
  const lignes = records.map((e, rang) => ({ e, rang, v: e[tri.colonne] }));
  if (genre === 'nombre') {
    const cles = lignes.map((l) => ({ ...l, k: valeurNumerique(l.v) }));
    cles.sort((a, b) => signe * (a.k - b.k) || a.rang - b.rang);
    return cles.map((l) => l.e);
  }
  const cles = lignes.map((l) => ({ ...l, k: genre === 'date' ? cleDate(l.v) : texteDe(l.v) }));
  const comparer =
    genre === 'date'
      ? (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0)
      : (a: string, b: string) => COLLATEUR.compare(a, b);
  cles.sort((a, b) => signe * comparer(a.k, b.k) || a.rang - b.rang);
  return cles.map((l) => l.e);
}

/** A heading click: the sorted column flips, any other column starts ascending. */
export function basculerTri(tri: Tri, colonne: string): Tri {
  if (tri.colonne === colonne) return { colonne, sens: tri.sens === 'asc' ? 'desc' : 'asc' };
  return { colonne, sens: 'asc' };
}

/** The sort a reopened list comes back with, else the module's default. */
export function triInitial(
  module: DefinitionModule,
  memoire?: { triColonne: string; triSens: SensTri } | undefined,
): Tri {
  if (memoire) return { colonne: memoire.triColonne, sens: memoire.triSens };
  return { colonne: module.triDefaut.colonne, sens: module.triDefaut.sens };
}

/** Marker after a heading: " [A-Z]" / " [Z-A]" in the wide table, " ▲" / " ▼" in the compact one. */
export function marqueurTri(tri: Tri, colonne: string, table: 'large' | 'compacte'): string {
  if (tri.colonne !== colonne || colonne === '') return '';
  if (table === 'large') return tri.sens === 'asc' ? ' [A-Z]' : ' [Z-A]';
  return tri.sens === 'asc' ? ' ▲' : ' ▼';
}
