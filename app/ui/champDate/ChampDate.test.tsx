// @vitest-environment happy-dom
// The date field as the user drives it: typing through the mask, messages on leaving, the form's
// message, the popup (opening month, day choice, today, system picker, closing) and the registry
// the shell's back request reads.
import { render } from 'preact';
import { useState } from 'preact/hooks';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ChampDate, type ProprietesChampDate } from './ChampDate';
import { fermerSelecteurDate, selecteurDateOuvert } from './selecteurOuvert';

// 15 March 2027, mid-morning: "today" of every test.
const horloge = () => new Date(2027, 2, 15, 10, 0);

let hote: HTMLElement;
let rapports: string[];

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

type Options = Partial<Pick<ProprietesChampDate, 'valeur' | 'obligatoire' | 'erreurFormulaire' | 'libelleCourt'>>;

function monter(options: Options = {}) {
  rapports = [];
  function Porteur() {
    const [valeur, setValeur] = useState(options.valeur ?? '');
    return (
      <ChampDate
        cle="date_entree"
        libelle="Date d'entrée au garage"
        libelleCourt={options.libelleCourt}
        valeur={valeur}
        obligatoire={options.obligatoire ?? true}
        erreurFormulaire={options.erreurFormulaire}
        horloge={horloge}
        surChangement={(v) => {
          rapports.push(v);
          setValeur(v);
        }}
      />
    );
  }
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<Porteur />, hote));
}

const entree = () => hote.querySelector<HTMLInputElement>('input[type="text"]')!;
const boutonCalendrier = () => hote.querySelector<HTMLButtonElement>('.talvik-date__bouton')!;
const erreur = () => hote.querySelector('.talvik-date__erreur')?.textContent ?? null;
const popup = () => hote.querySelector<HTMLElement>('[role="dialog"]');
const bouton = (texte: string) =>
  [...hote.querySelectorAll('button')].find((b) => b.textContent === texte || b.getAttribute('aria-label') === texte);

/** One keystroke at the caret (at the end unless the test moved it), as the engine reports it. */
function taper(texte: string) {
  const e = entree();
  e.focus();
  for (const caractere of texte) {
    const position = e.selectionStart ?? e.value.length;
    e.value = e.value.slice(0, position) + caractere + e.value.slice(e.selectionEnd ?? position);
    e.setSelectionRange(position + 1, position + 1);
    act(() => {
      e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: caractere }));
    });
  }
}

function coller(texte: string) {
  const e = entree();
  e.focus();
  e.value = texte;
  act(() => {
    e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  });
}

function quitter() {
  act(() => {
    entree().dispatchEvent(new FocusEvent('blur'));
  });
}

function ouvrir() {
  act(() => boutonCalendrier().click());
}

function cliquer(texte: string) {
  const b = bouton(texte);
  if (!b) throw new Error(`bouton absent : ${texte}`);
  act(() => b.click());
}

const listes = () => [...popup()!.querySelectorAll('select')].map((s) => s.value);

