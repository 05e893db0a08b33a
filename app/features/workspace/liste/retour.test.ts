// Back request inside the workspace: the innermost open thing closes first.
import { describe, expect, it } from 'vitest';
import { etapeRetourEspace, type EtatRetourEspace } from './retour';

const ferme: EtatRetourEspace = {
  dialogueFormulaireOuvert: false,
  outilsOuverts: false,
  demandeSuppression: false,
  apercuOuvert: false,
  vue: 'liste',
};

describe('etapeRetourEspace', () => {
  it.each<[string, Partial<EtatRetourEspace>, ReturnType<typeof etapeRetourEspace>]>([
    ['nothing open on the list: the shell handles it', {}, null],
    [
      'everything open: the unsaved-changes dialog first',
      { dialogueFormulaireOuvert: true, outilsOuverts: true, demandeSuppression: true, apercuOuvert: true, vue: 'formulaire' },
      'fermerDialogueFormulaire',
    ],
    ['tools before the delete request', { outilsOuverts: true, demandeSuppression: true, apercuOuvert: true }, 'fermerOutils'],
    ['tools only', { outilsOuverts: true }, 'fermerOutils'],
    ['delete request before the preview', { demandeSuppression: true, apercuOuvert: true, vue: 'fiche' }, 'annulerSuppression'],
    ['preview before leaving the record view', { apercuOuvert: true, vue: 'fiche' }, 'fermerApercu'],
    ['record view', { vue: 'fiche' }, 'quitterVue'],
    ['form', { vue: 'formulaire' }, 'quitterVue'],
  ])('%s', (_nom, ouvert, attendu) => {
    expect(etapeRetourEspace({ ...ferme, ...ouvert })).toBe(attendu);
  });
});
