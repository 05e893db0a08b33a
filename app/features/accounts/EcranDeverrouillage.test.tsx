// @vitest-environment happy-dom
// The unlock screen as a user drives it: the account field for one or several accounts, the PIN
// with its dots and status, the checking state while the caller hashes, and its messages.
import type { IssueDeverrouillage } from './deverrouillage';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EcranDeverrouillage, type ProprietesEcranDeverrouillage } from './EcranDeverrouillage';
import { compteDeTest } from './testComptes';

const proprio = compteDeTest({ identifiant: 'KossiM', nom_complet: 'Kossi Mbemba', role: 'proprietaire' });
const ama = compteDeTest({ identifiant: 'ama', nom_complet: 'Ama Ilunga' });
const bruno = compteDeTest({ identifiant: 'bruno', nom_complet: 'Bruno Okemba', actif: false });

let hote: HTMLElement;

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

type Deverrouiller = ProprietesEcranDeverrouillage['surDeverrouiller'];

function monter(changement: Partial<ProprietesEcranDeverrouillage> = {}) {
  const p = {
    comptes: [proprio],
    raison: '',
    occupe: false,
    message: null,
    surDeverrouiller: vi.fn<Deverrouiller>(async () => ({ accepte: false, viderPin: false })),
    ...changement,
  };
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<EcranDeverrouillage {...p} />, hote));
  return p;
}

function remonter(p: ProprietesEcranDeverrouillage) {
  act(() => render(<EcranDeverrouillage {...p} />, hote));
}

const compte = () => hote.querySelector<HTMLInputElement & HTMLSelectElement>('[name="identifiant"]')!;
const pin = () => hote.querySelector<HTMLInputElement>('[name="pin"]')!;
const bouton = () => hote.querySelector<HTMLButtonElement>('button[type="submit"]')!;
const statut = () => hote.querySelector('[aria-live]')?.textContent;
const pointsPleins = () => hote.querySelectorAll('.talvik-acces-compte__point--plein').length;
const alerte = () => hote.querySelector('[role="alert"]')?.textContent ?? null;

