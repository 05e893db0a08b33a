// Direct writes other features need besides save and delete: key-value parameters and meta
// records, putting records as they are (synchronisation), clearing and refilling tables (restore),
// merging received tombstones.
import type { EnregistrementMetier } from '../catalogue/types';
import { noterEcriture } from './ecritures';
import { dansTransaction, type Magasin } from './magasin';
import { TABLE_META, TABLE_PARAMETRES, exigerTableMetier } from './schema';
import { ajouterTombstones, lireTombstonesDans, ecrireTombstonesDans, type Tombstone } from './tombstones';

interface CleValeur {
  cle: string;
  valeur: unknown;
}

async function lireValeur(magasin: Magasin, table: string, cle: string): Promise<unknown> {
  const enregistrement = (await magasin.base.get(table, cle)) as CleValeur | undefined;
  return enregistrement?.valeur;
}

export const lireParametre = (magasin: Magasin, cle: string) =>
  lireValeur(magasin, TABLE_PARAMETRES, cle);
export const lireMeta = (magasin: Magasin, cle: string) => lireValeur(magasin, TABLE_META, cle);

export async function ecrireParametre(magasin: Magasin, cle: string, valeur: unknown) {
  try {
    await magasin.base.put(TABLE_PARAMETRES, { cle, valeur });
  } finally {
    noterEcriture(magasin, [TABLE_PARAMETRES]);
  }
}

export async function ecrireMeta(magasin: Magasin, cle: string, valeur: unknown) {
  try {
    await magasin.base.put(TABLE_META, { cle, valeur });
  } finally {
    noterEcriture(magasin, [TABLE_META]);
  }
}

/** Records stored exactly as given, envelope included, in one transaction. */
export async function placerEnregistrements(
  magasin: Magasin,
  table: string,
  enregistrements: readonly EnregistrementMetier[],
): Promise<void> {
  exigerTableMetier(table);
  await dansTransaction(magasin, [table], async (tx) => {
    await Promise.all(enregistrements.map((e) => tx.objectStore(table).put(e)));
  });
}

/** Empties the table and stores the given records instead, all or nothing. */
export async function remplacerTable(
  magasin: Magasin,
  table: string,
  enregistrements: readonly EnregistrementMetier[],
): Promise<void> {
  exigerTableMetier(table);
  await dansTransaction(magasin, [table], async (tx) => {
    const store = tx.objectStore(table);
    await store.clear();
    await Promise.all(enregistrements.map((e) => store.put(e)));
  });
}

/** Merges received tombstones into the list under its rules (one per record, newest 2,000). */
export async function fusionnerTombstones(
  magasin: Magasin,
  recus: readonly Tombstone[],
): Promise<Tombstone[]> {
  return dansTransaction(magasin, [TABLE_META], async (tx) => {
    const liste = ajouterTombstones(await lireTombstonesDans(tx), recus);
    await ecrireTombstonesDans(tx, liste);
    return liste;
  });
}
