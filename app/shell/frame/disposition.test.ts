// @vitest-environment happy-dom
// Layout thresholds, keyboard detection, the title fitting sequence, and the glue on a real
// (happy-dom) window: root classes, the delayed check after focus leaves, stopping.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  ajusterTitre,
  ajusterTitreElement,
  clavierOuvert,
  dispositionDe,
  estDispositionTelephone,
  estSaisieTexte,
  etapesTitre,
  observerDisposition,
  type Disposition,
  type ElementSaisie,
  type EtatDisposition,
  type EtatTitre,
} from './disposition';

describe('layout', () => {
  it.each<[number, number, boolean, boolean]>([
    [360, 800, false, true],
    [639, 1000, false, true],
    [640, 1000, false, false],
    [920, 500, true, true],
    [921, 500, true, false],
    [920, 501, true, false],
    [920, 500, false, false],
    [844, 390, true, true],
  ])('%i × %i, coarse pointer %s → phone %s', (largeur, hauteur, pointeurGrossier, attendu) => {
    expect(estDispositionTelephone({ largeur, hauteur, pointeurGrossier })).toBe(attendu);
  });

  it.each<[number, Disposition]>([
    [360, 'telephone'],
    [639, 'telephone'],
    [639.5, 'telephone'],
    [640, 'tablette'],
    [1023, 'tablette'],
    [1024, 'large'],
    [1366, 'large'],
  ])('width %d → %s', (largeur, attendu) => {
    expect(dispositionDe(largeur)).toBe(attendu);
  });
});

describe('keyboard', () => {
  it.each<[string, number, number, number, boolean, boolean]>([
    ['full viewport, nothing focused', 390, 844, 844, false, false],
    ['viewport just under 78 %', 390, 658, 844, false, true],
    ['viewport just over 78 %', 390, 659, 844, false, false],
    ['exactly 78 % is not under it', 390, 780, 1000, false, false],
    ['a focused entry alone', 390, 844, 844, true, true],
    ['639 wide still counts', 639, 300, 844, false, true],
    ['never from 640 wide, whatever the signs', 640, 300, 844, true, false],
  ])('%s', (_cas, largeur, hauteurVisible, hauteurFenetre, saisieActive, attendu) => {
    expect(clavierOuvert({ largeur, hauteurVisible, hauteurFenetre, saisieActive })).toBe(attendu);
  });

  it.each<[ElementSaisie | null, boolean]>([
    [{ tagName: 'INPUT', type: 'text' }, true],
    [{ tagName: 'input' }, true],
    [{ tagName: 'INPUT', type: 'email' }, true],
    [{ tagName: 'INPUT', type: 'number' }, true],
    [{ tagName: 'INPUT', type: 'password' }, true],
    [{ tagName: 'INPUT', type: 'search' }, true],
    [{ tagName: 'INPUT', type: 'tel' }, true],
    [{ tagName: 'TEXTAREA' }, true],
    [{ tagName: 'SELECT' }, true],
    [{ tagName: 'INPUT', type: 'checkbox' }, false],
    [{ tagName: 'INPUT', type: 'Radio' }, false],
    [{ tagName: 'INPUT', type: 'range' }, false],
    [{ tagName: 'INPUT', type: 'file' }, false],
    [{ tagName: 'INPUT', type: 'button' }, false],
    [{ tagName: 'INPUT', type: 'submit' }, false],
    [{ tagName: 'INPUT', type: 'text', readOnly: true }, false],
    [{ tagName: 'BUTTON', type: 'button' }, false],
    [{ tagName: 'DIV' }, false],
    [null, false],
  ])('%o is a text entry: %s', (element, attendu) => {
    expect(estSaisieTexte(element)).toBe(attendu);
  });
});

