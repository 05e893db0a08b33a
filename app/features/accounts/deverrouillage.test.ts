// The unlock screen: its account field, the PIN progress line and every answer to a submitted name
// and PIN, on a small set of accounts whose PINs are known.
import { describe, expect, test, vi } from 'vitest';
import { champCompte, statutSaisiePin, verifierDeverrouillage } from './deverrouillage';
import { compteDeTest, hacherFactice } from './testComptes';

const proprio = compteDeTest({ identifiant: 'KossiM', nom_complet: 'Kossi Mbemba', role: 'proprietaire' }, '482913');
const ama = compteDeTest({ identifiant: 'ama', nom_complet: 'Ama Ilunga' }, '111111');
const bruno = compteDeTest({ identifiant: 'bruno', nom_complet: 'Bruno Okemba', actif: false }, '222222');
const COMPTES = [proprio, ama, bruno];

describe('verifierDeverrouillage', () => {
  test.each([
    ['', '482913', 'Sélectionnez ou saisissez votre identifiant.'],
    ['   ', '482913', 'Sélectionnez ou saisissez votre identifiant.'],
    ['', '', 'Sélectionnez ou saisissez votre identifiant.'],
    ['KossiM', '', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['KossiM', '48291', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['KossiM', '48291a', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['inconnu', '482913', 'Identifiant introuvable sur cet appareil.'],
    ['kossi', '482913', 'Identifiant introuvable sur cet appareil.'],
    ['bruno', '222222', 'Ce compte a été révoqué par le Propriétaire.'],
    [' BRUNO ', '000000', 'Ce compte a été révoqué par le Propriétaire.'],
  ])('%j / %j : refusé avant tout hachage', async (identifiant, pin, message) => {
    const hacher = vi.fn(hacherFactice);
    expect(await verifierDeverrouillage(COMPTES, identifiant, pin, { hacher })).toEqual({
      ok: false,
      message,
      viderPin: false,
    });
    expect(hacher).not.toHaveBeenCalled();
  });

  test.each([
    ['KossiM', '482914'],
    ['ama', '482913'], // another account's PIN
    ['AMA', '000000'],
  ])('%j / %j : PIN incorrect, le champ PIN est vidé', async (identifiant, pin) => {
    expect(await verifierDeverrouillage(COMPTES, identifiant, pin, { hacher: hacherFactice })).toEqual({
      ok: false,
      message: 'Code PIN incorrect. Veuillez réessayer.',
      viderPin: true,
    });
  });

  test.each([
    ['KossiM', '482913', proprio],
    [' kossim ', '482913', proprio],
    ['Ama', '111111', ama],
  ])('%j / %j : déverrouillé', async (identifiant, pin, compte) => {
    const hacher = vi.fn(hacherFactice);
    expect(await verifierDeverrouillage(COMPTES, identifiant, pin, { hacher })).toEqual({
      ok: true,
      message: '',
      compte,
    });
    expect(hacher).toHaveBeenCalledWith(pin, compte.sel_hex);
  });

  test('un collaborateur pas encore personnalisé déverrouille aussi l’appareil maître', async () => {
    const nouveau = compteDeTest({ identifiant: 'celine', premier_acces: true }, '333333');
    const r = await verifierDeverrouillage([nouveau], 'celine', '333333', { hacher: hacherFactice });
    expect(r.ok).toBe(true);
  });

  test('un hachage impossible devient un message et garde le PIN', async () => {
    const hacher = () => Promise.reject(new Error('crypto.subtle absent'));
    expect(await verifierDeverrouillage(COMPTES, 'KossiM', '482913', { hacher })).toEqual({
      ok: false,
      message: 'Vérification impossible sur cet appareil. Réessayez.',
      viderPin: false,
    });
  });
});

describe('champCompte', () => {
  test.each([
    ['le Propriétaire seul : un champ texte', [proprio], { forme: 'texte', options: [], valeurInitiale: 'KossiM' }],
    [
      'le Propriétaire et un collaborateur actif : une liste de deux',
      [proprio, ama],
      {
        forme: 'liste',
        options: [
          { valeur: 'KossiM', libelle: 'Kossi Mbemba (KossiM)' },
          { valeur: 'ama', libelle: 'Ama Ilunga (ama)' },
        ],
        valeurInitiale: 'KossiM',
      },
    ],
    [
      'un révoqué n’apparaît pas dans la liste',
      [proprio, bruno],
      { forme: 'texte', options: [], valeurInitiale: 'KossiM' },
    ],
    [
      'la valeur de départ est le premier compte actif',
      [bruno, ama, proprio],
      {
        forme: 'liste',
        options: [
          { valeur: 'ama', libelle: 'Ama Ilunga (ama)' },
          { valeur: 'KossiM', libelle: 'Kossi Mbemba (KossiM)' },
        ],
        valeurInitiale: 'ama',
      },
    ],
    ['aucun actif : le premier compte', [bruno], { forme: 'texte', options: [], valeurInitiale: 'bruno' }],
    ['aucun compte', [], { forme: 'texte', options: [], valeurInitiale: '' }],
  ])('%s', (_, comptes, attendu) => {
    expect(champCompte(comptes)).toEqual(attendu);
  });
});

describe('statutSaisiePin', () => {
  test.each([
    [0, false, 'Saisissez vos 6 chiffres'],
    [1, false, '1 / 6 chiffres saisis'],
    [5, false, '5 / 6 chiffres saisis'],
    [6, false, 'PIN complet — prêt à déverrouiller'],
    [6, true, 'Vérification sécurisée…'],
  ])('%i chiffres, vérification %s', (n, enCours, texte) => {
    expect(statutSaisiePin(n, enCours)).toBe(texte);
  });
});
