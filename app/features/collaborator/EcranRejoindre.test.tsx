// @vitest-environment happy-dom
// The join screen as a person types: the code field keeps digits only, the login form hands over
// what was typed (the identifier included when no invitation was redeemed).
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, test, vi } from 'vitest';
import { REJOINDRE_INITIAL, type SaisieConnexion } from './connexion';
import { EcranRejoindre } from './EcranRejoindre';

let hote: HTMLElement;
afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

function saisir(champ: HTMLInputElement, texte: string) {
  act(() => {
    champ.value = texte;
    champ.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

test('the invite parameter fills the code with its digits; typed letters are dropped', () => {
  hote = document.body.appendChild(document.createElement('div'));
  act(() =>
    render(
      <EcranRejoindre etat={REJOINDRE_INITIAL} detection={{ estSecondaire: true, inviteParam: '12a345b6', info: null }} surOnglet={vi.fn()} surCode={vi.fn()} surConnexion={vi.fn()} surIdentifiantModifie={vi.fn()} />,
      hote,
    ),
  );
  const code = hote.querySelector<HTMLInputElement>('[name="code"]') as HTMLInputElement;
  expect(code.value).toBe('123456');
  saisir(code, '9x8');
  expect(code.value).toBe('98');
});

test('after switching from the code tab, a direct login hands over the typed identifier and PIN', () => {
  hote = document.body.appendChild(document.createElement('div'));
  const surConnexion = vi.fn<(s: SaisieConnexion) => void>();
  const ecran = (onglet: 'code' | 'connexion') => (
    <EcranRejoindre etat={{ ...REJOINDRE_INITIAL, onglet, aMotDePasse: false }} detection={null} surOnglet={vi.fn()} surCode={vi.fn()} surConnexion={surConnexion} surIdentifiantModifie={vi.fn()} />
  );
  act(() => render(ecran('code'), hote));
  act(() => render(ecran('connexion'), hote));
  expect(hote.querySelector('[name="identifiant"]')?.getAttribute('maxlength')).toBeNull();
  saisir(hote.querySelector<HTMLInputElement>('[name="identifiant"]') as HTMLInputElement, 'moussa');
  saisir(hote.querySelector<HTMLInputElement>('[name="pin"]') as HTMLInputElement, '33a3333');
  act(() => void (hote.querySelector('form') as HTMLFormElement).dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })));
  expect(surConnexion).toHaveBeenCalledWith(expect.objectContaining({ identifiant: 'moussa', pin: '333333' }));
});