describe('header title fitting', () => {
  const TAILLES_PHASE_1 = [16.5, 16.1, 15.7, 15.3, 14.9, 14.5, 14.1, 13.7, 13.3, 12.9, 12.5, 12.1, 11.7, 11.3, 11.2];
  const ESPACEMENTS = [-0.005, -0.01, -0.015, -0.02, -0.025, -0.03, -0.035, -0.04];
  const SEQUENCE_COMPLETE: EtatTitre[] = [
    ...TAILLES_PHASE_1.map((taillePx) => ({ taillePx, espacementEm: 0 })),
    ...ESPACEMENTS.map((espacementEm) => ({ taillePx: 11.2, espacementEm })),
    ...[10.9, 10.6, 10.3, 10].map((taillePx) => ({ taillePx, espacementEm: -0.04 })),
  ];

  /** Runs the fitting with `tient` and keeps every state it was asked about. */
  function essayer(tient: (etat: EtatTitre) => boolean, espacementDepartEm?: number) {
    const essais: EtatTitre[] = [];
    const resultat = ajusterTitre((taillePx, espacementEm) => {
      essais.push({ taillePx, espacementEm });
      return tient({ taillePx, espacementEm });
    }, espacementDepartEm);
    return { resultat, essais };
  }

  it('walks size, then spacing, then size, landing exactly on each bound', () => {
    expect([...etapesTitre()]).toEqual(SEQUENCE_COMPLETE);
  });

  it.each<[string, (e: EtatTitre) => boolean, EtatTitre, number]>([
    ['fits at once', () => true, { taillePx: 16.5, espacementEm: 0 }, 1],
    ['fits during the size phase', (e) => e.taillePx <= 13, { taillePx: 12.9, espacementEm: 0 }, 10],
    ['fits during the spacing phase', (e) => e.espacementEm <= -0.02, { taillePx: 11.2, espacementEm: -0.02 }, 19],
    ['fits during the last size phase', (e) => e.taillePx <= 10.5, { taillePx: 10.3, espacementEm: -0.04 }, 26],
    ['never fits: the smallest state', () => false, { taillePx: 10, espacementEm: -0.04 }, 27],
  ])('%s', (_cas, tient, attendu, nombreEssais) => {
    const { resultat, essais } = essayer(tient);
    expect(resultat).toEqual(attendu);
    expect(essais).toEqual(SEQUENCE_COMPLETE.slice(0, nombreEssais));
  });

  it('stops after 60 steps when a wide starting spacing makes the way longer', () => {
    const { resultat, essais } = essayer(() => false, 0.2);
    expect(essais).toHaveLength(61);
    expect(resultat).toEqual({ taillePx: 11.2, espacementEm: -0.03 });
    expect(essais[15]).toEqual({ taillePx: 11.2, espacementEm: 0.195 });
  });
});

