// Start sequence: step order, mode choice and failures turned into messages.
import { describe, expect, it } from 'vitest';
import { demarrerCoquille, type EtapeDemarrage } from './demarrage';

const etape = (nom: string, journal: string[], echec?: unknown): EtapeDemarrage => ({
  nom,
  executer: async () => {
    journal.push(nom);
    if (echec !== undefined) throw echec;
  },
});

describe('demarrerCoquille', () => {
  it.each([
    [true, 'principal'],
    [false, 'navigateur'],
  ] as const)('host present = %s → mode %s', async (present, mode) => {
    expect(await demarrerCoquille({ hotePresent: () => present, etapes: [] })).toEqual({ etape: 'prete', mode });
  });

  it('runs the steps in order before it is ready', async () => {
    const journal: string[] = [];
    const etat = await demarrerCoquille({
      hotePresent: () => false,
      etapes: [etape('base locale', journal), etape('préférences', journal)],
    });
    expect(journal).toEqual(['base locale', 'préférences']);
    expect(etat.etape).toBe('prete');
  });

  it.each([
    ['an Error', new Error('IndexedDB indisponible'), 'IndexedDB indisponible'],
    ['a bare value', 'quota dépassé', 'quota dépassé'],
  ])('stops at the first failing step (%s) and names it', async (_cas, echec, detail) => {
    const journal: string[] = [];
    const etat = await demarrerCoquille({
      hotePresent: () => true,
      etapes: [etape('base locale', journal, echec), etape('préférences', journal)],
    });
    expect(journal).toEqual(['base locale']);
    expect(etat).toEqual({
      etape: 'echec',
      message: `TALVIK Garolan Pro n'a pas pu démarrer (base locale) : ${detail}`,
    });
  });
});
