// Opening the local store and running writes as all-or-nothing transactions. The clock and the
// UUID source travel with the store so every operation (and every test) uses the same ones.
import { openDB, type IDBPDatabase, type IDBPTransaction } from 'idb';
import { uuidV4 } from '../../platform/random';
import { noterEcriture, type IdsEcrits } from './ecritures';
import { NOM_BASE, TOUTES_LES_TABLES, VERSION_BASE } from './schema';

export type Base = IDBPDatabase<unknown>;
export type Transaction = IDBPTransaction<unknown, string[], 'readwrite'>;

export interface Magasin {
  base: Base;
  horloge: () => Date;
  uuid: () => string;
}

export interface OptionsOuverture {
  /** Another database name: tests open a fresh store each. */
  nom?: string;
  horloge?: () => Date;
  uuid?: () => string;
}

export async function ouvrirMagasin(options: OptionsOuverture = {}): Promise<Magasin> {
  if (typeof indexedDB === 'undefined')
    throw new Error('Stockage local IndexedDB indisponible sur cet appareil.');
  const base = await openDB(options.nom ?? NOM_BASE, VERSION_BASE, {
    upgrade(db) {
      for (const table of TOUTES_LES_TABLES) {
        if (db.objectStoreNames.contains(table.nom)) continue;
        const store = db.createObjectStore(table.nom, { keyPath: table.cle });
        for (const champ of table.index) store.createIndex(champ, champ);
      }
    },
    blocking() {
      // Another tab wants a newer schema: let it, this page reloads on its next start.
      base.close();
    },
  });
  return {
    base,
    horloge: options.horloge ?? (() => new Date()),
    uuid: options.uuid ?? (() => uuidV4()),
  };
}

/**
 * Runs `travail` in one read-write transaction. Any failure aborts it, so nothing of the write
 * stays behind: IndexedDB would otherwise commit the requests already made when the code throws.
 * `travail` may only await requests of this transaction (anything else lets it auto-commit).
 */
export async function dansTransaction<T>(
  magasin: Magasin,
  tables: readonly string[],
  travail: (tx: Transaction) => Promise<T>,
  /** The records written, when known: readers of a table re-read only them. */
  ids?: IdsEcrits,
): Promise<T> {
  const tx = magasin.base.transaction([...tables], 'readwrite');
  try {
    const resultat = await travail(tx);
    await tx.done;
    return resultat;
  } catch (erreur) {
    try {
      tx.abort();
    } catch {
      // already finished or aborted
    }
    await tx.done.catch(() => undefined);
    throw erreur;
  } finally {
    noterEcriture(magasin, tables, ids);
  }
}

/** Current UTC time in the stored 24-character form, e.g. 2026-11-29T08:15:30.123Z. */
export function instant(magasin: Magasin): string {
  return magasin.horloge().toISOString();
}
