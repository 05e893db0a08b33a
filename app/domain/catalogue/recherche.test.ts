// Look-ups by module id, table and field key, including the fallbacks for unknown names.
import { describe, expect, it } from 'vitest';
import { champDe, moduleParTable, trouverModule } from './recherche';

describe('trouverModule', () => {
  it.each([
    ['module3', 'module3'],
    ['module5', 'module5'],
    ['module9', 'module1'],
    ['', 'module1'],
    ['MODULE2', 'module1'],
  ])('finds %s as %s', (id, attendu) => {
    expect(trouverModule(id).id).toBe(attendu);
  });
});

describe('moduleParTable', () => {
  it.each([
    ['stocks_pieces', 'module3'],
    ['caisse_garage', 'module5'],
    ['comptes', undefined],
    ['module1', undefined],
  ])('finds table %s in %s', (table, attendu) => {
    expect(moduleParTable(table)?.id).toBe(attendu);
  });
});

describe('champDe', () => {
  it('looks a key up within the given module only', () => {
    const [reparations, tarifs] = [trouverModule('module1'), trouverModule('module2')];
    expect(champDe(reparations, 'prix_unitaire')?.libelle).toBe("Pièces + Main-d'œuvre");
    expect(champDe(tarifs, 'prix_unitaire')?.libelle).toBe('Tarif client facturé');
    expect(champDe(reparations, 'code_tarif')).toBeUndefined();
    expect(champDe(tarifs, 'quantite')).toBeUndefined();
  });
});
