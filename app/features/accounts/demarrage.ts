// Which view the main device opens on once the store is open: the owner set-up, the unlocked
// account named by the session key, or the unlock screen with the start reason.
import { RAISONS_VERROUILLAGE } from './verrou';
import { comptesDepuis, type Compte } from './comptes';

export type DecisionDemarrage =
  | { vue: 'assistant' }
  | { vue: 'application'; compte: Compte }
  | { vue: 'deverrouillage'; raison: string };

/** The unlock screen's reason when rows exist in `comptes` but none can unlock. */
export const RAISON_COMPTES_ILLISIBLES =
  "Les comptes enregistrés sur cet appareil sont illisibles : aucun ne peut déverrouiller l'application. Restaurez une sauvegarde ou contactez le support TALVIK.";

/**
 * The set-up shows only while the table holds no row at all: a row that cannot be read is still an
 * account (the set-up would refuse to create a second owner), so it leads to the unlock screen,
 * which says why nobody can unlock. A key naming a revoked or vanished account starts locked:
 * revoking someone must also end the session a reload would otherwise bring back.
 */
export function decisionDemarrage(lignes: readonly unknown[], uidSession: string | null): DecisionDemarrage {
  if (lignes.length === 0) return { vue: 'assistant' };
  const comptes = comptesDepuis(lignes);
  const compte = uidSession === null ? undefined : comptes.find((c) => c.id === uidSession);
  if (compte?.actif === true) return { vue: 'application', compte };
  const illisibles = comptes.length < lignes.length;
  const raison = illisibles && !comptes.some((c) => c.actif) ? RAISON_COMPTES_ILLISIBLES : RAISONS_VERROUILLAGE.demarrage;
  return { vue: 'deverrouillage', raison };
}
