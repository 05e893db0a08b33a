// Date rules: the product's examples as tables, the typing sequence through the mask, the calendar
// grid and the popup placement at the viewport edges.
import { describe, expect, it } from 'vitest';
import {
  ANNEE_HORS_BORNES,
  DATE_OBLIGATOIRE,
  FORMAT_ATTENDU,
  JOURS_SEMAINE,
  JOUR_HORS_BORNES,
  MOIS_HORS_BORNES,
  NOMS_MOIS,
  anneesProposees,
  avancerDixAns,
  dateChoisie,
  dateDuJour,
  estDoubleTouche,
  grilleMois,
  isoVersDate,
  jourActif,
  masquerDate,
  moisAOuvrir,
  placerCalendrier,
  reculerDixAns,
  saisirDate,
  segmentPourCurseur,
  verifierDateEnSortie,
  verifierDateProgressive,
  verifierDateStricte,
} from './regles';

const inexistante = (t: string) => `La date ${t} n'existe pas dans le calendrier.`;

describe('strict check', () => {
  it.each([
    ['20/11/2026', '2026-11-20'],
    ['29/02/2024', '2024-02-29'],
    ['29/02/2000', '2000-02-29'],
    ['01/01/1905', '1905-01-01'],
    ['01/01/1900', '1900-01-01'],
    ['31/12/2100', '2100-12-31'],
    ['  20/11/2026 ', '2026-11-20'],
  ])('%j is valid as %s', (texte, iso) => {
    expect(verifierDateStricte(texte)).toEqual({ valide: true, iso });
  });

  it.each([
    ['20/11', FORMAT_ATTENDU],
    ['2026-11-20', FORMAT_ATTENDU],
    ['20-11-2026', FORMAT_ATTENDU],
    ['2/11/2026', FORMAT_ATTENDU],
    ['20/11/20261', FORMAT_ATTENDU],
    ['', FORMAT_ATTENDU],
    ['20/13/2026', MOIS_HORS_BORNES],
    ['20/00/2026', MOIS_HORS_BORNES],
    // The month is judged before the year, and both before the day.
    ['31/13/1899', MOIS_HORS_BORNES],
    ['01/01/1899', ANNEE_HORS_BORNES],
    ['01/01/2101', ANNEE_HORS_BORNES],
    ['32/01/1899', ANNEE_HORS_BORNES],
    ['31/02/2026', inexistante('31/02/2026')],
    ['29/02/2100', inexistante('29/02/2100')],
    ['29/02/1900', inexistante('29/02/1900')],
    ['29/02/2026', inexistante('29/02/2026')],
    ['31/04/2026', inexistante('31/04/2026')],
    ['00/01/2026', inexistante('00/01/2026')],
    ['32/01/2026', inexistante('32/01/2026')],
    // The message quotes the trimmed text, not the padded one.
    [' 31/02/2026  ', inexistante('31/02/2026')],
  ])('%j is refused with %j', (texte, erreur) => {
    expect(verifierDateStricte(texte)).toEqual({ valide: false, erreur });
  });
});

describe('progressive check', () => {
  it.each([
    ['', true, DATE_OBLIGATOIRE],
    ['   ', true, DATE_OBLIGATOIRE],
    ['', false, null],
    ['3', true, null],
    ['32', true, JOUR_HORS_BORNES],
    ['00', false, JOUR_HORS_BORNES],
    ['31', true, null],
    ['15/1', true, null],
    ['15/13', true, MOIS_HORS_BORNES],
    ['15/00', true, MOIS_HORS_BORNES],
    ['32/13', true, JOUR_HORS_BORNES],
    ['20/11/202', true, null],
    ['31/02/2026', true, inexistante('31/02/2026')],
    ['01/01/1899', true, ANNEE_HORS_BORNES],
    ['01/01/1905', true, null],
    ['20/11/2026', false, null],
  ])('%j (required %s) → %j', (texte, obligatoire, erreur) => {
    const v = verifierDateProgressive(texte, obligatoire);
    expect(v.valide ? null : v.erreur).toBe(erreur);
  });

  it('gives the ISO form once the date is whole, and none before', () => {
    expect(verifierDateProgressive('20/11/2026', true)).toEqual({ valide: true, iso: '2026-11-20' });
    expect(verifierDateProgressive('20/11/202', true)).toEqual({ valide: true, iso: null });
  });

  it('stops at every keystroke of "31/02/2026" without a message until the tenth character', () => {
    const messages = ['3', '31', '31/0', '31/02', '31/02/2', '31/02/20', '31/02/202', '31/02/2026'].map((t) => {
      const v = verifierDateProgressive(t, true);
      return v.valide ? null : v.erreur;
    });
    expect(messages).toEqual([null, null, null, null, null, null, null, inexistante('31/02/2026')]);
  });
});

