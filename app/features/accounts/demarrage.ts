// Which view the main device opens on once the store is open: the owner set-up, the unlocked
// account named by the session key, or the unlock screen with the start reason.
import { RAISONS_VERROUILLAGE } from './verrou';
import type { Compte } from './comptes';

export type DecisionDemarrage =
  | { vue: 'assistant' }
  | { vue: 'application'; compte: Compte }
  | { vue: 'deverrouillage'; raison: string };

/**
 * A key naming a revoked or vanished account starts locked: revoking someone must also end the
 * session a reload would otherwise bring back.
 */
export function decisionDemarrage(comptes: readonly Compte[], uidSession: string | null): DecisionDemarrage {
  if (comptes.length === 0) return { vue: 'assistant' };
  const compte = uidSession === null ? undefined : comptes.find((c) => c.id === uidSession);
  if (compte?.actif === true) return { vue: 'application', compte };
  return { vue: 'deverrouillage', raison: RAISONS_VERROUILLAGE.demarrage };
}