function saisir(element: HTMLInputElement | HTMLSelectElement, valeur: string) {
  element.value = valeur;
  act(() => {
    element.dispatchEvent(new Event(element.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
  });
}

async function soumettre() {
  await act(async () => {
    hote.querySelector('form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    // Lets an answer that is already there reach the screen.
    await new Promise((r) => setTimeout(r, 0));
  });
}

/** A caller whose answer the test gives when it wants. */
function appelEnAttente() {
  let repondre: (issue: IssueDeverrouillage) => void = () => {};
  const surDeverrouiller = vi.fn<Deverrouiller>(
    () =>
      new Promise<IssueDeverrouillage>((r) => {
        repondre = r;
      }),
  );
  return {
    surDeverrouiller,
    repondre: async (accepte: boolean, viderPin = !accepte) => act(async () => repondre({ accepte, viderPin })),
  };
}

describe('EcranDeverrouillage — header and account field', () => {
  it('shows both logos, the name, and the default line when no reason is given', () => {
    monter();
    expect(hote.querySelectorAll('header img')).toHaveLength(2);
    expect(hote.querySelector('h1')?.textContent).toBe('TALVIK Garolan Pro');
    expect(hote.textContent).toContain('Session verrouillée — Déverrouillage local par PIN');
  });

  it('shows the reason the caller gives', () => {
    monter({ raison: "Verrouillage automatique après 15 minutes d'inactivité." });
    expect(hote.textContent).toContain("Verrouillage automatique après 15 minutes d'inactivité.");
    expect(hote.textContent).not.toContain('Session verrouillée — Déverrouillage local par PIN');
  });

  it('is a text field holding the only active account when there is no choice to make', () => {
    monter({ comptes: [proprio, bruno] });
    expect(compte().tagName).toBe('INPUT');
    expect(compte().value).toBe('KossiM');
    expect(hote.querySelector('label > span')?.textContent).toBe('Compte *');
  });

  it('lists the active accounts only, by full name and identifiant, the first one chosen', async () => {
    const p = monter({ comptes: [proprio, bruno, ama] });
    expect(compte().tagName).toBe('SELECT');
    expect([...compte().querySelectorAll('option')].map((o) => [o.value, o.textContent])).toEqual([
      ['KossiM', 'Kossi Mbemba (KossiM)'],
      ['ama', 'Ama Ilunga (ama)'],
    ]);
    expect(compte().value).toBe('KossiM');
    saisir(compte(), 'ama');
    saisir(pin(), '111111');
    await soumettre();
    expect(p.surDeverrouiller).toHaveBeenCalledWith('ama', '111111');
  });

  it('takes the first account when the accounts arrive after the screen', () => {
    const p = monter({ comptes: [] });
    expect(compte().value).toBe('');
    remonter({ ...p, comptes: [proprio, ama] });
    expect(compte().value).toBe('KossiM');
  });
});

describe('EcranDeverrouillage — PIN', () => {
  it('is masked, for a numeric keypad, six at most, with the placeholder', () => {
    monter();
    expect(pin().type).toBe('password');
    expect(pin().getAttribute('inputmode')).toBe('numeric');
    expect(pin().maxLength).toBe(6);
    expect(pin().placeholder).toBe('••••••');
  });

  it('drops non-digits and fills one dot per digit, with the status under them', () => {
    monter();
    expect(hote.querySelectorAll('.talvik-acces-compte__point')).toHaveLength(6);
    expect([pointsPleins(), statut()]).toEqual([0, 'Saisissez vos 6 chiffres']);
    saisir(pin(), '4');
    saisir(pin(), '4x');
    expect(pin().value).toBe('4');
    saisir(pin(), '4a82 9');
    expect([pin().value, pointsPleins(), statut()]).toEqual(['4829', 4, '4 / 6 chiffres saisis']);
    saisir(pin(), '48291377');
    expect([pin().value, pointsPleins(), statut()]).toEqual(['482913', 6, 'PIN complet — prêt à déverrouiller']);
  });
});

describe('EcranDeverrouillage — checking', () => {
  it('hands over the typed name and PIN, and shows the checking state until the answer', async () => {
    const { surDeverrouiller, repondre } = appelEnAttente();
    monter({ surDeverrouiller });
    expect(bouton().textContent).toBe("Déverrouiller l'application");
    saisir(compte(), ' kossim ');
    saisir(pin(), '482913');
    await soumettre();

    expect(surDeverrouiller).toHaveBeenCalledWith(' kossim ', '482913');
    expect(bouton().textContent).toBe('Vérification...');
    expect(bouton().disabled).toBe(true);
    expect(statut()).toBe('Vérification sécurisée…');
    // A second submit while the first is hashing starts nothing.
    await soumettre();
    expect(surDeverrouiller).toHaveBeenCalledOnce();

    await repondre(false);
    expect(bouton().textContent).toBe("Déverrouiller l'application");
    expect(bouton().disabled).toBe(false);
    expect(pin().value).toBe('');
    expect(pointsPleins()).toBe(0);
    expect(compte().value).toBe(' kossim ');
  });

  it('keeps the PIN when the caller accepts', async () => {
    const { surDeverrouiller, repondre } = appelEnAttente();
    monter({ surDeverrouiller });
    saisir(pin(), '482913');
    await soumettre();
    await repondre(true);
    expect(pin().value).toBe('482913');
  });

  it('treats a failed call as a refusal, keeping the PIN for the next try', async () => {
    monter({ surDeverrouiller: vi.fn<Deverrouiller>(async () => Promise.reject(new Error('panne'))) });
    saisir(pin(), '482913');
    await soumettre();
    expect(bouton().disabled).toBe(false);
    expect(pin().value).toBe('482913');
  });

  it('empties the PIN after a wrong PIN only, never after another refusal', async () => {
    const { surDeverrouiller, repondre } = appelEnAttente();
    monter({ surDeverrouiller });
    saisir(pin(), '482913');
    await soumettre();
    await repondre(false, false); // e.g. "Identifiant introuvable sur cet appareil."
    expect(pin().value).toBe('482913');
    await soumettre();
    await repondre(false, true); // "Code PIN incorrect. Veuillez réessayer."
    expect(pin().value).toBe('');
  });

  it('blocks the button while the caller is busy', () => {
    monter({ occupe: true });
    expect(bouton().disabled).toBe(true);
  });
});

describe('EcranDeverrouillage — messages', () => {
  it.each([
    ['the PIN', pin],
    ['the account', compte],
  ])('shows the caller’s message in an alert line, which goes when %s changes', (_cas, champ) => {
    monter({ message: 'Code PIN incorrect. Veuillez réessayer.' });
    expect(alerte()).toBe('Code PIN incorrect. Veuillez réessayer.');
    saisir(champ(), '4');
    expect(alerte()).toBeNull();
  });

  it('shows the same message again after the next wrong attempt', async () => {
    const { surDeverrouiller, repondre } = appelEnAttente();
    const p = monter({ surDeverrouiller, message: 'Code PIN incorrect. Veuillez réessayer.' });
    saisir(pin(), '000000');
    expect(alerte()).toBeNull();
    await soumettre();
    expect(alerte()).toBeNull();
    await repondre(false);
    remonter({ ...p, message: 'Code PIN incorrect. Veuillez réessayer.' });
    expect(alerte()).toBe('Code PIN incorrect. Veuillez réessayer.');
  });

  it('shows a new message from the caller after typing', () => {
    const p = monter({ message: 'Identifiant introuvable sur cet appareil.' });
    saisir(compte(), 'bruno');
    remonter({ ...p, message: 'Ce compte a été révoqué par le Propriétaire.' });
    expect(alerte()).toBe('Ce compte a été révoqué par le Propriétaire.');
  });
});
