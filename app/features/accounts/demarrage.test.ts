// The start decision of the main device: set-up, the account named by the session key, or locked.
import { describe, expect, test } from 'vitest';
import { decisionDemarrage } from './demarrage';
import { compteDeTest } from './testComptes';

describe('decisionDemarrage', () => {
  const proprio = compteDeTest({ identifiant: 'Kossi', role: 'proprietaire' });
  const revoque = compteDeTest({ identifiant: 'bruno', actif: false });
  const comptes = [proprio, revoque];
  const verrouille = {
    vue: 'deverrouillage',
    raison: 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
  };

  test.each([
    ['aucun compte', [], null, { vue: 'assistant' }],
    ['aucun compte, clé restée d’une autre installation', [], 'id-Kossi', { vue: 'assistant' }],
    ['clé d’un compte actif', comptes, 'id-Kossi', { vue: 'application', compte: proprio }],
    ['sans clé', comptes, null, verrouille],
    ['clé d’un compte inconnu', comptes, 'id-disparu', verrouille],
    ['clé d’un compte révoqué', comptes, 'id-bruno', verrouille],
    ['clé vide', comptes, '', verrouille],
  ])('%s', (_, liste, uid, attendu) => {
    expect(decisionDemarrage(liste, uid)).toEqual(attendu);
  });
});
