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

/** What the system writes: 24 characters, ISO 8601 UTC with milliseconds. */
const FORME_HORODATAGE = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

export function horodatageValide(valeur: unknown): valeur is string {
  return typeof valeur === 'string' && FORME_HORODATAGE.test(valeur) && !Number.isNaN(Date.parse(valeur));
}

/**
 * Chain order: ascending horodatage, then id. A row whose horodatage is not text (missing, a number)
 * sorts as the empty text, so it comes first and the verification reports it where it stands.
 */
function cleChaine(e: Readonly<Partial<EntreeJournal>>): string {
  return typeof e.horodatage === 'string' ? e.horodatage : '';
}

export function comparerOrdreChaine(a: Readonly<Partial<EntreeJournal>>, b: Readonly<Partial<EntreeJournal>>): number {
  const ka = cleChaine(a);
  const kb = cleChaine(b);
  if (ka !== kb) return ka < kb ? -1 : 1;
  const ia = String(a.id ?? '');
  const ib = String(b.id ?? '');
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

/** Every row of the table in chain order, those the horodatage index cannot see included. */
export function enOrdreChaine(lignes: readonly EntreeJournal[]): EntreeJournal[] {
  return [...lignes].sort(comparerOrdreChaine);
}

/**
 * The last entry in chain order. The horodatage index finds it at once when it sees every row and
 * its greatest key is text (numbers sort before text there, as in the chain order, but arrays and
 * binary keys would sort after); otherwise every row is read and ordered here.
 */
async function derniereEntree(tx: Transaction): Promise<EntreeJournal | undefined> {
  const table = tx.objectStore(TABLE_JOURNAL);
  const index = table.index('horodatage');
  const [curseur, lignes, indexees] = await Promise.all([index.openCursor(null, 'prev'), table.count(), index.count()]);
  const candidat = curseur?.value as EntreeJournal | undefined;
  if (lignes === indexees && (candidat === undefined || typeof candidat.horodatage === 'string')) return candidat;
  return enOrdreChaine((await table.getAll()) as EntreeJournal[]).at(-1);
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
  const dernier = await derniereEntree(tx);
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
  await tx.objectStore(TABLE_JOURNAL).add(entree);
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

/**
 * Checks entries given in chain order; stops at the first fault. A horodatage the system would never
 * write (missing, not text, not the 24-character UTC form) is a fault of its own.
 */
export function verifierEntrees(entrees: readonly EntreeJournal[]): ResultatVerification {
  let attendu = GENESE;
  for (const [index, entree] of entrees.entries()) {
    const malforme = !horodatageValide(entree.horodatage);
    if (malforme || entree.hash_precedent !== attendu || empreinte(entree) !== entree.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: index };
    }
    attendu = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

/** Reads the table itself, not the horodatage index: a row missing from the index still counts. */
export async function verifierChaineJournal(magasin: Magasin): Promise<ResultatVerification> {
  const lignes = (await magasin.base.getAll(TABLE_JOURNAL)) as EntreeJournal[];
  return verifierEntrees(enOrdreChaine(lignes));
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
