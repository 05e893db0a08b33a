// Column sort of the module list: one comparison rule per kind of field, stable over the base order.
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier, SensTri } from '../../../domain/catalogue/types';
import { valeurNumerique } from '../../../domain/catalogue/regles';
import { estChampMontant } from '../../../domain/format/champs';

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
  // Keys are computed once per record rather than twice per comparison, and the sort runs over
  // positions so ties fall back to the given order without building an object per row.
  const rangs = records.map((_, rang) => rang);
  if (genre === 'nombre') {
    const cles = records.map((e) => valeurNumerique(e[tri.colonne]));
    rangs.sort((a, b) => signe * (cles[a]! - cles[b]!) || a - b);
  } else if (genre === 'date') {
    const cles = records.map((e) => cleDate(e[tri.colonne]));
    rangs.sort((a, b) => {
      const ka = cles[a]!;
      const kb = cles[b]!;
      return (ka < kb ? -signe : ka > kb ? signe : 0) || a - b;
    });
  } else {
    const cles = records.map((e) => texteDe(e[tri.colonne]));
    rangs.sort((a, b) => {
      const ka = cles[a]!;
      const kb = cles[b]!;
      return (ka === kb ? 0 : signe * COLLATEUR.compare(ka, kb)) || a - b;
    });
  }
  return rangs.map((rang) => records[rang]!);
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
