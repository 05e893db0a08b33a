// Row selection of the list. Kept as ids, so it survives filtering, searching and reloads.
import type { EnregistrementMetier } from '../../../domain/catalogue/types';

export function basculerSelection(selection: readonly string[], id: string): string[] {
  return selection.includes(id) ? selection.filter((s) => s !== id) : [...selection, id];
}

type Filtres = readonly string[] | readonly Readonly<EnregistrementMetier>[];

function idsDe(filtres: Filtres): string[] {
  const ids: string[] = [];
  for (const f of filtres) {
    const id = typeof f === 'string' ? f : f.id;
    if (typeof id === 'string' && id !== '') ids.push(id);
  }
  return ids;
}

/** "Tout sélectionner" is ticked only when something is shown and all of it is selected. */
export function toutSelectionne(selection: readonly string[], filtres: Filtres): boolean {
  const ids = idsDe(filtres);
  if (ids.length === 0) return false;
  const choisis = new Set(selection);
  return ids.every((id) => choisis.has(id));
}

/** Selects exactly what is shown, or clears everything when that is already the case. */
export function basculerTout(selection: readonly string[], filtres: Filtres): string[] {
  return toutSelectionne(selection, filtres) ? [] : idsDe(filtres);
}
