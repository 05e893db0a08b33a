// The new password and PIN of a first Wi-Fi login: each rule alone, and the order when several fail.
import { describe, expect, test } from 'vitest';
import { validerPremierAcces, type SaisiePremierAcces } from './premierAcces';

const valide: SaisiePremierAcces = {
  motDePasseInitial: 'atelier1',
  pinInitial: '111111',
  nouveauMotDePasse: 'moteur42',
  confirmationMotDePasse: 'moteur42',
  nouveauPin: '905172',
  confirmationPin: '905172',
};

describe('validerPremierAcces', () => {
  test.each([
    ['nouveau mot de passe de 5 caractères', { nouveauMotDePasse: 'court', confirmationMotDePasse: 'court' }, 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.'],
    ['confirmation différente', { confirmationMotDePasse: 'moteur43' }, 'La confirmation du nouveau mot de passe ne correspond pas.'],
    ['mot de passe inchangé', { nouveauMotDePasse: 'atelier1', confirmationMotDePasse: 'atelier1' }, 'Choisissez un mot de passe différent du mot de passe initial.'],
    ['PIN de 5 chiffres', { nouveauPin: '90517', confirmationPin: '90517' }, 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.'],
    ['confirmation du PIN différente', { confirmationPin: '905173' }, 'La confirmation du nouveau PIN ne correspond pas.'],
    ['PIN inchangé', { nouveauPin: '111111', confirmationPin: '111111' }, 'Choisissez un PIN personnel différent du PIN initial.'],
    ['mot de passe court et PIN faux : le mot de passe d’abord', { nouveauMotDePasse: 'a', nouveauPin: 'x' }, 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.'],
    ['mot de passe inchangé et PIN inchangé : le mot de passe d’abord', { nouveauMotDePasse: 'atelier1', confirmationMotDePasse: 'atelier1', nouveauPin: '111111', confirmationPin: '111111' }, 'Choisissez un mot de passe différent du mot de passe initial.'],
    ['tout est juste', {}, null],
  ])('%s', (_, champs, attendu) => {
    expect(validerPremierAcces({ ...valide, ...champs })).toBe(attendu);
  });

  test('un compte sans mot de passe initial peut choisir n’importe quel mot de passe', () => {
    const { motDePasseInitial: _, ...sansMotDePasse } = valide;
    expect(validerPremierAcces({ ...sansMotDePasse, nouveauMotDePasse: 'atelier1', confirmationMotDePasse: 'atelier1' })).toBeNull();
  });
});
