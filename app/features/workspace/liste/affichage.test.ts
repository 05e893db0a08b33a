// Key figures with the sample rule, the header count and record labels.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import { indicateursAffiches, libelleEnregistrement, texteCompte } from './affichage';
import { enregistrementReel, exemplesStockes } from '../../../domain/catalogue/testEnregistrements';

const NBSP = '\u00a0';
const module1 = trouverModule('module1');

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
