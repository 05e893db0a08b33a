// Which tables of a store were written, and when: a generation per table that grows after every
// committed (or abandoned) write, and listeners told of it. Readers that keep a copy of a table
// (the Wi-Fi publication) re-read only the tables whose generation moved.
import type { Magasin } from './magasin';

export type EcouteurEcritures = (tables: readonly string[]) => void;

interface SuiviEcritures {
  generations: Map<string, number>;
  ecouteurs: Set<EcouteurEcritures>;
}

const suivis = new WeakMap<Magasin, SuiviEcritures>();

function suiviDe(magasin: Magasin): SuiviEcritures {
  let suivi = suivis.get(magasin);
  if (!suivi) {
    suivi = { generations: new Map(), ecouteurs: new Set() };
    suivis.set(magasin, suivi);
  }
  return suivi;
}

/**
 * Called once a write is over, committed or not: an abandoned write counts too, since telling a
 * reader to re-read costs a read while missing a write would keep stale data.
 */
export function noterEcriture(magasin: Magasin, tables: readonly string[]): void {
  const suivi = suiviDe(magasin);
  for (const table of tables) suivi.generations.set(table, (suivi.generations.get(table) ?? 0) + 1);
  for (const ecouteur of suivi.ecouteurs) {
    try {
      ecouteur(tables);
    } catch {
      // A listener's fault never turns a stored write into a failure.
    }
  }
}

/** 0 until the first write of this run. */
export function generationTable(magasin: Magasin, table: string): number {
  return suivis.get(magasin)?.generations.get(table) ?? 0;
}

/** The returned function stops the listening. */
export function ecouterEcritures(magasin: Magasin, ecouteur: EcouteurEcritures): () => void {
  const suivi = suiviDe(magasin);
  suivi.ecouteurs.add(ecouteur);
  return () => suivi.ecouteurs.delete(ecouteur);
}
