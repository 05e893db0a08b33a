// One user action as data: its label, its icon, the right it needs and whether it exists on a
// collaborator's device. Menus and buttons show it from here, and the controllers check the same
// object before they act, so a hidden button and a refused action can never disagree.
import type { Droit, Droits } from '../droits';
import type { NomIcone } from '../icones/nomsIcones';

export interface DescriptionAction {
  readonly id: string;
  readonly libelle: string;
  readonly icone?: NomIcone;
  /** Without this right the entry is hidden and the action refuses. */
  readonly droit?: Droit;
  /** Owner-device administration: never offered on a collaborator's device. */
  readonly appareilPrincipalSeulement?: boolean;
  /** Shown in the danger colour (locking, deleting). */
  readonly destructive?: boolean;
}

export function actionPermise(
  action: Pick<DescriptionAction, 'droit' | 'appareilPrincipalSeulement'>,
  droits: Droits,
  modeCollaborateur: boolean,
): boolean {
  if (action.appareilPrincipalSeulement === true && modeCollaborateur) return false;
  return action.droit === undefined || droits[action.droit];
}
