// The A4 viewer's paging and zoom rules, as tables of cases.
import { describe, expect, it } from 'vitest';
import { pagesVisionneuse } from './pagination';
import { echelleAjustee, pourcentage, zoomArriere, zoomAvant, type ModeZoom } from './zoom';

describe('paging', () => {
  it.each([
    [17, 'portrait', [16, 1]],
    [17, 'landscape', [10, 7]],
    [16, 'portrait', [16]],
    [0, 'portrait', [0]],
    [33, 'portrait', [16, 16, 1]],
  ] as const)('%i rows in %s: rows per page %j, extras on the last page only', (n, orientation, attendues) => {
    const pages = pagesVisionneuse(n, orientation);
    expect(pages.map((p) => p.fin - p.debut)).toEqual(attendues);
    expect(pages.map((p) => p.derniere)).toEqual(attendues.map((_, i) => i === attendues.length - 1));
    expect(pages.map((p) => p.numero)).toEqual(attendues.map((_, i) => i + 1));
  });
});

describe('zoom', () => {
  it.each([
    ['+ at 1.95 gives 2', zoomAvant(1.95), 2],
    ['+ at 1 gives 1.12', zoomAvant(1), 1.12],
    ['− at 0.25 gives 0.2', zoomArriere(0.25), 0.2],
    ['− at 0.5 gives 0.38', zoomArriere(0.5), 0.38],
  ])('%s', (_cas, obtenu, attendu) => {
    expect(obtenu).toBe(attendu);
  });

  const portrait = { largeur: 794, hauteur: 1123 };
  it.each<[string, ModeZoom, number, { largeur: number; hauteur: number }, number]>([
    ['width on a 700 px stage', 'width', 1, { largeur: 700, hauteur: 900 }, 0.8564],
    ['width on a stage wider than 814 px stays 1', 'width', 0.5, { largeur: 1200, hauteur: 900 }, 1],
    ['page on a short stage fits the height', 'page', 1, { largeur: 1200, hauteur: 600 }, 0.5165],
    ['a tiny stage counts as 240 px', 'width', 1, { largeur: 100, hauteur: 100 }, 0.3023],
    ['manual keeps its scale', 'manual', 1.36, { largeur: 700, hauteur: 900 }, 1.36],
    ['a change under 0.004 is ignored', 'width', 0.858, { largeur: 700, hauteur: 900 }, 0.858],
  ])('%s', (_cas, mode, actuelle, scene, attendue) => {
    expect(echelleAjustee(mode, actuelle, scene, portrait)).toBe(attendue);
  });

  it('shows the scale as a whole percentage', () => {
    expect([pourcentage(0.8564), pourcentage(2)]).toEqual(['86 %', '200 %']);
  });
});
