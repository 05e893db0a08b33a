// The join screen's checks in their order, and the login body: hashes only, new ones under a new salt.
import { expect, test } from 'vitest';
import { MESSAGES_REJOINDRE as M, SAISIE_VIDE, corpsConnexion, verifierCode, verifierDebut, verifierSuite, type SaisieConnexion } from './connexion';

test.each([
  ['12345', M.codeInvalide],
  ['12a456', M.codeInvalide],
  [' 482913 ', null],
])('code %j', (code, attendu) => {
  expect(verifierCode(code)).toBe(attendu);
});

const complete: SaisieConnexion = {
  identifiant: 'Ali',
  motDePasse: 'initial1',
  pin: '111111',
  nouveauMotDePasse: 'perso123',
  confirmationMotDePasse: 'perso123',
  nouveauPin: '222222',
  confirmationPin: '222222',
};
const premier = { aMotDePasse: true, premierAcces: true };

test.each([
  ['no identifier', { identifiant: ' ' }, M.identifiantVide],
  ['short PIN', { pin: '12345' }, M.pinInvalide],
])('before the salt: %s', (_n, changement, attendu) => {
  expect(verifierDebut({ ...complete, ...changement })).toBe(attendu);
});

test.each([
  ['complete first access', {}, premier, null],
  ['no password', { motDePasse: '' }, premier, M.motDePasseVide],
  ['no password, account without one', { motDePasse: '' }, { aMotDePasse: false, premierAcces: false }, null],
  ['new password of 5', { nouveauMotDePasse: 'abcde', confirmationMotDePasse: 'abcde' }, premier, M.nouveauMdpCourt],
  ['password confirmation differs', { confirmationMotDePasse: 'perso124' }, premier, M.confirmationMdp],
  ['new password equals the initial', { nouveauMotDePasse: 'initial1', confirmationMotDePasse: 'initial1' }, premier, M.mdpIdentique],
  ['new PIN of 5 digits', { nouveauPin: '22222', confirmationPin: '22222' }, premier, M.nouveauPinInvalide],
  ['PIN confirmation differs', { confirmationPin: '222223' }, premier, M.confirmationPin],
  ['new PIN equals the initial', { nouveauPin: '111111', confirmationPin: '111111' }, premier, M.pinIdentique],
  ['not first access: new fields ignored', { nouveauPin: '' }, { aMotDePasse: true, premierAcces: false }, null],
] as const)('after the salt: %s', (_n, changement, compte, attendu) => {
  expect(verifierSuite({ ...complete, ...changement }, compte)).toBe(attendu);
});

test('the login body carries hashes, never the secrets, and the new ones under the new salt', async () => {
  const outils = { hacher: async (s: string, sel: string) => `h(${s},${sel})`, genererSel: () => 'nouveau' };
  const compte = { sel: 'sel', aMotDePasse: true, premierAcces: true, codeRejoint: '482913' };
  const corps = await corpsConnexion({ ...complete, identifiant: ' Ali ' }, compte, 'Ordinateur Mac', outils);
  expect(corps).toEqual({
    identifiant: 'ali',
    pin_hash_hex: 'h(111111,sel)',
    mot_de_passe_hash_hex: 'h(initial1,sel)',
    code_invite: '482913',
    nouveau_sel_hex: 'nouveau',
    nouveau_pin_hash_hex: 'h(222222,nouveau)',
    nouveau_mdp_hash_hex: 'h(perso123,nouveau)',
    device_label: 'Ordinateur Mac',
  });
  const sansPremier = await corpsConnexion({ ...SAISIE_VIDE, identifiant: 'ali', pin: '111111' }, { ...compte, aMotDePasse: false, premierAcces: false, codeRejoint: '' }, 'x', outils);
  expect(sansPremier).toMatchObject({ mot_de_passe_hash_hex: '', nouveau_sel_hex: '', nouveau_pin_hash_hex: '', nouveau_mdp_hash_hex: '', code_invite: '' });
});
