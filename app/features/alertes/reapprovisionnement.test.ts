import { describe, expect, it } from 'vitest';
import { STRUCTURE_PAR_DEFAUT } from '../../domain/structure/structure';
import {
  articlesAReapprovisionner,
  descriptionReapprovisionnement,
  estAReapprovisionner,
  libelleAlerteStock,
  quantiteACommander,
} from './reapprovisionnement';

const piece = (stock: unknown, seuil: unknown, designation = 'Pièce') => ({ stock_actuel: stock, seuil_alerte: seuil, designation });

describe('low-stock rule', () => {
  it.each([
    ['below the threshold', 3, 4, true],
    ['exactly at the threshold', 4, 4, true],
    ['one above the threshold', 5, 4, false],
    ['zero stock, zero threshold', 0, 0, true],
    ['negative stock (sold before counted)', -2, 0, true],
    ['threshold typed as text', '3', '4', true],
    ['no threshold: never alerts', 0, '', false],
    ['threshold absent', 0, undefined, false],
  ])('%s', (_cas, stock, seuil, attendu) => {
    expect(estAReapprovisionner(piece(stock, seuil))).toBe(attendu);
  });

  it('lists the emptiest first, then by name, and says how many', () => {
    const liste = articlesAReapprovisionner([piece(4, 4, 'Filtre'), piece(9, 4, 'Huile'), piece(0, 4, 'Plaquettes'), piece(2, 2, 'Bougie')]);
    expect(liste.map((e) => e.designation)).toEqual(['Plaquettes', 'Bougie', 'Filtre']);
    expect([libelleAlerteStock(1), libelleAlerteStock(3)]).toEqual(['1 article à réapprovisionner', '3 articles à réapprovisionner']);
  });

  it.each([
    ['back up to twice the threshold', 2, 4, 6],
    ['negative stock counts as none', -3, 4, 8],
    ['a zero threshold still orders one', 0, 0, 1],
  ])('orders %s', (_cas, stock, seuil, attendu) => {
    expect(quantiteACommander(piece(stock, seuil))).toBe(attendu);
  });

  it('the document totals the estimated cost at the purchase price', () => {
    const d = descriptionReapprovisionnement(
      [{ ...piece(2, 4, 'Plaquettes'), code_piece: 'PCE-2', prix_unitaire: 11000 }],
      STRUCTURE_PAR_DEFAUT,
      '13/12/2026',
    );
    expect(d.titre).toBe('Liste de réapprovisionnement');
    expect(d.lignes).toEqual([['PCE-2', 'Plaquettes', '2', '4', '6', '66\u00a0000 FCFA']]);
    expect(d.ligneTotaux?.at(-1)).toBe('66\u00a0000 FCFA');
  });
});
