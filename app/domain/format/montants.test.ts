import { expect, test } from 'vitest';
import { formaterMontant } from './montants';

const nbsp = '\u00a0';

test.each<[unknown, string | undefined, string]>([
  [1234567.4, 'FCFA', `1${nbsp}234${nbsp}567 FCFA`],
  [-0.4, undefined, '0 FCFA'],
  [999.5, undefined, `1${nbsp}000 FCFA`],
  [2.5, undefined, '3 FCFA'],
  [-2.5, undefined, '-2 FCFA'],
  [-1234.6, 'CDF', `-1${nbsp}235 CDF`],
  ['abc', undefined, '0 FCFA'],
  [null, undefined, '0 FCFA'],
  [Number.NaN, undefined, '0 FCFA'],
  ['94500', undefined, `94${nbsp}500 FCFA`],
  [100, undefined, '100 FCFA'],
])('%j %s → %s', (valeur, devise, attendu) => {
  expect(formaterMontant(valeur, devise)).toBe(attendu);
});
