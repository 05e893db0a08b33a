// Amount-like fields, cell text, key figures with the sample rule, the header count and record labels.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../../domain/catalogue/modules';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { DefinitionChamp, EnregistrementMetier } from '../../../domain/catalogue/types';
import { estChampMontant, indicateursAffiches, libelleEnregistrement, texteCompte, valeurAffichee } from './affichage';
import { enregistrementReel, exemplesStockes } from '../testEnregistrements';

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

describe('indicateursAffiches', () => {
  it('counts the samples while they are all there is', () => {
    expect(indicateursAffiches(module1, exemplesStockes('module1'), 'FCFA')).toEqual([
      { libelle: 'Total total facture', valeur: `94${NBSP}500 FCFA` },
      { libelle: 'Reste à recouvrer', valeur: `17${NBSP}000 FCFA` },
      { libelle: 'Réparations & Factures (Diagnostic en cours)', valeur: '0' },
      { libelle: 'Total réparations & factures', valeur: '3' },
    ]);
  });

  it('leaves the samples out once one real record exists', () => {
    const reel = enregistrementReel('module1', 'r1', {
      montant_total: 10000,
      reste_a_payer: 2500,
      statut: 'Diagnostic en cours',
    });
    expect(indicateursAffiches(module1, [...exemplesStockes('module1'), reel], 'XAF')).toEqual([
      { libelle: 'Total total facture', valeur: `10${NBSP}000 XAF` },
      { libelle: 'Reste à recouvrer', valeur: `2${NBSP}500 XAF` },
      { libelle: 'Réparations & Factures (Diagnostic en cours)', valeur: '1' },
      { libelle: 'Total réparations & factures', valeur: '1' },
    ]);
  });

  it('shows zeros on an empty module', () => {
    expect(indicateursAffiches(trouverModule('module5'), [], 'FCFA').map((k) => k.valeur)).toEqual(['0 FCFA', '0', '0']);
  });
});

describe('texteCompte', () => {
  const exemples = exemplesStockes('module1');
  const reel = enregistrementReel('module1', 'r1', {});
  it.each<[string, number, EnregistrementMetier[], boolean, string]>([
    ['nothing loaded', 0, [], true, '0 élément'],
    ['one record', 1, [reel], true, '1 élément'],
    ['samples only', 3, exemples, true, '3 éléments (exemples)'],
    ['samples filtered down to one', 1, exemples, true, '1 élément (exemples)'],
    ['samples beside a real record', 4, [...exemples, reel], true, '4 éléments'],
    ['reader', 2, [reel, reel], false, '2 éléments · Lecture seule'],
    ['reader on samples', 3, exemples, false, '3 éléments (exemples) · Lecture seule'],
  ])('%s → %j', (_nom, n, records, peutEcrire, attendu) => {
    expect(texteCompte(n, records, peutEcrire)).toBe(attendu);
  });
});

describe('libelleEnregistrement', () => {
  it.each([
    ['module1', 'REP-GRL-001'],
    ['module2', 'Forfait Vidange Complète Berline / Taxi (Huile + Filtre + Contrôle)'],
    ['module3', 'Bidon Huile Moteur 10W40 Semi-Synthèse (4 Litres)'],
    ['module4', 'CLI-GRL-001'],
    ['module5', 'CAI-GRL-301'],
  ])('first sample of %s → %j', (moduleId, attendu) => {
    expect(libelleEnregistrement(exemplesStockes(moduleId)[0]!)).toBe(attendu);
  });

  it.each<[string, EnregistrementMetier, string]>([
    ['listed keys in their order', { id: 'x', designation: 'Pièce', numero_evenement: 'EV-1' }, 'EV-1'],
    ['blank values are skipped', { id: 'x', designation: '  ', code_client: 'CLI-9' }, 'CLI-9'],
    ['a number counts', { id: 'x', numero: 0 }, '0'],
    ['then the first numero/reference/code key', { id: 'x', libre: 'a', reference_b: '', code_c: 'C-3', numero_d: 'N-4' }, 'C-3'],
    ['a key only containing "code" does not count', { id: 'x', barcode: 'B-1' }, 'x'],
    ['then the id', { id: 'abc-123', observations: 'RAS' }, 'abc-123'],
    ['nothing at all', {}, ''],
  ])('%s', (_nom, e, attendu) => {
    expect(libelleEnregistrement(e)).toBe(attendu);
  });
});
