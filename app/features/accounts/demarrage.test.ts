// The start decision of the main device: set-up, the account named by the session key, or locked.
import { describe, expect, test } from 'vitest';
import { RAISON_COMPTES_ILLISIBLES, decisionDemarrage } from './demarrage';
import { compteDeTest } from './testComptes';

describe('decisionDemarrage', () => {
  const proprio = compteDeTest({ identifiant: 'Kossi', role: 'proprietaire' });
  const revoque = compteDeTest({ identifiant: 'bruno', actif: false });
  const comptes = [proprio, revoque];
  const verrouille = {
    vue: 'deverrouillage',
    raison: 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
  };

  test.each<[string, readonly unknown[], string | null, unknown]>([
    ['aucun compte', [], null, { vue: 'assistant' }],
    ['aucun compte, clé restée d’une autre installation', [], 'id-Kossi', { vue: 'assistant' }],
    ['clé d’un compte actif', comptes, 'id-Kossi', { vue: 'application', compte: proprio }],
    ['sans clé', comptes, null, verrouille],
    ['clé d’un compte inconnu', comptes, 'id-disparu', verrouille],
    ['clé d’un compte révoqué', comptes, 'id-bruno', verrouille],
    ['clé vide', comptes, '', verrouille],
    // A row that cannot be read still exists: never the set-up, whose submit would refuse.
    ['seule ligne illisible', [{ id: 'x', identifiant: 'Kossi' }], null, { vue: 'deverrouillage', raison: RAISON_COMPTES_ILLISIBLES }],
    ['ligne illisible, clé sur elle', [{ id: 'x' }], 'x', { vue: 'deverrouillage', raison: RAISON_COMPTES_ILLISIBLES }],
    ['ligne illisible à côté d’un compte actif', [{ id: 'x' }, proprio], null, verrouille],
    ['ligne illisible à côté d’un compte actif ouvert', [{ id: 'x' }, proprio], 'id-Kossi', { vue: 'application', compte: proprio }],
  ])('%s', (_, liste, uid, attendu) => {
    expect(decisionDemarrage(liste, uid)).toEqual(attendu);
  });
});
