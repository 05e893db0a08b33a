// Column sort: dates in calendar order, amounts and counts as numbers, text in French order, ties
// always left in the base order whatever the direction.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import { basculerTri, cleDate, marqueurTri, trierEnregistrements, triInitial, type Tri } from './tri';

const module1 = trouverModule('module1');
const module3 = trouverModule('module3');

function lignes(cle: string, valeurs: unknown[]): EnregistrementMetier[] {
  return valeurs.map((v, i) => ({ id: `r${i}`, [cle]: v }));
}
const valeursTriees = (cle: string, records: EnregistrementMetier[]) => records.map((e) => e[cle]);

describe('trierEnregistrements', () => {
  const cas: [string, string, 'asc' | 'desc', unknown[], unknown[]][] = [
    [
      'date: calendar order, not day-first text order',
      'date_entree',
      'asc',
      ['05/01/2027', '29/11/2026', '28/11/2026'],
      ['28/11/2026', '29/11/2026', '05/01/2027'],
    ],
    ['date descending', 'date_entree', 'desc', ['28/11/2026', '05/01/2027', '29/11/2026'], ['05/01/2027', '29/11/2026', '28/11/2026']],
    // A half-typed date keeps its own text: "12/2026" sorts before any rewritten "2026-…".
    ['date: incomplete text compared as typed', 'date_entree', 'asc', ['01/01/2026', '12/2026', undefined], [undefined, '12/2026', '01/01/2026']],
    [
      'amount: numbers, grouped text and missing as 0',
      'prix_unitaire',
      'asc',
      [9000, '12 000', undefined, 100, -50],
      [-50, undefined, 100, 9000, '12 000'],
    ],
    ['computed amount-like field as a number', 'montant_total', 'desc', [5, 40, 300], [300, 40, 5]],
    ['count field as a number', 'quantite', 'asc', ['10', '9', 2], [2, '9', '10']],
    [
      'text in French order: case and accents follow their letter',
      'nom_client',
      'asc',
      ['zèbre', 'été', 'Eau', 'école', 'Abricot'],
      ['Abricot', 'Eau', 'école', 'été', 'zèbre'],
    ],
    ['a column the module does not declare is text', 'colonne_inconnue', 'asc', ['b', 'A', 'c'], ['A', 'b', 'c']],
  ];
  it.each(cas)('%s', (_nom, colonne, sens, valeurs, attendu) => {
    const tries = trierEnregistrements(lignes(colonne, valeurs), { colonne, sens }, module1);
    expect(valeursTriees(colonne, tries)).toEqual(attendu);
  });

  it('leaves the base order when no column is set, and never reorders its input', () => {
    const records = lignes('nom_client', ['b', 'a']);
    const tries = trierEnregistrements(records, { colonne: '', sens: 'asc' }, module1);
    expect(tries).toEqual(records);
    expect(tries).not.toBe(records);
    trierEnregistrements(records, { colonne: 'nom_client', sens: 'asc' }, module1);
    expect(records.map((e) => e.id)).toEqual(['r0', 'r1']);
  });

  // Ties must keep the base order (newest first) in both directions: a plain reversal of the
  // ascending result would flip them.
  it.each([
    ['stock_actuel', 'asc', [3, 1, 3, 1], ['r1', 'r3', 'r0', 'r2']],
    ['stock_actuel', 'desc', [3, 1, 3, 1], ['r0', 'r2', 'r1', 'r3']],
    ['designation', 'asc', ['Filtre', 'bougie', 'Filtre', 'bougie'], ['r1', 'r3', 'r0', 'r2']],
    ['designation', 'desc', ['Filtre', 'bougie', 'Filtre', 'bougie'], ['r0', 'r2', 'r1', 'r3']],
  ] as const)('ties stay in base order: %s %s', (colonne, sens, valeurs, attendu) => {
    const tries = trierEnregistrements(lignes(colonne, [...valeurs]), { colonne, sens }, module3);
    expect(tries.map((e) => e.id)).toEqual(attendu);
  });
});

describe('cleDate', () => {
  it.each([
    ['29/11/2026', '2026-11-29'],
    ['5/1/2027', '5/1/2027'],
    ['', ''],
    [undefined, ''],
  ])('%j → %j', (valeur, attendu) => {
    expect(cleDate(valeur)).toBe(attendu);
  });
});

describe('basculerTri', () => {
  it.each<[Tri, string, Tri]>([
    [{ colonne: 'date_entree', sens: 'asc' }, 'date_entree', { colonne: 'date_entree', sens: 'desc' }],
    [{ colonne: 'date_entree', sens: 'desc' }, 'date_entree', { colonne: 'date_entree', sens: 'asc' }],
    [{ colonne: 'date_entree', sens: 'desc' }, 'nom_client', { colonne: 'nom_client', sens: 'asc' }],
    [{ colonne: '', sens: 'desc' }, 'nom_client', { colonne: 'nom_client', sens: 'asc' }],
  ])('%j, click on %s → %j', (tri, colonne, attendu) => {
    expect(basculerTri(tri, colonne)).toEqual(attendu);
  });
});

describe('triInitial', () => {
  it('takes the remembered sort, even an empty column, over the module default', () => {
    expect(triInitial(module1)).toEqual({ colonne: 'date_entree', sens: 'desc' });
    expect(triInitial(trouverModule('module2'), undefined)).toEqual({ colonne: 'code_tarif', sens: 'asc' });
    expect(triInitial(module1, { triColonne: 'nom_client', triSens: 'asc' })).toEqual({ colonne: 'nom_client', sens: 'asc' });
    expect(triInitial(module1, { triColonne: '', triSens: 'desc' })).toEqual({ colonne: '', sens: 'desc' });
  });
});

describe('marqueurTri', () => {
  it.each([
    ['nom_client', 'asc', 'nom_client', 'large', ' [A-Z]'],
    ['nom_client', 'desc', 'nom_client', 'large', ' [Z-A]'],
    ['nom_client', 'asc', 'nom_client', 'compacte', ' ▲'],
    ['nom_client', 'desc', 'nom_client', 'compacte', ' ▼'],
    ['nom_client', 'asc', 'date_entree', 'large', ''],
    ['', 'asc', '', 'compacte', ''],
  ] as const)('sorted by %s %s, heading %s (%s) → %j', (colonneTri, sens, colonne, table, attendu) => {
    expect(marqueurTri({ colonne: colonneTri, sens }, colonne, table)).toBe(attendu);
  });
});
