// The synchronisation package as a file: its shape and file name, reading a received text back into
// tables and tombstones, and sorting received records against the local ones (add, replace,
// conflict). Plain code: the store work is in synchronisation.ts.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import type { Tombstone } from '../../domain/store/tombstones';
import { versionDe, type Conflit } from './conflits';

export const VERSION_FORMAT_PAQUET = 1;
export const TYPE_MEDIA_PAQUET = 'application/json';

export interface PaquetSync {
  version_format: number;
  appareil_emetteur: string;
  genere_le: string;
  tables: Record<string, EnregistrementMetier[]>;
  tombstones: Tombstone[];
}

export const nomFichierPaquet = (maintenantMs: number): string => `sync-grl-${maintenantMs}.json`;

/**
 * The package with its keys in the file's order; practice records stay on this device. `tables`
 * holds every module table of the catalogue, in catalogue order, whatever order they came in.
 */
export function construirePaquet(
  tables: ReadonlyMap<string, readonly EnregistrementMetier[]>,
  tombstones: readonly Tombstone[],
  appareil: string,
  genereLe: string,
): PaquetSync {
  const parTable: Record<string, EnregistrementMetier[]> = {};
  for (const module of CATALOGUE) {
    parTable[module.table] = (tables.get(module.table) ?? []).filter((e) => e.est_formation !== true);
  }
  return {
    version_format: VERSION_FORMAT_PAQUET,
    appareil_emetteur: appareil,
    genere_le: genereLe,
    tables: parTable,
    tombstones: [...tombstones],
  };
}

export const textePaquet = (paquet: PaquetSync): string => JSON.stringify(paquet, null, 2);

/** What an import works from: each module table that the file carries, and its deletions. */
export interface PaquetRecu {
  /** Module tables present as arrays, in catalogue order; the others are skipped. */
  tables: { table: string; enregistrements: EnregistrementMetier[] }[];
  tombstones: Tombstone[];
}

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);

const texteOuVide = (valeur: unknown): string => (typeof valeur === 'string' ? valeur : '');

/**
 * A received deletion as the list keeps it. An entry that is not an object naming a table and an
 * id cannot be matched to anything: it is left out rather than written into the list.
 */
function tombstoneRecu(valeur: unknown): Tombstone | null {
  if (!estObjet(valeur) || typeof valeur.table !== 'string' || typeof valeur.id !== 'string') return null;
  return {
    table: valeur.table,
    id: valeur.id,
    deleted_at: texteOuVide(valeur.deleted_at),
    deleted_by: texteOuVide(valeur.deleted_by),
  };
}

/** A received record must have a text id: the store files it under that key. */
const enregistrementValide = (valeur: unknown): valeur is EnregistrementMetier =>
  estObjet(valeur) && typeof valeur.id === 'string' && valeur.id !== '';

/**
 * Reads a package's text. Null when it is not a package at all (not JSON, not an object) or when a
 * table it carries holds something that cannot be stored as a record: such a file is refused as a
 * whole before anything is written, rather than half applied.
 */
export function lirePaquet(texte: string): PaquetRecu | null {
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return null;
  }
  if (!estObjet(brut)) return null;
  const tables: PaquetRecu['tables'] = [];
  if (estObjet(brut.tables)) {
    for (const module of CATALOGUE) {
      const recus: unknown = brut.tables[module.table];
      if (!Array.isArray(recus)) continue;
      if (!recus.every(enregistrementValide)) return null;
      tables.push({ table: module.table, enregistrements: recus });
    }
  }
  const tombstones = Array.isArray(brut.tombstones)
    ? brut.tombstones.map(tombstoneRecu).filter((t): t is Tombstone => t !== null)
    : [];
  return { tables, tombstones };
}

/** Same contents: the serialisations match once the write's time and identifier are blanked. */
export const memeContenu = (a: EnregistrementMetier, b: EnregistrementMetier): boolean =>
  JSON.stringify({ ...a, modifie_le: '', op_uuid: '' }) === JSON.stringify({ ...b, modifie_le: '', op_uuid: '' });

export interface Classement {
  aAjouter: EnregistrementMetier[];
  aRemplacer: EnregistrementMetier[];
  conflits: Conflit[];
}

/**
 * Received records of one table against the local ones: missing here → added, newer there →
 * replaced, same version and different contents → a conflict; anything else stays as it is here.
 * The local records are indexed by id once, so a table of thousands is sorted in one pass.
 */
export function classerEnregistrements(
  locaux: readonly EnregistrementMetier[],
  recus: readonly EnregistrementMetier[],
  table: string,
): Classement {
  const parId = new Map<string, EnregistrementMetier>();
  for (const e of locaux) if (typeof e.id === 'string') parId.set(e.id, e);
  const classement: Classement = { aAjouter: [], aRemplacer: [], conflits: [] };
  for (const recu of recus) {
    const id = recu.id ?? '';
    const local = parId.get(id);
    if (local === undefined) {
      classement.aAjouter.push(recu);
      // A package naming the same id twice: the second meets the first, not an empty place.
      parId.set(id, recu);
      continue;
    }
    const vRecu = versionDe(recu);
    const vLocal = versionDe(local);
    if (vRecu > vLocal) {
      classement.aRemplacer.push(recu);
      parId.set(id, recu);
    } else if (vRecu === vLocal && !memeContenu(local, recu)) {
      classement.conflits.push({ table, id, local, distant: recu, source: 'paquet' });
    }
  }
  return classement;
}