describe('ChampDate: entry', () => {
  it('shows the short label with its mark, and an entry made for dates', () => {
    monter({ libelleCourt: 'Date entrée' });
    const libelle = hote.querySelector('label')!;
    expect(libelle.textContent).toBe('Date entrée *');
    expect(libelle.getAttribute('title')).toBe("Date d'entrée au garage");
    expect(libelle.getAttribute('for')).toBe(entree().id);
    const e = entree();
    expect({
      maxLength: e.maxLength,
      inputMode: e.getAttribute('inputmode'),
      placeholder: e.placeholder,
      autocomplete: e.getAttribute('autocomplete'),
      name: e.name,
    }).toEqual({ maxLength: 10, inputMode: 'numeric', placeholder: 'JJ/MM/AAAA', autocomplete: 'off', name: 'date_entree' });
    expect(boutonCalendrier().title).toBe('Choisir dans le calendrier (sélection directe année / décennie)');
    expect(boutonCalendrier().getAttribute('aria-label')).toBe("Ouvrir le calendrier pour Date d'entrée au garage");
    expect(boutonCalendrier().querySelector('[data-icone="calendrier"]')).not.toBeNull();
  });

  it('uses the full label without a mark when there is no short one and the date is optional', () => {
    monter({ obligatoire: false });
    expect(hote.querySelector('label')!.textContent).toBe("Date d'entrée au garage");
  });

  it('masks every keystroke and reports each masked text', () => {
    monter();
    taper('20112026');
    expect(rapports).toEqual(['2', '20', '20/1', '20/11', '20/11/2', '20/11/20', '20/11/202', '20/11/2026']);
    expect(entree().value).toBe('20/11/2026');
    expect(erreur()).toBeNull();
  });

  it('removes a letter at once, even though the value it reports is unchanged', () => {
    monter({ valeur: '20/1' });
    taper('x');
    expect(entree().value).toBe('20/1');
  });

  it('turns a pasted ISO date into JJ/MM/AAAA', () => {
    monter();
    coller('2026-11-20');
    expect(entree().value).toBe('20/11/2026');
    expect(rapports).toEqual(['20/11/2026']);
  });

  it.each([
    ['32', 'Le jour doit être compris entre 01 et 31.'],
    ['1513', 'Le mois doit être compris entre 01 et 12.'],
    ['31022026', "La date 31/02/2026 n'existe pas dans le calendrier."],
    ['2011', null],
  ])('while typing %j shows %j', (touches, message) => {
    monter();
    taper(touches);
    expect(erreur()).toBe(message);
    expect(entree().getAttribute('aria-invalid')).toBe(message ? 'true' : null);
  });

  it.each<[string, boolean, string | null]>([
    ['', true, 'La date est obligatoire (format JJ/MM/AAAA).'],
    ['', false, null],
    ['20/11', false, 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).'],
    ['01/01/1899', false, "L'année doit être comprise entre 1900 et 2100."],
    ['01/01/1905', true, null],
  ])('leaving the entry with %j (required %s) shows %j', (valeur, obligatoire, message) => {
    monter({ valeur, obligatoire });
    quitter();
    expect(erreur()).toBe(message);
  });

  it('shows the form’s message only while the field has none of its own', () => {
    const duFormulaire = 'Le champ « Date entrée » est obligatoire.';
    monter({ valeur: '20/11', erreurFormulaire: duFormulaire });
    expect(erreur()).toBe(duFormulaire);
    expect(entree().getAttribute('aria-invalid')).toBe('true');
    quitter();
    expect(erreur()).toBe('Format attendu : JJ/MM/AAAA (ex. 20/11/2026).');
    taper('2026');
    expect(erreur()).toBe(duFormulaire);
  });

  it('selects the day, month or year under the caret on a double click', () => {
    monter({ valeur: '20/11/2026' });
    const e = entree();
    for (const [caret, attendu] of [
      [1, [0, 2]],
      [4, [3, 5]],
      [8, [6, 10]],
    ] as const) {
      e.setSelectionRange(caret, caret);
      act(() => {
        e.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
      });
      expect([e.selectionStart, e.selectionEnd]).toEqual(attendu);
    }
  });

  it('selects the segment on the second of two quick touches, not on the first', () => {
    monter({ valeur: '20/11/2026' });
    const e = entree();
    const toucher = () => {
      const evenement = new Event('touchend', { bubbles: true, cancelable: true });
      act(() => {
        e.dispatchEvent(evenement);
      });
      return evenement.defaultPrevented;
    };
    e.setSelectionRange(4, 4);
    expect(toucher()).toBe(false);
    expect([e.selectionStart, e.selectionEnd]).toEqual([4, 4]);
    expect(toucher()).toBe(true);
    expect([e.selectionStart, e.selectionEnd]).toEqual([3, 5]);
  });
});

