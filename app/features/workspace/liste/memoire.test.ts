// The list context memory: per module, and not shared with the caller's objects.
import { describe, expect, it } from 'vitest';
import { creerMemoireListe, type ContexteListe } from './memoire';

const contexte: ContexteListe = {
  recherche: 'vidange',
  filtreStatut: 'Validé',
  triColonne: 'date_operation',
  triSens: 'asc',
  scrollY: 420,
};

describe('creerMemoireListe', () => {
  it('keeps one context per module, the last written one', () => {
    const memoire = creerMemoireListe();
    expect(memoire.lire('module5')).toBeUndefined();
    memoire.ecrire('module5', contexte);
    memoire.ecrire('module1', { ...contexte, recherche: 'frein' });
    memoire.ecrire('module5', { ...contexte, scrollY: 0 });
    expect(memoire.lire('module5')).toEqual({ ...contexte, scrollY: 0 });
    expect(memoire.lire('module1')?.recherche).toBe('frein');
  });

  it('is not changed through the objects written or read', () => {
    const memoire = creerMemoireListe();
    const ecrit = { ...contexte };
    memoire.ecrire('module5', ecrit);
    ecrit.recherche = 'autre';
    memoire.lire('module5')!.scrollY = 9;
    expect(memoire.lire('module5')).toEqual(contexte);
  });

  it('two memories are independent', () => {
    const a = creerMemoireListe();
    a.ecrire('module1', contexte);
    expect(creerMemoireListe().lire('module1')).toBeUndefined();
  });
});
