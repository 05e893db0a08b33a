// @vitest-environment happy-dom
// The set-up screen as the owner drives it: both steps and their fields, the PIN that keeps only
// digits, the draft reported at each change, and what a submit does from either step.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { OPTIONS_PAYS, SAISIE_ASSISTANT_INITIALE, type SaisieAssistant } from './assistant';
import { EcranAssistant, type ProprietesEcranAssistant } from './EcranAssistant';

let hote: HTMLElement;

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

type Espions = ProprietesEcranAssistant & {
  surBrouillon: ReturnType<typeof vi.fn<(s: SaisieAssistant) => void>>;
  surTerminer: ReturnType<typeof vi.fn<(s: SaisieAssistant) => void>>;
};

function monter(changement: Partial<ProprietesEcranAssistant> = {}): Espions {
  const p = {
    saisieInitiale: { ...SAISIE_ASSISTANT_INITIALE },
    occupe: false,
    message: null,
    surBrouillon: vi.fn<(s: SaisieAssistant) => void>(),
    surTerminer: vi.fn<(s: SaisieAssistant) => void>(),
    ...changement,
  } as Espions;
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<EcranAssistant {...p} />, hote));
  return p;
}

function remonter(p: ProprietesEcranAssistant) {
  act(() => render(<EcranAssistant {...p} />, hote));
}

const champ = (nom: string) => hote.querySelector<HTMLInputElement & HTMLSelectElement>(`[name="${nom}"]`);
const libelles = () => [...hote.querySelectorAll('label > span')].map((s) => s.textContent);
const bouton = (texte: string) => [...hote.querySelectorAll('button')].find((b) => b.textContent === texte)!;
const erreur = () => hote.querySelector('[role="alert"]')?.textContent ?? null;

