// What the back request closes inside the workspace, innermost first.
import type { VueEspace } from '../../../domain/navigation';

export interface EtatRetourEspace {
  dialogueFormulaireOuvert: boolean;
  outilsOuverts: boolean;
  demandeSuppression: boolean;
  apercuOuvert: boolean;
  vue: VueEspace;
}

export type EtapeRetourEspace =
  | 'fermerDialogueFormulaire'
  | 'fermerOutils'
  | 'annulerSuppression'
  | 'fermerApercu'
  | 'quitterVue';

/** null: nothing of the workspace is open, the shell handles the request. */
export function etapeRetourEspace(etat: EtatRetourEspace): EtapeRetourEspace | null {
  if (etat.dialogueFormulaireOuvert) return 'fermerDialogueFormulaire';
  if (etat.outilsOuverts) return 'fermerOutils';
  if (etat.demandeSuppression) return 'annulerSuppression';
  if (etat.apercuOuvert) return 'fermerApercu';
  if (etat.vue !== 'liste') return 'quitterVue';
  return null;
}
