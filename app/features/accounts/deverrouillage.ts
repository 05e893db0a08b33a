// The PIN screen that logs in on the main device and serves as its lock screen: the account field,
// the PIN progress line, and the check of a submitted name and PIN.
import { estPin, trouverParIdentifiant, type Compte, type OutilsSecrets } from './comptes';

export const TEXTES_DEVERROUILLAGE = {
  compte: 'Compte *',
  pin: 'Code PIN (6 chiffres) *',
  placeholderPin: '••••••',
  bouton: "Déverrouiller l'application",
  boutonVerification: 'Vérification...',
} as const;

export const MESSAGES_DEVERROUILLAGE = {
  identifiantVide: 'Sélectionnez ou saisissez votre identifiant.',
  pinIncomplet: 'Saisissez votre code PIN personnel à 6 chiffres.',
  introuvable: 'Identifiant introuvable sur cet appareil.',
  revoque: 'Ce compte a été révoqué par le Propriétaire.',
  pinIncorrect: 'Code PIN incorrect. Veuillez réessayer.',
  echec: 'Vérification impossible sur cet appareil. Réessayez.',
} as const;

export interface ChampCompte {
  /** A list when there is a choice to make, else a free text field. */
  forme: 'liste' | 'texte';
  options: readonly { valeur: string; libelle: string }[];
  valeurInitiale: string;
}

/**
 * Revoked accounts are left out of the list but can still be typed, so their owner learns why they
 * are refused. The initial value is the first active account, never the one unlocked before.
 */
export function champCompte(comptes: readonly Compte[]): ChampCompte {
  const actifs = comptes.filter((c) => c.actif);
  const premier = actifs[0] ?? comptes[0];
  return {
    forme: actifs.length > 1 ? 'liste' : 'texte',
    options:
      actifs.length > 1
        ? actifs.map((c) => ({ valeur: c.identifiant, libelle: `${c.nom_complet} (${c.identifiant})` }))
        : [],
    valeurInitiale: premier?.identifiant ?? '',
  };
}

/** The line under the six PIN dots. */
export function statutSaisiePin(nombreChiffres: number, enVerification: boolean): string {
  if (enVerification) return 'Vérification sécurisée…';
  if (nombreChiffres <= 0) return 'Saisissez vos 6 chiffres';
  if (nombreChiffres >= 6) return 'PIN complet — prêt à déverrouiller';
  return `${nombreChiffres} / 6 chiffres saisis`;
}

/** What the unlock screen learns of an attempt: accepted, and whether to empty the PIN field. */
export interface IssueDeverrouillage {
  accepte: boolean;
  viderPin: boolean;
}

export type ResultatDeverrouillage =
  | { ok: true; message: string; compte: Compte }
  /** `viderPin`: only a wrong PIN empties the field; the account name always stays. */
  | { ok: false; message: string; viderPin: boolean };

const refus = (message: string, viderPin = false): ResultatDeverrouillage => ({
  ok: false,
  message,
  viderPin,
});

/**
 * No attempt limit: the cost of the hash is the only brake. A revoked account is refused before
 * its PIN is hashed, so the answer does not depend on whether the PIN was right.
 */
export async function verifierDeverrouillage(
  comptes: readonly Compte[],
  identifiantSaisi: string,
  pin: string,
  outils: Pick<OutilsSecrets, 'hacher'>,
): Promise<ResultatDeverrouillage> {
  if (identifiantSaisi.trim() === '') return refus(MESSAGES_DEVERROUILLAGE.identifiantVide);
  if (!estPin(pin)) return refus(MESSAGES_DEVERROUILLAGE.pinIncomplet);
  const compte = trouverParIdentifiant(comptes, identifiantSaisi);
  if (compte === undefined) return refus(MESSAGES_DEVERROUILLAGE.introuvable);
  if (!compte.actif) return refus(MESSAGES_DEVERROUILLAGE.revoque);
  let empreinte: string;
  try {
    empreinte = await outils.hacher(pin, compte.sel_hex);
  } catch {
    return refus(MESSAGES_DEVERROUILLAGE.echec);
  }
  if (empreinte !== compte.pin_hash_hex) return refus(MESSAGES_DEVERROUILLAGE.pinIncorrect, true);
  return { ok: true, message: '', compte };
}
