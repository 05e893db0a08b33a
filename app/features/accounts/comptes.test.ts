// Rights and labels per role, PIN filtering, login-name matching, records read back from the store
// and the session key.
import { describe, expect, test } from 'vitest';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { CLE_SESSION_UID, comptesDepuis, estPin, fermerSession, filtrerPin, lireSessionUid, ouvrirSession, trouverParIdentifiant } from './comptes';
import { compteDeTest } from './testComptes';
import { droitsDuRole, libelleRole } from '../../domain/droits';

describe('droitsDuRole', () => {
  // écrire, supprimer, équipe, paramètres, audit
  test.each([
    ['proprietaire', [true, true, true, true, true]],
    ['gestionnaire', [true, true, false, false, true]],
    ['operateur', [true, false, false, false, false]],
    ['lecteur', [false, false, false, false, false]],
    ['administrateur', [false, false, false, false, false]],
    ['Proprietaire', [false, false, false, false, false]],
    ['', [false, false, false, false, false]],
  ])('%j', (role, [e, s, eq, p, a]) => {
    expect(droitsDuRole(role)).toEqual({
      peutEcrire: e,
      peutSupprimer: s,
      peutGererEquipe: eq,
      peutGererParametres: p,
      peutVoirAudit: a,
    });
  });
});

describe('libelleRole', () => {
  test.each([
    ['proprietaire', 'Propriétaire'],
    ['gestionnaire', 'Gestionnaire'],
    ['operateur', 'Opérateur'],
    ['lecteur', 'Lecteur'],
    ['inconnu', 'Lecteur'],
  ])('%s → %s', (role, libelle) => {
    expect(libelleRole(role)).toBe(libelle);
  });
});

describe('PIN', () => {
  test.each([
    ['123456', '123456'],
    ['12a34', '1234'],
    ['1234567', '123456'],
    [' 12 34 56 ', '123456'],
    ['12-34-56-78', '123456'],
    ['١٢٣٤٥٦', ''], // Arabic-Indic digits are not the digits the hash was made with
    ['abc', ''],
  ])('filtrerPin(%j) = %j', (saisi, garde) => {
    expect(filtrerPin(saisi)).toBe(garde);
  });

  test.each([
    ['123456', true],
    ['000000', true],
    ['12345', false],
    ['1234567', false],
    ['12345a', false],
    ['١٢٣٤٥٦', false],
    ['123456\n', false],
  ])('estPin(%j) = %s', (pin, attendu) => {
    expect(estPin(pin)).toBe(attendu);
  });
});

describe('identifiants', () => {
  const comptes = [compteDeTest({ identifiant: 'Kossi', role: 'proprietaire' }), compteDeTest({ identifiant: 'ama' })];

  test.each([
    ['Kossi', 'Kossi'],
    ['kossi', 'Kossi'],
    ['  KOSSI ', 'Kossi'],
    ['AMA', 'ama'],
    ['kos', undefined],
  ])('%j trouve %j', (saisi, attendu) => {
    expect(trouverParIdentifiant(comptes, saisi)?.identifiant).toBe(attendu);
  });

  test('les enregistrements illisibles sont écartés, l’ordre du magasin est gardé', () => {
    const b = compteDeTest({ identifiant: 'b' });
    const a = compteDeTest({ identifiant: 'a' });
    const lus = comptesDepuis([b, null, 'texte', { id: 'x', identifiant: 'sans-sel', actif: true }, { ...a, actif: 'oui' }, a]);
    expect(lus).toEqual([b, a]);
  });
});

describe('clé de session', () => {
  test('ouvrir écrit l’id du compte, fermer le retire', () => {
    const session = creerMagasinMemoire();
    ouvrirSession(session, { id: 'c-1' });
    expect(session.lire(CLE_SESSION_UID)).toBe('c-1');
    expect(lireSessionUid(session)).toBe('c-1');
    fermerSession(session);
    expect(lireSessionUid(session)).toBeNull();
  });
});