describe('ChampDate: calendar', () => {
  it('opens on the value’s month: November 2026 with six empty cells and the 20th marked', () => {
    monter({ valeur: '20/11/2026' });
    ouvrir();
    expect(popup()!.getAttribute('aria-label')).toBe("Calendrier Date d'entrée au garage");
    expect(boutonCalendrier().getAttribute('aria-expanded')).toBe('true');
    expect(listes()).toEqual(['10', '2026']);
    const cellules = [...popup()!.querySelector('.talvik-calendrier__grille')!.children];
    expect(cellules.slice(0, 7).map((c) => c.textContent)).toEqual(['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di']);
    expect(cellules.slice(7, 13).every((c) => c.tagName === 'SPAN' && c.textContent === '')).toBe(true);
    expect(cellules[13]?.textContent).toBe('1');
    expect(cellules.filter((c) => c.tagName === 'BUTTON')).toHaveLength(30);
    expect([...popup()!.querySelectorAll('[aria-current="true"]')].map((b) => b.textContent)).toEqual(['20']);
    expect(popup()!.querySelector<HTMLInputElement>('input[type="date"]')!.value).toBe('2026-11-20');
  });

  it.each(['', '20/11', '31/02/2026'])('opens on today’s month when the value is %j', (valeur) => {
    monter({ valeur });
    ouvrir();
    expect(listes()).toEqual(['2', '2027']);
    expect(popup()!.querySelector('[aria-current]')).toBeNull();
    expect(popup()!.querySelector<HTMLInputElement>('input[type="date"]')!.value).toBe('');
  });

  it('moves by ten years within 1920–2050 and by the lists', () => {
    monter({ valeur: '20/11/2026' });
    ouvrir();
    cliquer('+10a');
    cliquer('+10a');
    expect(listes()).toEqual(['10', '2046']);
    cliquer('+10a');
    expect(listes()).toEqual(['10', '2050']);
    expect(bouton('+10a')!.disabled).toBe(true);
    const [mois, annee] = popup()!.querySelectorAll('select');
    act(() => {
      mois!.value = '1';
      mois!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    act(() => {
      annee!.value = '1924';
      annee!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    cliquer('-10a');
    expect(listes()).toEqual(['1', '1920']);
    expect(bouton('-10a')!.disabled).toBe(true);
    // February 1920: a leap year starting on a Sunday.
    expect(popup()!.querySelectorAll('.talvik-calendrier__vide')).toHaveLength(6);
    expect(popup()!.querySelectorAll('.talvik-calendrier__jour')).toHaveLength(29);
  });

  it('takes a chosen day of the shown month, clears the message and closes', () => {
    monter({ valeur: '20/11' });
    quitter();
    ouvrir();
    const [mois] = popup()!.querySelectorAll('select');
    act(() => {
      mois!.value = '0';
      mois!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    cliquer('5 janvier 2027');
    expect(rapports).toEqual(['05/01/2027']);
    expect(entree().value).toBe('05/01/2027');
    expect(erreur()).toBeNull();
    expect(popup()).toBeNull();
    expect(document.activeElement).toBe(boutonCalendrier());
  });

  it('sets today with “Aujourd’hui” and clears the message', () => {
    monter({ valeur: '32' });
    quitter();
    expect(erreur()).not.toBeNull();
    ouvrir();
    cliquer("Aujourd'hui");
    expect(rapports).toEqual(['15/03/2027']);
    expect(erreur()).toBeNull();
    expect(popup()).toBeNull();
  });

  it('opens the system picker, or clicks it where the engine has no showPicker, and takes its ISO date', () => {
    monter({ valeur: '20/11/2026' });
    ouvrir();
    const systeme = popup()!.querySelector<HTMLInputElement>('input[type="date"]')!;
    const showPicker = vi.fn();
    Object.defineProperty(systeme, 'showPicker', { value: showPicker, configurable: true });
    const clic = vi.spyOn(systeme, 'click');
    cliquer('Système');
    expect(showPicker).toHaveBeenCalledTimes(1);
    expect(clic).not.toHaveBeenCalled();
    Object.defineProperty(systeme, 'showPicker', {
      value: () => {
        throw new DOMException('geste requis', 'NotAllowedError');
      },
      configurable: true,
    });
    cliquer('Système');
    expect(clic).toHaveBeenCalledTimes(1);
    expect(bouton('Système')!.title).toBe('Sélecteur système');

    act(() => {
      systeme.value = '2024-02-29';
      systeme.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(rapports).toEqual(['29/02/2024']);
    expect(popup()).toBeNull();
  });

  it('closes on Escape, which goes no further, and lets Escape through once closed', () => {
    monter({ valeur: '20/11/2026' });
    const vuParLaPage = vi.fn();
    document.addEventListener('keydown', vuParLaPage);
    try {
      ouvrir();
      act(() => {
        popup()!.querySelector('button')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      });
      expect(popup()).toBeNull();
      expect(vuParLaPage).not.toHaveBeenCalled();
      act(() => {
        entree().dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      });
      expect(vuParLaPage).toHaveBeenCalledTimes(1);
    } finally {
      document.removeEventListener('keydown', vuParLaPage);
    }
  });

  it('closes on a press outside the field, not on one inside it, and with “Fermer” or the button', () => {
    monter({ valeur: '20/11/2026' });
    ouvrir();
    const presser = (cible: Element): void =>
      void act(() => {
        cible.dispatchEvent(new Event('pointerdown', { bubbles: true }));
      });
    presser(entree());
    presser(popup()!.querySelector('select')!);
    expect(popup()).not.toBeNull();
    presser(document.body);
    expect(popup()).toBeNull();

    ouvrir();
    cliquer('Fermer');
    expect(popup()).toBeNull();
    ouvrir();
    ouvrir();
    expect(popup()).toBeNull();
    expect(rapports).toEqual([]);
  });

  it('is known to the back request while open, and closes by it', () => {
    monter({ valeur: '20/11/2026' });
    expect(selecteurDateOuvert()).toBe(false);
    ouvrir();
    expect(selecteurDateOuvert()).toBe(true);
    act(() => fermerSelecteurDate());
    expect(popup()).toBeNull();
    expect(selecteurDateOuvert()).toBe(false);
    ouvrir();
    act(() => render(null, hote));
    expect(selecteurDateOuvert()).toBe(false);
  });
});
