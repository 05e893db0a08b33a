// How many of the wide table's columns fit: when the table is wider than its frame (a tablet, or a
// wide window with the side bar), columns leave one at a time. The first column (the reference)
// never leaves; amounts and the status leave last, other columns from the end first.
import { estChampMontant } from '../../../domain/format/champs';
import { champDe } from '../../../domain/catalogue/recherche';
import type { DefinitionModule } from '../../../domain/catalogue/types';

/** Fewer than this and the table would say nothing: past it, the frame scrolls. */
export const COLONNES_MINIMUM = 2;

function prioritaire(module: DefinitionModule, cle: string): boolean {
  const champ = champDe(module, cle);
  return champ !== undefined && (champ.type === 'statut' || estChampMontant(champ));
}

/** The `nombre` columns kept, in their own order. */
export function colonnesAjustees(module: DefinitionModule, colonnes: readonly string[], nombre: number): string[] {
  const garder = Math.max(Math.min(nombre, colonnes.length), Math.min(COLONNES_MINIMUM, colonnes.length));
  const autres = colonnes.slice(1);
  const ordreDeSortie = [
    ...autres.filter((c) => !prioritaire(module, c)).reverse(),
    ...autres.filter((c) => prioritaire(module, c)).reverse(),
  ];
  const sortantes = new Set(ordreDeSortie.slice(0, colonnes.length - garder));
  return colonnes.filter((c) => !sortantes.has(c));
}
