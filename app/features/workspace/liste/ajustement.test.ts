// Which columns of the wide table stay when fewer fit.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { colonnesAjustees } from './ajustement';

describe('colonnesAjustees', () => {
  const module1 = trouverModule('module1');
  const six = module1.colonnes.slice(0, 6);

  it('keeps every column when all fit, and never fewer than two', () => {
    expect(colonnesAjustees(module1, six, 6)).toEqual(six);
    expect(colonnesAjustees(module1, six, 9)).toEqual(six);
    expect(colonnesAjustees(module1, six, 0)).toHaveLength(2);
  });

  it.each(['module1', 'module2', 'module3', 'module4', 'module5'])(
    '%s: the reference stays first, amounts and the status leave last, order kept',
    (id) => {
      const module = trouverModule(id);
      const colonnes = module.colonnes.slice(0, 6);
      for (let n = colonnes.length; n >= 2; n--) {
        const gardees = colonnesAjustees(module, colonnes, n);
        expect(gardees).toHaveLength(n);
        expect(gardees[0]).toBe(colonnes[0]);
        expect(gardees).toEqual(colonnes.filter((c) => gardees.includes(c)));
      }
    },
  );

  it.each<[string, number, string[]]>([
    ['module1', 4, ['numero_fiche', 'date_entree', 'immatriculation_modele', 'montant_total']],
    ['module1', 3, ['numero_fiche', 'date_entree', 'montant_total']],
    ['module4', 4, ['code_client', 'nom_client', 'categorie_client', 'statut']],
    ['module3', 3, ['code_piece', 'prix_unitaire', 'valeur_stock']],
  ])('%s in %i columns: %j', (id, n, attendues) => {
    const module = trouverModule(id);
    expect(colonnesAjustees(module, module.colonnes.slice(0, 6), n)).toEqual(attendues);
  });
});
