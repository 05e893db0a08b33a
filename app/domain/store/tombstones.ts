// The tombstone list: one record per deleted (table, id), oldest first, at most 2,000, kept as
// the value of one meta record so a synchronisation package can carry deletions.
import type { Transaction } from './magasin';
import { TABLE_META } from './schema';

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export const CLE_TOMBSTONES = 'tombstones_sync';
export const MAX_TOMBSTONES = 2000;

function estTombstone(valeur: unknown): valeur is Tombstone {
  if (typeof valeur !== 'object' || valeur === null) return false;
  const t = valeur as Record<string, unknown>;
  return typeof t.table === 'string' && typeof t.id === 'string';
}

/** A missing record, or a value that is not a list, reads as an empty list. */
export function lireListeTombstones(valeurMeta: unknown): Tombstone[] {
  if (typeof valeurMeta !== 'object' || valeurMeta === null) return [];
  const valeur = (valeurMeta as { valeur?: unknown }).valeur;
  return Array.isArray(valeur) ? valeur.filter(estTombstone) : [];
}

const memeCible = (a: Tombstone, table: string, id: string) => a.table === table && a.id === id;
const cleDe = (table: string, id: string) => `${table}\u0000${id}`;

/** Without the tombstone of (table, id); the same list object when there was none. */
export function retirerTombstone(liste: Tombstone[], table: string, id: string): Tombstone[] {
  const index = liste.findIndex((t) => memeCible(t, table, id));
  if (index < 0) return liste;
  return [...liste.slice(0, index), ...liste.slice(index + 1)];
}

/**
 * Each new tombstone replaces the one of the same (table, id) in its place, or goes at the end;
 * only the newest 2,000 stay.
 */
export function ajouterTombstones(liste: readonly Tombstone[], nouveaux: readonly Tombstone[]) {
  const resultat = [...liste];
  // Positions by (table, id): a bulk deletion of thousands of ids stays linear.
  const positions = new Map(resultat.map((t, i) => [cleDe(t.table, t.id), i]));
  for (const tombstone of nouveaux) {
    const cle = cleDe(tombstone.table, tombstone.id);
    const index = positions.get(cle);
    if (index !== undefined) {
      resultat[index] = tombstone;
    } else {
      positions.set(cle, resultat.length);
      resultat.push(tombstone);
    }
  }
  return resultat.length > MAX_TOMBSTONES ? resultat.slice(-MAX_TOMBSTONES) : resultat;
}

export async function lireTombstonesDans(tx: Transaction): Promise<Tombstone[]> {
  return lireListeTombstones(await tx.objectStore(TABLE_META).get(CLE_TOMBSTONES));
}

export async function ecrireTombstonesDans(tx: Transaction, liste: Tombstone[]): Promise<void> {
  await tx.objectStore(TABLE_META).put({ cle: CLE_TOMBSTONES, valeur: liste });
}
