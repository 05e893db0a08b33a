// The backup's reads and writes of the local store: every module table read for an export, and a
// restore applied in ONE transaction over the restored tables, the settings and the journal, so a
// record the store refuses in the third table leaves the first two as they were.
import { unwrap } from 'idb';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { ajouterEntreeJournalDans } from '../../domain/store/journal';
import { dansTransaction, type Magasin } from '../../domain/store/magasin';
import { TABLE_JOURNAL, TABLE_PARAMETRES } from '../../domain/store/schema';
import { CLE_STRUCTURE, UTILISATEUR_PAR_DEFAUT } from '../../domain/structure/parametresStructure';
import { ACTION_RESTAURATION, CIBLE_RESTAURATION, detailsJournalRestauration, type PlanRestauration } from './contenu';

/** Every module table as stored, samples and practice records included, read in one transaction. */
export async function lireTablesModules(magasin: Magasin): Promise<Map<string, unknown[]>> {
  const noms = CATALOGUE.map((m) => m.table);
  const tx = magasin.base.transaction(noms, 'readonly');
  const tables = await Promise.all(noms.map((nom) => tx.objectStore(nom).getAll()));
  await tx.done;
  return new Map(noms.map((nom, i) => [nom, tables[i] ?? []]));
}

export interface ResultatRestauration {
  tables: number;
  lignes: number;
  structure: Record<string, unknown> | null;
}

/**
 * Empties and refills each table the plan holds, stores its settings and appends the journal entry,
 * all or nothing. Accounts, tombstones and invitations are not in the transaction at all.
 */
export async function appliquerRestauration(
  magasin: Magasin,
  plan: PlanRestauration,
  utilisateur: string,
): Promise<ResultatRestauration> {
  const noms = plan.tables.map((t) => t.table);
  const tables = [...noms, TABLE_JOURNAL, ...(plan.structure ? [TABLE_PARAMETRES] : [])];
  await dansTransaction(magasin, tables, async (tx) => {
    // Requests are queued without waiting for each: IndexedDB runs them in order, and the first
    // refusal rejects the whole and aborts the transaction.
    // Plain requests, not one promise each: IndexedDB runs them in order, the transaction's end
    // (awaited by dansTransaction) says whether all were done, and the first refusal aborts it. A
    // record without a usable key is refused at once, by a throw here.
    let refus: unknown = null;
    const surErreur = (evenement: Event) => {
      refus ??= (evenement.target as IDBRequest).error;
    };
    for (const { table, enregistrements } of plan.tables) {
      const store = unwrap(tx.objectStore(table));
      store.clear().onerror = surErreur;
      for (const e of enregistrements) store.put(e).onerror = surErreur;
    }
    if (plan.structure) await tx.objectStore(TABLE_PARAMETRES).put({ cle: CLE_STRUCTURE, valeur: plan.structure });
    if (refus) throw refus;
    await ajouterEntreeJournalDans(
      tx,
      magasin,
      utilisateur || UTILISATEUR_PAR_DEFAUT,
      ACTION_RESTAURATION,
      CIBLE_RESTAURATION,
      detailsJournalRestauration(plan.tables.length, plan.lignes),
    );
  });
  return { tables: plan.tables.length, lignes: plan.lignes, structure: plan.structure };
}
