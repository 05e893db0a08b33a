// Collaborator accounts on the Équipe screen: the creation form with its defaults and checks,
// creating, revoking and reactivating accounts with their journal entries, and the account table.
import { dansTransaction, type Magasin, type Transaction } from '../../domain/store/magasin';
import { TABLE_COMPTES, TABLE_JOURNAL, TABLE_META } from '../../domain/store/schema';
import type { Invitation } from '../team/invitations';
import { ajouterInvitationDans } from '../team/stockageInvitations';
import { paysDe } from '../../domain/structure/structure';
import { UTILISATEUR_PAR_DEFAUT } from '../../domain/structure/parametresStructure';
import { ajouterEntreeJournalDans } from '../../domain/store/journal';
import { cleIdentifiant, comptesDepuis, estCompte, estPin, estProprietaire, filtrerPin, lireComptes, trouverParIdentifiant, type Compte, type OutilsCreation } from './comptes';
import { libelleRole, type RoleCollaborateur } from '../../domain/droits';

export const ACTION_AJOUT_COLLABORATEUR = 'AJOUT_COLLABORATEUR';
export const ACTION_REVOCATION = 'REVOCATION_COLLAB';
export const ACTION_REACTIVATION = 'REACTIVATION_COLLAB';

export const LONGUEUR_MIN_MOT_DE_PASSE = 6;

export const TEXTES_FORMULAIRE_COLLABORATEUR = {
  titre: 'Créer un collaborateur & générer son invitation (15 min)',
  nomComplet: 'Nom complet *',
  identifiant: 'Identifiant *',
  motDePasse: 'Mot de passe *',
  placeholderMotDePasse: '6 caractères min.',
  pin: 'PIN (6 chiffres) *',
  role: 'Rôle',
  telephone: 'N° WhatsApp',
  nomWifi: 'Nom Wi-Fi',
  bouton: 'Créer collaborateur & invitation 15 min',
} as const;

export const OPTIONS_ROLE_COLLABORATEUR: readonly { valeur: RoleCollaborateur; libelle: string }[] = [
  { valeur: 'gestionnaire', libelle: 'Gestionnaire (écriture + suppression + audit)' },
  { valeur: 'operateur', libelle: 'Opérateur (saisie, sans suppression)' },
  { valeur: 'lecteur', libelle: 'Lecteur (consultation seule)' },
];

export const MESSAGES_EQUIPE = {
  saisieIncomplete:
    "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
  identifiantExistant: 'Cet identifiant existe déjà sur cet appareil.',
  /** First sentence of the creation message; the invitation adds its own (see messageCollaborateurCree). */
  collaborateurCree: 'Collaborateur créé (premier accès protégé).',
  echecCreation: 'Impossible de créer le collaborateur. Réessayez.',
  echecModification: 'Impossible de modifier ce compte. Réessayez.',
} as const;

export const messageCollaborateurCree = (code: string) =>
  `${MESSAGES_EQUIPE.collaborateurCree} Invitation ${code} valable 15 minutes prête.`;
export const messageRevocation = (identifiant: string) => `Accès de ${identifiant} révoqué immédiatement.`;
export const messageReactivation = (identifiant: string) => `Compte ${identifiant} réactivé.`;

export interface FormulaireCollaborateur {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: RoleCollaborateur;
  telephone: string;
  nomWifi: string;
}

/** The number starts with the organisation's dialling prefix and a space, ready for the digits. */
export function formulaireCollaborateurInitial(paysCode: string): FormulaireCollaborateur {
  return {
    nomComplet: '',
    identifiant: '',
    motDePasse: '',
    pin: '',
    role: 'operateur',
    telephone: `${paysDe(paysCode).indicatif} `,
    nomWifi: 'Wi-Fi Équipe',
  };
}

export function changerChampCollaborateur<C extends keyof FormulaireCollaborateur>(
  formulaire: FormulaireCollaborateur,
  champ: C,
  valeur: FormulaireCollaborateur[C],
): FormulaireCollaborateur {
  return { ...formulaire, [champ]: champ === 'pin' ? filtrerPin(valeur) : valeur };
}

/** Role, number and Wi-Fi name stay: the owner often adds several people of one kind in a row. */
export function formulaireApresCreation(formulaire: FormulaireCollaborateur): FormulaireCollaborateur {
  return { ...formulaire, nomComplet: '', identifiant: '', motDePasse: '', pin: '' };
}

const ROLES_COLLABORATEUR: readonly string[] = OPTIONS_ROLE_COLLABORATEUR.map((o) => o.valeur);

export function validerCollaborateur(
  formulaire: FormulaireCollaborateur,
  comptes: readonly Compte[],
): string | null {
  if (
    formulaire.nomComplet.trim() === '' ||
    formulaire.identifiant.trim() === '' ||
    formulaire.motDePasse.length < LONGUEUR_MIN_MOT_DE_PASSE ||
    !estPin(formulaire.pin) ||
    // Only the set-up makes an owner: a wrong value from the form must not make a second one.
    !ROLES_COLLABORATEUR.includes(formulaire.role)
  ) {
    return MESSAGES_EQUIPE.saisieIncomplete;
  }
  if (trouverParIdentifiant(comptes, formulaire.identifiant) !== undefined) {
    return MESSAGES_EQUIPE.identifiantExistant;
  }
  return null;
}

export type ResultatCompte =
  | { ok: true; message: string; compte: Compte; invitation?: Creation }
  | { ok: false; message: string };

/** The invitation made with a new account and the stored list it now heads. */
export interface Creation {
  invitation: Invitation;
  liste: Invitation[];
}

export interface OutilsCreationCollaborateur extends OutilsCreation {
  /** Makes the new account's invitation; stored with the account, in the same transaction. */
  inviter?: (compte: Compte) => Invitation;
}

