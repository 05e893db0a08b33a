// Which tables of a store were written, and when: a generation per table that grows after every
// committed (or abandoned) write, the ids the write named when it knew them, and listeners told of
// it. Readers that keep a copy of a table (the Wi-Fi publication) re-read only the records, or the
// tables, written since.
import type { Magasin } from './magasin';

export type EcouteurEcritures = (tables: readonly string[]) => void;
/** Table → ids of the records a write touched; a table written without ids may have changed anywhere. */
export type IdsEcrits = ReadonlyMap<string, readonly string[]>;

interface Trace {
  generation: number;
  ids: readonly string[] | null;
}

interface SuiviTable {
  generation: number;
  /** The latest writes, oldest first; older ones are forgotten and read as "anything changed". */
  traces: Trace[];
}

interface SuiviEcritures {
  tables: Map<string, SuiviTable>;
  ecouteurs: Set<EcouteurEcritures>;
}

/** Writes remembered per table; a reader further behind re-reads the whole table. */
export const TRACES_GARDEES = 256;

const suivis = new WeakMap<Magasin, SuiviEcritures>();

function suiviDe(magasin: Magasin): SuiviEcritures {
  let suivi = suivis.get(magasin);
  if (!suivi) {
    suivi = { tables: new Map(), ecouteurs: new Set() };
    suivis.set(magasin, suivi);
  }
  return suivi;
}

/**
 * Called once a write is over, committed or not: an abandoned write counts too, since telling a
 * reader to re-read costs a read while missing a write would keep stale data.
 */
export function noterEcriture(magasin: Magasin, tables: readonly string[], ids?: IdsEcrits): void {
  const suivi = suiviDe(magasin);
  for (const table of tables) {
    const t = suivi.tables.get(table) ?? { generation: 0, traces: [] };
    t.generation += 1;
    t.traces.push({ generation: t.generation, ids: ids?.get(table) ?? null });
    if (t.traces.length > TRACES_GARDEES) t.traces.splice(0, t.traces.length - TRACES_GARDEES);
    suivi.tables.set(table, t);
  }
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
  return suivis.get(magasin)?.tables.get(table)?.generation ?? 0;
}

export interface Changements {
  generation: number;
  /** Ids written since; null when a write named none or is forgotten: anything may have changed. */
  ids: Set<string> | null;
}

/** What was written to the table after generation `depuis`. */
export function changementsDepuis(magasin: Magasin, table: string, depuis: number): Changements {
  const t = suivis.get(magasin)?.tables.get(table);
  const generation = t?.generation ?? 0;
  if (!t || generation === depuis) return { generation, ids: new Set() };
  if (depuis > generation) return { generation, ids: null };
  const recentes = t.traces.filter((trace) => trace.generation > depuis);
  if (recentes.length !== generation - depuis) return { generation, ids: null };
  const ids = new Set<string>();
  for (const trace of recentes) {
    if (trace.ids === null) return { generation, ids: null };
    for (const id of trace.ids) ids.add(id);
  }
  return { generation, ids };
}

/** The returned function stops the listening. */
export function ecouterEcritures(magasin: Magasin, ecouteur: EcouteurEcritures): () => void {
  const suivi = suiviDe(magasin);
  suivi.ecouteurs.add(ecouteur);
  return () => suivi.ecouteurs.delete(ecouteur);
}
