// Cutting the print copy into pages from measured heights.
import { expect, it } from 'vitest';
import { paginerImpression, type MesuresImpression } from './pagination';

const mesures = (lignes: number[], changement: Partial<MesuresImpression> = {}): MesuresImpression => ({
  tete: 100,
  entete: 30,
  lignes,
  fin: 150,
  pied: 40,
  page: 1000,
  ...changement,
});

const forme = (m: MesuresImpression) => paginerImpression(m).map((p) => `${p.debut}-${p.fin}${p.tete ? 'T' : ''}${p.cloture ? 'C' : ''}`);

it.each<[string, MesuresImpression, string[]]>([
  ['everything on one page', mesures([50, 50, 50]), ['0-3TC']],
  ['no rows: one page with the end', mesures([]), ['0-0TC']],
  // First page: 1000 − 40 − 100 − 30 = 830 px of rows; the next ones 930.
  ['rows flow to a second page, heading on the first only', mesures(Array(20).fill(50)), ['0-16T', '16-20C']],
  ['the end that does not fit under the last rows gets a page of its own', mesures(Array(16).fill(50)), ['0-16T', '16-16C']],
  ['a row taller than a page goes alone', mesures([2000, 50]), ['0-1T', '1-2C']],
])('%s', (_cas, m, attendues) => {
  expect(forme(m)).toEqual(attendues);
});
