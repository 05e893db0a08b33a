// The account record of table `comptes`, PIN entry rules, login-name comparison, reading the
// accounts back from the store, and the session key that names the unlocked account. Roles and
// their rights are the domain's (droits.ts).
import type { Magasin } from '../../domain/store/magasin';
import { TABLE_COMPTES } from '../../domain/store/schema';
import type { MagasinCles } from '../../platform/magasinCles';

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  /** Kept as text: records come back from the Wi-Fi server as they are, and an unknown role reads as lecteur. */
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
  actif: boolean;
  cree_le: string;
  /** Collaborators only: the owner signs in with a PIN and has no password. */
  mot_de_passe_hash_hex?: string;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
}

/**
 * Hashing and salts come from the platform's crypto module; taking them as arguments keeps the
 * 600,000-iteration hash out of the tests, which use a fast stand-in.
 */
export interface OutilsSecrets {
  hacher: (secret: string, selHex: string) => Promise<string>;
  genererSel: () => string | Promise<string>;
}

/** Clock and ids default to the store's own, so a test store keeps every write reproducible. */
export interface OutilsCreation extends OutilsSecrets {
  horloge?: () => Date;
  uuid?: () => string;
}

/** Six ASCII digits: a PIN is hashed as typed, so a look-alike digit would make a different PIN. */
export const estPin = (pin: string) => /^[0-9]{6}$/.test(pin);

/** What a PIN field keeps of what was typed or pasted: digits only, six at most. */
export const filtrerPin = (texte: string) => texte.replace(/[^0-9]/g, '').slice(0, 6);

export const estProprietaire = (compte: Pick<Compte, 'role'>) => compte.role === 'proprietaire';

/** Login names match whatever the case; the owner's keeps its capitals in the record. */
export const cleIdentifiant = (identifiant: string) => identifiant.trim().toLowerCase();

export function trouverParIdentifiant(
  comptes: readonly Compte[],
  identifiant: string,
): Compte | undefined {
  const cle = cleIdentifiant(identifiant);
  return comptes.find((c) => c.identifiant.toLowerCase() === cle);
}

/** The store may hold records written by another version or sent back by the server. */
export function estCompte(valeur: unknown): valeur is Compte {
  if (typeof valeur !== 'object' || valeur === null) return false;
  const c = valeur as Record<string, unknown>;
  return (
    typeof c.id === 'string' &&
    typeof c.identifiant === 'string' &&
    typeof c.sel_hex === 'string' &&
    typeof c.pin_hash_hex === 'string' &&
    typeof c.actif === 'boolean'
  );
}

/** Store order (by id), which is the order "first active account" refers to. */
export function comptesDepuis(valeurs: readonly unknown[]): Compte[] {
  return valeurs.filter(estCompte);
}

export async function lireComptes(magasin: Magasin): Promise<Compte[]> {
  return comptesDepuis(await magasin.base.getAll(TABLE_COMPTES));
}

/** Every row of the table, readable or not. */
export function lireLignesComptes(magasin: Magasin): Promise<unknown[]> {
  return magasin.base.getAll(TABLE_COMPTES);
}

/** Session store key holding the id of the account unlocked on the main device. */
export const CLE_SESSION_UID = 'talvik-session-uid';

export function lireSessionUid(session: MagasinCles): string | null {
  return session.lire(CLE_SESSION_UID);
}

/** Set-up and unlocking: from now on this account acts on the main device. */
export function ouvrirSession(session: MagasinCles, compte: Pick<Compte, 'id'>): void {
  session.ecrire(CLE_SESSION_UID, compte.id);
}

/** Locking: a reload must not find an unlocked account any more. */
export function fermerSession(session: MagasinCles): void {
  session.supprimer(CLE_SESSION_UID);
}
