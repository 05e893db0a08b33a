// The invitation list in the store (`meta` record `invitations_equipe`): a new invitation is put in
// front inside the caller's transaction, so an account and its first invitation are stored together.
import { ecrireMeta } from '../../domain/store/acces';
import type { Magasin, Transaction } from '../../domain/store/magasin';
import { TABLE_META } from '../../domain/store/schema';
import { ajouterInvitation, CLE_INVITATIONS, lireListeInvitations, type Invitation } from './invitations';

/** Reads the stored list in the transaction (it may have been replaced since start) and puts the invitation in front. */
export async function ajouterInvitationDans(tx: Transaction, invitation: Invitation): Promise<Invitation[]> {
  const store = tx.objectStore(TABLE_META);
  const lu = (await store.get(CLE_INVITATIONS)) as { valeur?: unknown } | undefined;
  const liste = ajouterInvitation(lireListeInvitations(lu?.valeur), invitation);
  await store.put({ cle: CLE_INVITATIONS, valeur: liste });
  return liste;
}

export async function ecrireInvitations(magasin: Magasin, liste: readonly Invitation[]): Promise<void> {
  await ecrireMeta(magasin, CLE_INVITATIONS, liste);
}
