// Number boxes: every keystroke's text becomes a number or nothing, and numbers read grouped.
import { describe, expect, it } from 'vitest';
import { nombreAffiche, texteVersNombre } from './nombres';

describe('texteVersNombre', () => {
  it.each<[string, string, number | '']>([
    ['plain digits', '15000', 15000],
    ['a decimal comma, whose digits join the whole part', '12,5', 125],
    ['a decimal point, dropped the same way', '12.5', 125],
    ['only the first comma becomes a point; the rest is dropped too', '1,2,3', 123],
    ['digits grouped by spaces', '1 234', 1234],
    ['digits grouped by no-break spaces', '1\u00a0234', 1234],
    ['digits grouped by narrow no-break spaces, as the box shows them', '1\u202f234\u202f567', 1234567],
    ['a typed currency', '12 000 FCFA', 12000],
    ['a negative number', '-42', -42],
    ['zero', '0', 0],
    ['empty text', '', ''],
    ['a lone minus, while a negative number is being typed', '-', ''],
    ['a lone point', '.', ''],
    ['a minus and a point', '-.', ''],
    ['letters only', 'abc', ''],
    ['a minus inside the digits', '1-2', ''],
    ['two minus signs', '--5', ''],
  ])('%s: %j', (_cas, saisi, attendu) => {
    expect(texteVersNombre(saisi)).toBe(attendu);
  });
});

describe('nombreAffiche', () => {
  it.each<[string, unknown, string]>([
    ['empty text', '', ''],
    ['a missing value', undefined, ''],
    ['null', null, ''],
    ['zero', 0, '0'],
    ['three digits, no group', 999, '999'],
    ['groups of three with narrow no-break spaces', 1234567, '1\u202f234\u202f567'],
    ['a negative number', -30000, '-30\u202f000'],
    ['the whole part only, not rounded', 1234.9, '1\u202f234'],
    ['a negative fraction above -1 has no sign left', -0.5, '0'],
    ['text that is not a number, as it is', 'abc', 'abc'],
    ['digits stored as text, as they are', '12000', '12000'],
  ])('%s', (_cas, valeur, attendu) => {
    expect(nombreAffiche(valeur)).toBe(attendu);
  });
});
