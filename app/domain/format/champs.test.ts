// Amount-like fields and the text of a field's value.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../catalogue/modules';
import { trouverModule } from '../catalogue/recherche';
import type { DefinitionChamp } from '../catalogue/types';
import { estChampMontant, valeurAffichee } from './champs';

const NBSP = '\u00a0';
const module1 = trouverModule('module1');

describe('estChampMontant', () => {
  it('marks the typed amounts and exactly three computed fields of the catalogue', () => {
    const calcules = CATALOGUE.flatMap((m) => m.champs).filter((c) => c.type === 'calcule' && estChampMontant(c));
    expect(calcules.map((c) => c.cle)).toEqual(['montant_total', 'reste_a_payer', 'valeur_stock']);
  });

  it.each<[DefinitionChamp, boolean]>([
    [{ cle: 'frais', libelle: 'Frais', type: 'montant' }, true],
    [{ cle: 'cout_total', libelle: 'Coût', type: 'calcule' }, true],
    [{ cle: 'recette_jour', libelle: 'Recette', type: 'calcule' }, true],
    [{ cle: 'marge_unitaire', libelle: 'Marge', type: 'calcule' }, false],
    [{ cle: 'montant_note', libelle: 'Note', type: 'texte' }, false],
    [{ cle: 'total_pieces', libelle: 'Pièces', type: 'entier' }, false],
  ])('%j → %s', (champ, attendu) => {
    expect(estChampMontant(champ)).toBe(attendu);
  });
});

describe('valeurAffichee', () => {
  const champ = (cle: string) => module1.champs.find((c) => c.cle === cle)!;
  it.each<[string, unknown, string, string]>([
    ['prix_unitaire', 1234567.6, 'FCFA', `1${NBSP}234${NBSP}568 FCFA`],
    ['montant_total', '94500', 'XAF', `94${NBSP}500 XAF`],
    ['reste_a_payer', 0, 'FCFA', '0 FCFA'],
    ['prix_unitaire', '', 'FCFA', ''],
    ['prix_unitaire', undefined, 'FCFA', ''],
    ['quantite', 12, 'FCFA', '12'],
    ['quantite', 0, 'FCFA', '0'],
    ['nom_client', null, 'FCFA', ''],
    ['date_entree', '29/11/2026', 'FCFA', '29/11/2026'],
  ])('%s = %j in %s → %j', (cle, valeur, devise, attendu) => {
    expect(valeurAffichee(champ(cle), valeur, devise)).toBe(attendu);
  });
});
