// The SHA-256 chained audit journal: appending an entry (inside the caller's transaction when the
// entry belongs to a record write), verifying the chain, and listing the newest entries.
import {
  dansTransaction,
  type Magasin,
  type Transaction,
} from './magasin';
import { TABLE_JOURNAL } from './schema';
import { sha256Hex } from '../../platform/sha256';

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export interface ResultatVerification {
  intact: boolean;
  total: number;
  anomalieIndex?: number;
}

/** hash_precedent of the very first entry. */
export const GENESE = '0'.repeat(64);

export const TAILLE_LISTE_JOURNAL = 80;

type ChampsEmpreinte = Pick<
  EntreeJournal,
  'hash_precedent' | 'horodatage' | 'utilisateur' | 'action' | 'cible' | 'details'
>;

export function empreinte(e: ChampsEmpreinte): string {
  return sha256Hex(
    [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].join('|'),
  );
}

/**
 * Every new entry sorts strictly after the one it links to: two appends in the same millisecond
 * would otherwise tie on horodatage and leave the chain order to a random id.
 */
function horodatageApres(maintenant: Date, precedent: string | undefined): string {
  if (precedent === undefined) return maintenant.toISOString();
  const dernier = Date.parse(precedent);
  if (Number.isNaN(dernier) || maintenant.getTime() > dernier) return maintenant.toISOString();
  return new Date(dernier + 1).toISOString();
}

/**
 * Appends one entry within `tx`, which must cover the journal table. Reading the last entry and
 * inserting the new one happen in that one transaction, so no two appends share a predecessor.
 */
export async function ajouterEntreeJournalDans(
  tx: Transaction,
  magasin: Magasin,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  const table = tx.objectStore(TABLE_JOURNAL);
  // Index order is horodatage then id: the last in chain order comes first backwards.
  const curseur = await table.index('horodatage').openCursor(null, 'prev');
  const dernier = curseur?.value as EntreeJournal | undefined;
  const sansEmpreinte = {
    hash_precedent: dernier?.hash_courant ?? GENESE,
    horodatage: horodatageApres(magasin.horloge(), dernier?.horodatage),
    utilisateur,
    action,
    cible,
    details,
  };
  const entree: EntreeJournal = {
    id: magasin.uuid(),
    ...sansEmpreinte,
    hash_courant: empreinte(sansEmpreinte),
  };
  await table.add(entree);
  return entree;
}

/** Appends one entry in a transaction of its own (settings, accounts, sharing...). */
export function ajouterEntreeJournal(
  magasin: Magasin,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  return dansTransaction(magasin, [TABLE_JOURNAL], (tx) =>
    ajouterEntreeJournalDans(tx, magasin, utilisateur, action, cible, details),
  );
}

/** Checks entries given in chain order; stops at the first fault. */
export function verifierEntrees(entrees: readonly EntreeJournal[]): ResultatVerification {
  let attendu = GENESE;
  for (const [index, entree] of entrees.entries()) {
    if (entree.hash_precedent !== attendu || empreinte(entree) !== entree.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: index };
    }
    attendu = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

export async function verifierChaineJournal(magasin: Magasin): Promise<ResultatVerification> {
  const entrees = (await magasin.base.getAllFromIndex(
    TABLE_JOURNAL,
    'horodatage',
  )) as EntreeJournal[];
  return verifierEntrees(entrees);
}

/** The newest entries first, for the journal screen. */
export async function listerJournalRecent(
  magasin: Magasin,
  nombre = TAILLE_LISTE_JOURNAL,
): Promise<EntreeJournal[]> {
  const entrees: EntreeJournal[] = [];
  const tx = magasin.base.transaction(TABLE_JOURNAL, 'readonly');
  let curseur = await tx.store.index('horodatage').openCursor(null, 'prev');
  while (curseur && entrees.length < nombre) {
    entrees.push(curseur.value as EntreeJournal);
    curseur = await curseur.continue();
  }
  return entrees;
}
