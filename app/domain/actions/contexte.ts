// What the shell hands each feature's controller: the store, who acts and with which rights, the
// notice and busy flag every screen shares, and the feature's own slice of the shell's state. The
// common way to run one user action (right, busy flag, message, failure) lives here too.
import { MESSAGE_ACTION_REFUSEE, type Droits } from '../droits';
import type { Magasin } from '../store/magasin';
import { actionPermise, type DescriptionAction } from './action';

export interface Notice {
  readonly texte: string;
  readonly erreur: boolean;
}

/** The part of the shell's state every feature reads and may set. */
export interface EtatCommun {
  /** Login name of the account acting (journal entries carry it). */
  utilisateur: string;
  droits: Droits;
  modeCollaborateur: boolean;
  /** Message of the last action, shown in the screen's notice area. */
  notice: Notice | null;
  /** An operation is running: its buttons wait. */
  occupe: boolean;
}

export interface ContexteControleur<E> {
  etat(): Readonly<EtatCommun & E>;
  modifier(changement: Partial<EtatCommun & E>): void;
  /** Null until the start sequence opened the store. */
  magasin(): Magasin | null;
}

export const texteErreur = (raison: unknown): string => (raison instanceof Error ? raison.message : String(raison));

/**
 * Runs one user action with its buttons held; its message (if any) becomes the notice. The button is
 * hidden without the right; an action that still gets here is refused with a message.
 */
export async function executerAction<E>(
  ctx: ContexteControleur<E>,
  action: Pick<DescriptionAction, 'droit' | 'appareilPrincipalSeulement'>,
  travail: (magasin: Magasin) => Promise<string | null>,
): Promise<void> {
  const magasin = ctx.magasin();
  const etat = ctx.etat();
  if (!magasin || etat.occupe) return;
  if (!actionPermise(action, etat.droits, etat.modeCollaborateur)) {
    ctx.modifier({ notice: { texte: MESSAGE_ACTION_REFUSEE, erreur: true } } as Partial<EtatCommun & E>);
    return;
  }
  ctx.modifier({ occupe: true, notice: null } as Partial<EtatCommun & E>);
  try {
    const message = await travail(magasin);
    if (message !== null) ctx.modifier({ notice: { texte: message, erreur: false } } as Partial<EtatCommun & E>);
  } catch (raison) {
    ctx.modifier({ notice: { texte: texteErreur(raison), erreur: true } } as Partial<EtatCommun & E>);
  } finally {
    ctx.modifier({ occupe: false } as Partial<EtatCommun & E>);
  }
}
