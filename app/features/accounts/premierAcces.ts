// A collaborator's first Wi-Fi login must replace the initial password and PIN given by the owner:
// the checks of the new pair, in the order the join screen reports them.
import { estPin } from './comptes';
import { LONGUEUR_MIN_MOT_DE_PASSE } from './collaborateurs';

export const MESSAGES_PREMIER_ACCES = {
  motDePasseCourt: 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
  confirmationMotDePasse: 'La confirmation du nouveau mot de passe ne correspond pas.',
  motDePasseInchange: 'Choisissez un mot de passe différent du mot de passe initial.',
  pinInvalide: 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
  confirmationPin: 'La confirmation du nouveau PIN ne correspond pas.',
  pinInchange: 'Choisissez un PIN personnel différent du PIN initial.',
} as const;

export interface SaisiePremierAcces {
  /** Absent for an account without a password: then there is nothing to compare it with. */
  motDePasseInitial?: string;
  pinInitial: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
}

export function validerPremierAcces(s: SaisiePremierAcces): string | null {
  const m = MESSAGES_PREMIER_ACCES;
  if (s.nouveauMotDePasse.length < LONGUEUR_MIN_MOT_DE_PASSE) return m.motDePasseCourt;
  if (s.confirmationMotDePasse !== s.nouveauMotDePasse) return m.confirmationMotDePasse;
  if (s.motDePasseInitial !== undefined && s.nouveauMotDePasse === s.motDePasseInitial) {
    return m.motDePasseInchange;
  }
  if (!estPin(s.nouveauPin)) return m.pinInvalide;
  if (s.confirmationPin !== s.nouveauPin) return m.confirmationPin;
  if (s.nouveauPin === s.pinInitial) return m.pinInchange;
  return null;
}