describe('glue with the window', () => {
  const racine = () => document.documentElement.classList;
  let pointeurGrossier = false;
  let arreter: (() => void) | undefined;

  function taille(largeur: number, hauteur: number) {
    Object.defineProperty(window, 'innerWidth', { value: largeur, configurable: true });
    Object.defineProperty(window, 'innerHeight', { value: hauteur, configurable: true });
    window.dispatchEvent(new Event('resize'));
  }

  function observer() {
    const etats: EtatDisposition[] = [];
    arreter = observerDisposition(window, (etat) => etats.push(etat));
    return etats;
  }

  function champ(type: string) {
    const element = document.createElement('input');
    element.type = type;
    document.body.append(element);
    return element;
  }

  beforeEach(() => {
    vi.useFakeTimers();
    pointeurGrossier = false;
    vi.spyOn(window, 'matchMedia').mockImplementation(
      (requete) => ({ matches: requete === '(pointer: coarse)' && pointeurGrossier }) as MediaQueryList,
    );
    Object.defineProperty(window, 'innerWidth', { value: 1366, configurable: true });
    Object.defineProperty(window, 'innerHeight', { value: 900, configurable: true });
  });

  afterEach(() => {
    arreter?.();
    arreter = undefined;
    document.body.replaceChildren();
    Reflect.deleteProperty(window, 'visualViewport');
    vi.restoreAllMocks();
    vi.useRealTimers();
  });

  it('reports at once, then only on change, and keeps the phone class in step', () => {
    const etats = observer();
    expect(etats.map((e) => e.disposition)).toEqual(['large']);
    expect(racine().contains('talvik-apk-phone')).toBe(false);

    taille(1200, 800);
    taille(800, 1000);
    taille(390, 844);
    expect(etats.map((e) => e.disposition)).toEqual(['large', 'tablette', 'telephone']);
    expect(etats.at(-1)).toMatchObject({ largeur: 390, hauteur: 844, telephone: true });
    expect(racine().contains('talvik-apk-phone')).toBe(true);

    pointeurGrossier = true;
    taille(844, 390);
    expect(etats).toHaveLength(3);
    expect(racine().contains('talvik-apk-phone')).toBe(true);
  });

  it('marks the keyboard while a text entry has focus, and unmarks it 40 ms after focus leaves', () => {
    taille(390, 844);
    const etats = observer();
    const nom = champ('text');
    const telephone = champ('tel');
    const caseACocher = champ('checkbox');

    nom.focus();
    expect(racine().contains('talvik-kb-open')).toBe(true);

    // Moving to the next field: the bottom bar must not flash back in between.
    nom.blur();
    vi.advanceTimersByTime(20);
    telephone.focus();
    vi.advanceTimersByTime(40);
    expect(racine().contains('talvik-kb-open')).toBe(true);

    telephone.blur();
    vi.advanceTimersByTime(39);
    expect(racine().contains('talvik-kb-open')).toBe(true);
    vi.advanceTimersByTime(1);
    expect(racine().contains('talvik-kb-open')).toBe(false);

    caseACocher.focus();
    expect(racine().contains('talvik-kb-open')).toBe(false);
    expect(etats.map((e) => e.clavierOuvert)).toEqual([false, true, false]);
  });

  it('follows the visual viewport when the keyboard shrinks it', () => {
    const vue = Object.assign(new EventTarget(), { height: 844 });
    Object.defineProperty(window, 'visualViewport', { value: vue, configurable: true });
    taille(390, 844);
    observer();

    vue.height = 500;
    vue.dispatchEvent(new Event('resize'));
    expect(racine().contains('talvik-kb-open')).toBe(true);
    vue.height = 844;
    vue.dispatchEvent(new Event('resize'));
    expect(racine().contains('talvik-kb-open')).toBe(false);
  });

  it('ignores focus on wide windows, and stops listening and clears its classes when stopped', () => {
    const etats = observer();
    champ('text').focus();
    expect(racine().contains('talvik-kb-open')).toBe(false);

    taille(390, 844);
    expect(racine().contains('talvik-apk-phone')).toBe(true);
    expect(racine().contains('talvik-kb-open')).toBe(true);
    arreter?.();
    expect(racine().contains('talvik-apk-phone')).toBe(false);
    expect(racine().contains('talvik-kb-open')).toBe(false);
    taille(1366, 900);
    expect(etats).toHaveLength(2);
  });

  it('fits a title element in phone layout and hands it back to the style sheet elsewhere', () => {
    const titre = document.createElement('span');
    // A crude text width: 18 characters whose advance follows the size and the spacing.
    Object.defineProperty(titre, 'scrollWidth', {
      get: () => Math.ceil(18 * parseFloat(titre.style.fontSize) * (0.55 + parseFloat(titre.style.letterSpacing))),
    });
    Object.defineProperty(titre, 'clientWidth', { get: () => 107 });

    expect(ajusterTitreElement(titre, true)).toEqual({ taillePx: 11.2, espacementEm: -0.02 });
    expect([titre.style.fontSize, titre.style.letterSpacing]).toEqual(['11.2px', '-0.02em']);

    expect(ajusterTitreElement(titre, false)).toBeNull();
    expect([titre.style.fontSize, titre.style.letterSpacing]).toEqual(['', '']);
  });
});
