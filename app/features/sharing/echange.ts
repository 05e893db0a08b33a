// Writing what the Wi-Fi server handed over into the local store: the collaborators' changes, each
// through the store's own save and delete (envelope, tombstones, journal entry in the collaborator's
// name), and the accounts a first access changed on the server.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import type { ComptesModules } from '../../domain/store/comptesModules';
import { lireUn, sauvegarderEnregistrement, supprimerEnregistrements } from '../../domain/store/enregistrements';
import { dansTransaction, type Magasin } from '../../domain/store/magasin';
import { TABLE_COMPTES } from '../../domain/store/schema';
import type { MutationWifi } from './hotePartage';

/** The journal's name for a change that reached the server without a session name. */
export const UTILISATEUR_WIFI_PAR_DEFAUT = 'collab_wifi';

export interface BilanMutations {
  ecrites: number;
  /** Taken but not written: unknown table, refused by the store. */
  ignorees: number;
  /** Every table and record a mutation named, written or not: the server's copy of them moved. */
  tables: Map<string, Set<string>>;
  /** How many shared (non-practice) records each table gained or lost: the module counts follow. */
  ecarts: Map<string, number>;
}

async function estPartage(magasin: Magasin, table: string, id: string | undefined): Promise<boolean> {
  if (typeof id !== 'string' || id === '') return false;
  const stocke = await lireUn(magasin, table, id);
  return stocke !== undefined && stocke.est_formation !== true;
}

/**
 * Oldest first. One mutation the store refuses is skipped, never the ones after it: the server has
 * already handed them all over and keeps no copy.
 */
export async function appliquerMutations(magasin: Magasin, mutations: readonly MutationWifi[]): Promise<BilanMutations> {
  const bilan: BilanMutations = { ecrites: 0, ignorees: 0, tables: new Map(), ecarts: new Map() };
  const compter = (table: string, ecart: number) => {
    if (ecart !== 0) bilan.ecarts.set(table, (bilan.ecarts.get(table) ?? 0) + ecart);
  };
  for (const mutation of mutations) {
    if (mutation.table !== '') {
      const ids = bilan.tables.get(mutation.table) ?? new Set<string>();
      const id = mutation.type === 'delete' ? mutation.id : mutation.record?.id;
      if (typeof id === 'string') ids.add(id);
      bilan.tables.set(mutation.table, ids);
    }
    const utilisateur = mutation.utilisateur || UTILISATEUR_WIFI_PAR_DEFAUT;
    try {
      if (mutation.type === 'upsert' && mutation.record && mutation.table !== '') {
        const avant = await estPartage(magasin, mutation.table, mutation.record.id as string | undefined);
        const ecrit = await sauvegarderEnregistrement(magasin, mutation.table, mutation.record as EnregistrementMetier, utilisateur, false);
        compter(mutation.table, (ecrit.est_formation !== true ? 1 : 0) - (avant ? 1 : 0));
      } else if (mutation.type === 'delete' && mutation.id && mutation.table !== '') {
        const avant = await estPartage(magasin, mutation.table, mutation.id);
        await supprimerEnregistrements(magasin, mutation.table, [mutation.id], utilisateur);
        compter(mutation.table, avant ? -1 : 0);
      } else {
        bilan.ignorees += 1;
        continue;
      }
      bilan.ecrites += 1;
    } catch {
      bilan.ignorees += 1;
    }
  }
  return bilan;
}

/** What the server writes into an account: a collaborator's first access sets new secrets. */
export const CHAMPS_COMPTE_SERVEUR = ['sel_hex', 'pin_hash_hex', 'mot_de_passe_hash_hex', 'premier_acces'] as const;

/**
 * The server's copy of the accounts dates from the main device's last publication: only the fields
 * the server writes are taken, onto the accounts as stored now, so that a deactivation or an edit
 * made on this device meanwhile is never undone, and an account removed here is not brought back.
 */
export async function appliquerComptesServeur(magasin: Magasin, comptes: readonly Record<string, unknown>[]): Promise<number> {
  const recus = new Map(comptes.filter((c) => typeof c.id === 'string' && c.id !== '').map((c) => [c.id as string, c]));
  if (recus.size === 0) return 0;
  return dansTransaction(magasin, [TABLE_COMPTES], async (tx) => {
    const store = tx.objectStore(TABLE_COMPTES);
    let changes = 0;
    for (const [id, recu] of recus) {
      const stocke = (await store.get(id)) as Record<string, unknown> | undefined;
      if (!stocke) continue;
      const fusion = { ...stocke };
      for (const champ of CHAMPS_COMPTE_SERVEUR) if (champ in recu) fusion[champ] = recu[champ];
      if (CHAMPS_COMPTE_SERVEUR.every((champ) => fusion[champ] === stocke[champ])) continue;
      await store.put(fusion);
      changes += 1;
    }
    return changes;
  });
}

/** The module counts (by module id) moved by the records each table gained or lost; never below 0. */
export function comptesAjustes(comptes: ComptesModules, ecarts: ReadonlyMap<string, number>): ComptesModules {
  const resultat: Record<string, number> = { ...comptes };
  for (const module of CATALOGUE) {
    const ecart = ecarts.get(module.table);
    if (ecart) resultat[module.id] = Math.max(0, (resultat[module.id] ?? 0) + ecart);
  }
  return resultat;
}
