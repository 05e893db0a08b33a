// The screen table's columns must agree with each other: the frame draws bars from the flags while the
// descriptive columns say the same thing in words, and a row edited on one side only would drift.
import { describe, expect, it } from 'vitest';
import { ECRANS, IDS_ECRANS } from './ecrans';

describe('ECRANS', () => {
  it.each(IDS_ECRANS.map((id) => [id, ECRANS[id]] as const))('%s: its row agrees with itself', (id, ligne) => {
    expect(ligne.ecran).toBe(id);
    expect(ligne.estSecondaire).toBe(ligne.role === 'secondaire');
    expect(ligne.barresRequises.includes('inferieure')).toBe(ligne.afficherBarreInferieure);
    expect(ligne.barresRequises.includes('contextuelle')).toBe(ligne.afficherBarreContextuelle);
    expect(ligne.barresRequises).toContain('superieure');
    // Only the root has no way home: every other screen offers the home button.
    expect(ligne.afficherBoutonAccueil).toBe(ligne.role !== 'racine');
    // The guard protects forms, and only the module workspace has them.
    expect(ligne.protectionSaisie).toBe(id === 'module');
  });

  it('names as exits of the root only screens that exist', () => {
    for (const sortie of ECRANS.accueil.destinationsSortie) expect(IDS_ECRANS).toContain(sortie);
  });
});
