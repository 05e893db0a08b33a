// Business records of the module tables: reading, saving with the record envelope, deleting with
// tombstones. A save or a delete writes the record, the tombstone list and its journal entry in
// one transaction: all of it or nothing.
import type { EnregistrementMetier } from '../catalogue/types';
import { ajouterEntreeJournalDans } from './journal';
import { dansTransaction, instant, type Magasin } from './magasin';
import { TABLE_JOURNAL, TABLE_META, exigerTableMetier } from './schema';
import {
  ajouterTombstones,
  ecrireTombstonesDans,
  lireListeTombstones,
  lireTombstonesDans,
  retirerTombstone,
  CLE_TOMBSTONES,
  type Tombstone,
} from './tombstones';

export async function lireTous(magasin: Magasin, table: string): Promise<EnregistrementMetier[]> {
  exigerTableMetier(table);
  return (await magasin.base.getAll(table)) as EnregistrementMetier[];
}

export async function lireUn(
  magasin: Magasin,
  table: string,
  id: string,
): Promise<EnregistrementMetier | undefined> {
  exigerTableMetier(table);
  return (await magasin.base.get(table, id)) as EnregistrementMetier | undefined;
}

export async function compter(magasin: Magasin, table: string): Promise<number> {
  exigerTableMetier(table);
  return magasin.base.count(table);
}

/** Records not made in training mode: what module counts and the dashboard show. */
export async function compterHorsFormation(magasin: Magasin, table: string): Promise<number> {
  const tous = await lireTous(magasin, table);
  return tous.filter((e) => e.est_formation !== true).length;
}

export async function lireTombstones(magasin: Magasin): Promise<Tombstone[]> {
  return lireListeTombstones(await magasin.base.get(TABLE_META, CLE_TOMBSTONES));
}

const texteOuVide = (valeur: unknown) =>
  typeof valeur === 'string' || typeof valeur === 'number' ? String(valeur) : '';

/**
 * Stores a record under its id (a new UUID when it has none). A save carrying the op_uuid the
 * stored record already has is a replay: nothing is written and the stored record comes back.
 */
export async function sauvegarderEnregistrement(
  magasin: Magasin,
  table: string,
  donnees: EnregistrementMetier,
  utilisateur: string,
  formation = false,
): Promise<EnregistrementMetier> {
  exigerTableMetier(table);
  const maintenant = instant(magasin);
  const id = texteOuVide(donnees.id) || magasin.uuid();
  const op = texteOuVide(donnees.op_uuid) || magasin.uuid();
  return dansTransaction(magasin, [table, TABLE_JOURNAL, TABLE_META], async (tx) => {
    const stocke = (await tx.objectStore(table).get(id)) as EnregistrementMetier | undefined;
    if (stocke && stocke.op_uuid === op) return stocke;
    const versionPrecedente = Number(stocke?.version_enregistrement ?? 0);
    const enregistrement: EnregistrementMetier = {
      ...stocke,
      ...donnees,
      id,
      op_uuid: op,
      version_enregistrement: (Number.isFinite(versionPrecedente) ? versionPrecedente : 0) + 1,
      cree_le: stocke?.cree_le ?? maintenant,
      modifie_le: maintenant,
      est_formation: formation,
    };
    await tx.objectStore(table).put(enregistrement);
    if (!formation) {
      const liste = await lireTombstonesDans(tx);
      const sans = retirerTombstone(liste, table, id);
      if (sans !== liste) await ecrireTombstonesDans(tx, sans);
      await ajouterEntreeJournalDans(
        tx,
        magasin,
        utilisateur,
        stocke ? 'MODIFICATION' : 'CREATION',
        `${table}:${id}`,
        `version=${enregistrement.version_enregistrement}`,
      );
    }
    return enregistrement;
  }, new Map([[table, [id]]]));
}

/** Deletes the listed ids (unknown ones are ignored) and answers how many were given. */
export async function supprimerEnregistrements(
  magasin: Magasin,
  table: string,
  ids: readonly string[],
  utilisateur: string,
): Promise<number> {
  exigerTableMetier(table);
  if (ids.length === 0) return 0;
  const maintenant = instant(magasin);
  return dansTransaction(magasin, [table, TABLE_JOURNAL, TABLE_META], async (tx) => {
    const store = tx.objectStore(table);
    await Promise.all(ids.map((id) => store.delete(id)));
    const liste = await lireTombstonesDans(tx);
    const nouveaux = ids.map((id) => ({
      table,
      id,
      deleted_at: maintenant,
      deleted_by: utilisateur,
    }));
    await ecrireTombstonesDans(tx, ajouterTombstones(liste, nouveaux));
    await ajouterEntreeJournalDans(
      tx,
      magasin,
      utilisateur,
      'SUPPRESSION_GROUPEE',
      table,
      `nb=${ids.length}`,
    );
    return ids.length;
  }, new Map([[table, ids]]));
}