function saisir(nom: string, valeur: string) {
  const e = champ(nom)!;
  e.value = valeur;
  act(() => {
    e.dispatchEvent(new Event(e.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
  });
}

const cliquer = (texte: string): void => void act(() => bouton(texte).click());
const soumettre = () => cliquer('Créer le compte et démarrer');

describe('EcranAssistant — step 1', () => {
  it('shows the title, the three fields with their first values and the two buttons', () => {
    monter();
    expect(hote.querySelector('h1')?.textContent).toBe('TALVIK Garolan Pro');
    expect(hote.textContent).toContain("Initialisation de l'appareil maître");
    expect(libelles()).toEqual([
      'Identifiant du Propriétaire *',
      'Code PIN personnel (6 chiffres) *',
      'Pays et devise (CFA / RDC hors ligne) *',
    ]);
    expect(champ('identifiant')?.value).toBe('proprietaire');
    expect(champ('paysCode')?.value).toBe('CG');
    const options = [...champ('paysCode')!.querySelectorAll('option')];
    expect(options.map((o) => [o.value, o.textContent])).toEqual(OPTIONS_PAYS.map((o) => [o.code, o.libelle]));
    expect(options.find((o) => o.selected)?.textContent).toBe('République du Congo (+242 — FCFA)');
    expect([...hote.querySelectorAll('button')].map((b) => b.textContent)).toEqual([
      'Configurer ma structure',
      'Créer le compte et démarrer',
    ]);
    expect(erreur()).toBeNull();
  });

  it('masks the PIN for a numeric keypad and keeps only six digits, reporting each change', () => {
    const p = monter();
    const pin = champ('pin')!;
    expect(pin.type).toBe('password');
    expect(pin.getAttribute('inputmode')).toBe('numeric');
    expect(pin.maxLength).toBe(6);

    saisir('pin', '12');
    saisir('pin', '12a');
    expect(pin.value).toBe('12');
    saisir('pin', '1a2 3-45678');
    expect(pin.value).toBe('123456');
    expect(p.surBrouillon).toHaveBeenLastCalledWith({ ...SAISIE_ASSISTANT_INITIALE, pin: '123456' });

    saisir('identifiant', 'KossiM');
    saisir('paysCode', 'CD');
    expect(p.surBrouillon).toHaveBeenLastCalledWith({
      ...SAISIE_ASSISTANT_INITIALE,
      pin: '123456',
      identifiant: 'KossiM',
      paysCode: 'CD',
    });
  });
});

describe('EcranAssistant — step 2', () => {
  it('goes to step 2 and back, keeping every value, the PIN included', () => {
    const p = monter();
    saisir('pin', '482913');
    cliquer('Configurer ma structure');
    expect(p.surBrouillon).toHaveBeenLastCalledWith({ ...SAISIE_ASSISTANT_INITIALE, pin: '482913', etape: 2 });
    expect(libelles()).toEqual([
      'Nom de votre structure',
      'Ville de signature',
      'Nom complet du signataire',
      'Fonction du signataire',
    ]);
    expect(['nomOrganisme', 'villeSignature', 'signataireNom', 'signataireFonction'].map((n) => champ(n)?.value)).toEqual([
      '',
      'Brazzaville',
      '',
      'Le Directeur',
    ]);
    expect([...hote.querySelectorAll('button')].map((b) => b.textContent)).toEqual([
      'Précédent',
      'Créer le compte et démarrer',
    ]);

    saisir('nomOrganisme', 'Garage du Plateau');
    cliquer('Précédent');
    expect(champ('pin')?.value).toBe('482913');
    cliquer('Configurer ma structure');
    expect(champ('nomOrganisme')?.value).toBe('Garage du Plateau');
  });

  it('lays its fields two per line, 65 / 35 then 60 / 40', () => {
    monter({ saisieInitiale: { ...SAISIE_ASSISTANT_INITIALE, etape: 2 } });
    const rangees = [...hote.querySelectorAll('.talvik-acces-compte__rangee')].map((r) =>
      [...r.querySelectorAll('label')].map((l) => l.style.flex.split(' ')[0]),
    );
    expect(rangees).toEqual([
      ['65', '35'],
      ['60', '40'],
    ]);
  });

  it('resumes a draft left at step 2 with its texts', () => {
    monter({
      saisieInitiale: { ...SAISIE_ASSISTANT_INITIALE, etape: 2, nomOrganisme: 'Garage du Plateau', villeSignature: 'Pointe-Noire' },
    });
    expect(champ('nomOrganisme')?.value).toBe('Garage du Plateau');
    expect(champ('villeSignature')?.value).toBe('Pointe-Noire');
  });
});

describe('EcranAssistant — submit', () => {
  it.each([
    ['an empty identifiant', { identifiant: '   ', pin: '482913' }, "L'identifiant Propriétaire est obligatoire."],
    ['a short PIN', { pin: '4829' }, 'Le code PIN doit comporter exactement 6 chiffres.'],
  ])('refuses %s with its message, and the message goes when a field changes', (_cas, valeurs, message) => {
    const p = monter({ saisieInitiale: { ...SAISIE_ASSISTANT_INITIALE, ...valeurs } });
    soumettre();
    expect(erreur()).toBe(message);
    expect(p.surTerminer).not.toHaveBeenCalled();
    saisir('identifiant', 'KossiM');
    expect(erreur()).toBeNull();
  });

  it('hands over the whole input, PIN and step 2 texts included', () => {
    const p = monter();
    saisir('identifiant', 'KossiM');
    saisir('pin', '482913');
    cliquer('Configurer ma structure');
    saisir('signataireNom', 'Kossi Mbemba');
    soumettre();
    expect(p.surTerminer).toHaveBeenCalledOnce();
    expect(p.surTerminer).toHaveBeenCalledWith({
      ...SAISIE_ASSISTANT_INITIALE,
      etape: 2,
      identifiant: 'KossiM',
      pin: '482913',
      signataireNom: 'Kossi Mbemba',
    });
    expect(erreur()).toBeNull();
  });

  it('from step 1 too, without visiting step 2', () => {
    const p = monter();
    saisir('pin', '482913');
    soumettre();
    expect(p.surTerminer).toHaveBeenCalledWith({ ...SAISIE_ASSISTANT_INITIALE, pin: '482913' });
  });

  it('sends a resumed set-up whose PIN is missing back to step 1, where the PIN is typed', () => {
    const p = monter({ saisieInitiale: { ...SAISIE_ASSISTANT_INITIALE, etape: 2 } });
    soumettre();
    expect(p.surTerminer).not.toHaveBeenCalled();
    expect(champ('pin')).not.toBeNull();
    expect(erreur()).toBe('Le code PIN doit comporter exactement 6 chiffres.');
    expect(p.surBrouillon).toHaveBeenLastCalledWith({ ...SAISIE_ASSISTANT_INITIALE, etape: 1 });
  });

  it('shows the caller’s message, puts it away on typing, and blocks the buttons while busy', () => {
    const p = monter({ message: 'Impossible de créer le compte Propriétaire. Réessayez.' });
    expect(erreur()).toBe('Impossible de créer le compte Propriétaire. Réessayez.');
    saisir('pin', '4');
    expect(erreur()).toBeNull();

    remonter({ ...p, occupe: true });
    expect([...hote.querySelectorAll('button')].every((b) => b.disabled)).toBe(true);
    saisir('pin', '482913');
    soumettre();
    expect(p.surTerminer).not.toHaveBeenCalled();
  });
});