describe('leaving the entry', () => {
  it.each([
    ['', true, DATE_OBLIGATOIRE],
    ['', false, null],
    ['20/11', false, FORMAT_ATTENDU],
    ['20', true, FORMAT_ATTENDU],
    ['31/02/2026', false, inexistante('31/02/2026')],
    ['20/11/2026', true, null],
  ])('%j (required %s) → %j', (texte, obligatoire, erreur) => {
    const v = verifierDateEnSortie(texte, obligatoire);
    expect(v.valide ? null : v.erreur).toBe(erreur);
  });
});

describe('mask and conversions', () => {
  it('shows each step of typing 2, 0, 1, 1, 2, 0, 2, 6', () => {
    const vus: string[] = [];
    let texte = '';
    for (const touche of '20112026') {
      texte = masquerDate(texte + touche);
      vus.push(texte);
    }
    expect(vus).toEqual(['2', '20', '20/1', '20/11', '20/11/2', '20/11/20', '20/11/202', '20/11/2026']);
  });

  it.each([
    ['2026-11-20', '20/11/2026'],
    ['  2026-11-20 ', '20/11/2026'],
    ['2026-11-20T08:30:00.000Z', '20/11/2026'],
    ['20112026', '20/11/2026'],
    ['2011202699', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['20.11.2026', '20/11/2026'],
    ['2a0b/1', '20/1'],
    ['abc', ''],
    ['', ''],
    ['201', '20/1'],
    // Not an ISO date: only its digits count.
    ['26-11-20', '26/11/20'],
  ])('masks %j as %j', (brut, masque) => {
    expect(masquerDate(brut)).toBe(masque);
  });

  it.each([
    ['2026-11-20', '20/11/2026'],
    ['2026-11-20T23:59', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['texte', 'texte'],
    ['', ''],
  ])('ISO %j reads as %j', (iso, texte) => {
    expect(isoVersDate(iso)).toBe(texte);
  });

  it('takes today from the injected clock, in local time', () => {
    expect(dateDuJour(() => new Date(2026, 10, 20, 23, 59))).toBe('20/11/2026');
    expect(dateDuJour(() => new Date(2027, 0, 5, 0, 0))).toBe('05/01/2027');
  });
});

describe('keystrokes with the caret', () => {
  it.each<[string, string, string, number, boolean, string, number]>([
    // description, before, raw text after the keystroke, caret in the raw text, backspace → text, caret
    ['typing at the end', '20/1', '20/11', 5, false, '20/11', 5],
    ['a third digit adds the slash', '20', '201', 3, false, '20/1', 4],
    ['a digit typed in the day', '20/11/2026', '250/11/2026', 2, false, '25/01/1202', 2],
    ['backspace over a slash removes the digit before it', '20/11', '2011', 2, true, '21/1', 1],
    ['backspace of the only month digit drops the slash too', '20/1', '20/', 3, true, '20', 2],
    ['backspace of the last digit', '20/11', '20/1', 4, true, '20/1', 4],
    ['deleting a middle digit keeps the caret there', '20/11/2026', '20/1/2026', 4, true, '20/12/026', 4],
    ['a letter changes nothing', '20/1', '20/1a', 5, false, '20/1', 4],
    ['a pasted ISO date', '', '2026-11-20', 10, false, '20/11/2026', 10],
  ])('%s', (_cas, ancien, brut, curseur, effacement, texte, nouveauCurseur) => {
    expect(saisirDate(ancien, brut, curseur, effacement)).toEqual({ texte, curseur: nouveauCurseur });
  });

  it('gives the same text as the mask whenever a digit was typed', () => {
    for (const brut of ['2', '20', '20/1', '20/11/', '20/11/2026', '20112026']) {
      expect(saisirDate('', brut, brut.length, false).texte).toBe(masquerDate(brut));
    }
  });

  it.each([
    [0, 0, 2],
    [2, 0, 2],
    [3, 3, 5],
    [5, 3, 5],
    [6, 6, 10],
    [10, 6, 10],
  ])('caret at %i selects %i to %i', (position, debut, fin) => {
    expect(segmentPourCurseur(position)).toEqual({ debut, fin });
  });

  it.each<[number | null, number, boolean]>([
    [null, 100, false],
    [100, 419, true],
    [100, 420, false],
    [100, 900, false],
  ])('touch ends at %s and %i: double %s', (avant, fin, double) => {
    expect(estDoubleTouche(avant, fin)).toBe(double);
  });
});

describe('calendar', () => {
  it('names months and weekdays, weeks starting on Monday', () => {
    expect(NOMS_MOIS).toHaveLength(12);
    expect(NOMS_MOIS[7]).toBe('Août');
    expect(JOURS_SEMAINE).toEqual(['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di']);
  });

  it('lists the years 1920 to 2050, and a shown year outside them', () => {
    const annees = anneesProposees(2026);
    expect(annees).toHaveLength(131);
    expect([annees[0], annees.at(-1)]).toEqual([1920, 2050]);
    expect(anneesProposees(1905).slice(0, 2)).toEqual([1905, 1920]);
    expect(anneesProposees(2099).slice(-2)).toEqual([2050, 2099]);
  });

  it.each([
    // year, month (0-11), empty cells, days
    [2026, 10, 6, 30], // November 2026 starts on a Sunday
    [2026, 5, 0, 30], // June 2026 starts on a Monday
    [2024, 1, 3, 29], // leap February, Thursday
    [2100, 1, 0, 28], // not leap, Monday
    [2000, 1, 1, 29], // leap (divisible by 400), Tuesday
    [1920, 0, 3, 31],
    [2050, 11, 3, 31],
  ])('grid of %i-%i: %i empty cells, %i days', (annee, mois, vides, jours) => {
    const grille = grilleMois(annee, mois);
    expect(grille.slice(0, vides).every((c) => c === null)).toBe(true);
    expect(grille.slice(vides)).toEqual(Array.from({ length: jours }, (_, i) => i + 1));
  });

  it.each([
    [2026, 2016, 2036],
    [1925, 1920, 1935],
    [1920, 1920, 1930],
    [2045, 2035, 2050],
    [2050, 2040, 2050],
    [1905, 1920, 1915],
  ])('from %i: -10a → %i, +10a → %i', (annee, recul, avance) => {
    expect([reculerDixAns(annee), avancerDixAns(annee)]).toEqual([recul, avance]);
  });

  it('opens on the value’s month when it is a real date, else on today’s', () => {
    const aujourdhui = new Date(2027, 2, 15);
    expect(moisAOuvrir('20/11/2026', aujourdhui)).toEqual({ annee: 2026, mois: 10 });
    expect(moisAOuvrir('01/01/1905', aujourdhui)).toEqual({ annee: 1905, mois: 0 });
    for (const valeur of ['', '20/11', '31/02/2026', 'texte']) {
      expect(moisAOuvrir(valeur, aujourdhui)).toEqual({ annee: 2027, mois: 2 });
    }
  });

  it('marks the value’s day only in its own month and year', () => {
    expect(jourActif('20/11/2026', { annee: 2026, mois: 10 })).toBe(20);
    expect(jourActif('20/11/2026', { annee: 2026, mois: 9 })).toBeNull();
    expect(jourActif('20/11/2026', { annee: 2016, mois: 10 })).toBeNull();
    expect(jourActif('20/11', { annee: 2026, mois: 10 })).toBeNull();
  });

  it('builds the chosen date with two-digit day and month', () => {
    expect(dateChoisie(5, { annee: 2026, mois: 0 })).toBe('05/01/2026');
    expect(dateChoisie(31, { annee: 2026, mois: 11 })).toBe('31/12/2026');
  });
});

describe('popup placement', () => {
  const popup = { largeur: 340, hauteur: 420 };
  const telephone = { largeur: 360, hauteur: 740 };

  it.each([
    ['under the field when there is room', { gauche: 12, haut: 100, largeur: 336, hauteur: 44 }, telephone, { gauche: 12, haut: 148 }],
    ['pushed left to stay inside a phone', { gauche: 190, haut: 100, largeur: 160, hauteur: 44 }, telephone, { gauche: 12, haut: 148 }],
    ['above a field near the bottom', { gauche: 12, haut: 600, largeur: 336, hauteur: 44 }, telephone, { gauche: 12, haut: 176 }],
    ['inside the viewport when neither side has room', { gauche: 12, haut: 300, largeur: 336, hauteur: 44 }, { largeur: 360, hauteur: 600 }, { gauche: 12, haut: 172 }],
    ['at the margin when the field is scrolled partly off the left', { gauche: -40, haut: 100, largeur: 336, hauteur: 44 }, telephone, { gauche: 8, haut: 148 }],
    ['beside a wide-screen field at the right edge', { gauche: 1100, haut: 200, largeur: 250, hauteur: 44 }, { largeur: 1366, hauteur: 900 }, { gauche: 1018, haut: 248 }],
  ])('%s', (_cas, champ, fenetre, attendu) => {
    expect(placerCalendrier(champ, popup, fenetre)).toEqual(attendu);
  });
});