const acteurOuDefaut = (acteur: string | null | undefined) => acteur || UTILISATEUR_PAR_DEFAUT;

/** The account, its invitation (when the caller makes one) and the journal entry, all or nothing. */
export async function creerCollaborateur(
  magasin: Magasin,
  formulaire: FormulaireCollaborateur,
  acteur: string | null | undefined,
  outils: OutilsCreationCollaborateur,
): Promise<ResultatCompte> {
  try {
    // Checked before hashing so a plain typing error answers at once instead of after the hash.
    const refusAvant = validerCollaborateur(formulaire, await lireComptes(magasin));
    if (refusAvant !== null) return { ok: false, message: refusAvant };
    const identifiant = cleIdentifiant(formulaire.identifiant);
    const sel = await outils.genererSel();
    const pinHash = await outils.hacher(formulaire.pin, sel);
    const motDePasseHash = await outils.hacher(formulaire.motDePasse, sel);
    const compte: Compte = {
      id: (outils.uuid ?? magasin.uuid)(),
      identifiant,
      nom_affiche: identifiant,
      nom_complet: formulaire.nomComplet.trim(),
      role: formulaire.role,
      sel_hex: sel,
      pin_hash_hex: pinHash,
      mot_de_passe_hash_hex: motDePasseHash,
      actif: true,
      premier_acces: true,
      telephone_whatsapp: formulaire.telephone.trim(),
      cree_le: (outils.horloge ?? magasin.horloge)().toISOString(),
    };
    let creation: Creation | undefined;
    const refus = await dansTransaction(magasin, [TABLE_COMPTES, TABLE_META, TABLE_JOURNAL], async (tx) => {
      // Checked again here: an account with the same name may have arrived while hashing.
      const presents = comptesDepuis(await tx.objectStore(TABLE_COMPTES).getAll());
      if (trouverParIdentifiant(presents, identifiant) !== undefined) {
        return MESSAGES_EQUIPE.identifiantExistant;
      }
      await tx.objectStore(TABLE_COMPTES).add(compte);
      if (outils.inviter) {
        const invitation = outils.inviter(compte);
        creation = { invitation, liste: await ajouterInvitationDans(tx, invitation) };
      }
      await ajouterEntreeJournalDans(
        tx,
        magasin,
        acteurOuDefaut(acteur),
        ACTION_AJOUT_COLLABORATEUR,
        identifiant,
        compte.role,
      );
      return null;
    });
    if (refus !== null) return { ok: false, message: refus };
    if (!creation) return { ok: true, message: MESSAGES_EQUIPE.collaborateurCree, compte };
    return { ok: true, message: messageCollaborateurCree(creation.invitation.code), compte, invitation: creation };
  } catch {
    return { ok: false, message: MESSAGES_EQUIPE.echecCreation };
  }
}

/** An empty message: the owner's row has no buttons, so a refusal there has nothing to explain. */
const REFUS_SILENCIEUX: ResultatCompte = { ok: false, message: '' };

async function changerActivite(
  magasin: Magasin,
  id: string,
  actif: boolean,
  acteur: string | null | undefined,
): Promise<ResultatCompte> {
  try {
    const compte = await dansTransaction(
      magasin,
      [TABLE_COMPTES, TABLE_JOURNAL],
      async (tx: Transaction): Promise<Compte | null> => {
        const lu: unknown = await tx.objectStore(TABLE_COMPTES).get(id);
        // Already in the wanted state (a stale table clicked twice): nothing to store or journal.
        if (!estCompte(lu) || estProprietaire(lu) || lu.actif === actif) return null;
        // Hashes, salt and premier_acces stay: a reactivated account unlocks with its old PIN.
        const modifie: Compte = { ...lu, actif };
        await tx.objectStore(TABLE_COMPTES).put(modifie);
        await ajouterEntreeJournalDans(
          tx,
          magasin,
          acteurOuDefaut(acteur),
          actif ? ACTION_REACTIVATION : ACTION_REVOCATION,
          modifie.identifiant,
          modifie.role,
        );
        return modifie;
      },
    );
    if (compte === null) return REFUS_SILENCIEUX;
    const message = actif ? messageReactivation(compte.identifiant) : messageRevocation(compte.identifiant);
    return { ok: true, message, compte };
  } catch {
    return { ok: false, message: MESSAGES_EQUIPE.echecModification };
  }
}

export const revoquerCollaborateur = (magasin: Magasin, id: string, acteur: string | null | undefined) =>
  changerActivite(magasin, id, false, acteur);

export const reactiverCollaborateur = (magasin: Magasin, id: string, acteur: string | null | undefined) =>
  changerActivite(magasin, id, true, acteur);

export type ActionCompte = 'inviter' | 'revoquer' | 'reactiver';

export interface LigneCompte {
  id: string;
  identifiant: string;
  nom: string;
  role: string;
  premierAcces: '—' | 'À personnaliser' | 'Personnalisé';
  statut: 'Actif' | 'Révoqué';
  /** The owner's row shows "Maître" instead of buttons. */
  actions: readonly ActionCompte[] | 'Maître';
}

export function lignesTableComptes(comptes: readonly Compte[]): LigneCompte[] {
  return comptes.map((c) => {
    const proprietaire = estProprietaire(c);
    return {
      id: c.id,
      identifiant: c.identifiant,
      nom: c.nom_complet,
      role: libelleRole(c.role),
      premierAcces: proprietaire ? '—' : c.premier_acces === true ? 'À personnaliser' : 'Personnalisé',
      statut: c.actif ? 'Actif' : 'Révoqué',
      actions: proprietaire ? 'Maître' : c.actif ? ['inviter', 'revoquer'] : ['reactiver'],
    };
  });
}
