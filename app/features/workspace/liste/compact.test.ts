// The phone table: column choice and short headings for the five modules, the compact amount rule,
// alignment, and the totals row.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { DefinitionChamp, DefinitionModule } from '../../../domain/catalogue/types';
import {
  alignementCompact,
  colonnesCompactes,
  enteteCourt,
  estColonneMontantCompacte,
  ligneTotaux,
} from './compact';
import { exemplesStockes } from '../../../domain/catalogue/testEnregistrements';

const NBSP = '\u00a0';

describe('colonnesCompactes and enteteCourt on the catalogue', () => {
  it.each([
    ['module1', ['numero_fiche', 'Réf.'], ['date_entree', 'Date'], ['montant_total', 'Total facture']],
    ['module2', ['code_tarif', 'Code forfait'], ['designation', 'Prestation'], ['cout_revient', 'Coût']],
    ['module3', ['code_piece', 'Code pièce'], ['designation', 'Huile'], ['prix_unitaire', 'Prix']],
    ['module4', ['code_client', 'Code fiche'], ['nom_client', 'Nom client /'], ['statut', 'Relation']],
    ['module5', ['numero_piece', 'Réf.'], ['date_operation', 'Date'], ['montant_entree', 'Entrée caisse']],
  ])('%s', (moduleId, ...attendu) => {
    const module = trouverModule(moduleId);
    const colonnes = colonnesCompactes(module);
    const entetes = colonnes.map((cle) => enteteCourt(module.champs.find((c) => c.cle === cle)!.libelle));
    expect(colonnes.map((cle, i) => [cle, entetes[i]])).toEqual(attendu);
  });
});

/** A module reduced to what the column choice reads. */
function moduleDe(champs: [string, DefinitionChamp['type']][]): DefinitionModule {
  const base = trouverModule('module1');
  return {
    ...base,
    champs: champs.map(([cle, type]) => ({ cle, libelle: cle, type })),
    colonnes: champs.map(([cle]) => cle),
  };
}

describe('colonnesCompactes', () => {
  it.each<[string, [string, DefinitionChamp['type']][], string[]]>([
    [
      'the amount replaces the last taken column and the status ends the row',
      [['ref', 'texte'], ['a', 'texte'], ['statut', 'statut'], ['b', 'texte'], ['prix', 'montant']],
      ['ref', 'prix', 'statut'],
    ],
    ['too few columns: the amount fills a free place', [['ref', 'texte'], ['frais', 'montant']], ['ref', 'frais']],
    [
      'an amount in first place is the reference, not the amount column',
      [['montant_ref', 'montant'], ['a', 'texte'], ['b', 'texte'], ['c', 'texte']],
      ['montant_ref', 'a', 'b'],
    ],
    ['a status in first place is not added twice', [['statut', 'statut'], ['a', 'texte'], ['b', 'texte']], ['statut', 'a']],
    [
      'only the first amount moves; a second one is taken in its place in the walk',
      [['ref', 'texte'], ['solde_du', 'calcule'], ['frais', 'montant'], ['a', 'texte'], ['b', 'texte']],
      ['ref', 'frais', 'solde_du'],
    ],
    ['no columns', [], []],
  ])('%s', (_nom, champs, attendu) => {
    expect(colonnesCompactes(moduleDe(champs))).toEqual(attendu);
  });
});

describe('enteteCourt', () => {
  it.each([
    ['Immatriculation (plaque)', 'Véhicule'],
    ['Numéro de contrat', 'Réf.'],
    ['numero interne', 'Réf.'],
    ['Contrat n° 4', 'Réf.'],
    ['Catégorie véhicule', 'Cat.'],
    ['Conducteur principal', 'Conducteur'],
    ['Statut paiement', 'Statut'],
    ['Date de retour prévue', 'Date'],
    ['Versé ce mois', 'Versé'],
    ['Attendu (FCFA)', 'Attendu'],
    ['Arriéré cumulé', 'Arriéré'],
    ['Solde restant dû', 'Solde'],
    ['Coût total', 'Coût'],
    ['Montant encaissé', 'Montant'],
    ['Prix de vente conseillé', 'Prix'],
    ['Kilométrage (km)', 'Kilométrage'],
    ['Entrée caisse', 'Entrée caisse'],
    ['Téléphone / WhatsApp', 'Téléphone'],
    ['Km à la prochaine vidange', 'Km à la proc'],
    ['Responsabilités civiles', 'Responsabili'],
  ])('%j → %j', (libelle, attendu) => {
    expect(enteteCourt(libelle)).toBe(attendu);
  });
});

describe('estColonneMontantCompacte', () => {
  it.each<[string, DefinitionChamp['type'], boolean]>([
    ['frais', 'montant', true],
    ['montant_total', 'calcule', true],
    ['solde_du', 'calcule', true],
    ['part_chauffeur', 'calcule', true],
    ['arriere_cumule', 'calcule', true],
    // Amount-like elsewhere, but the phone rule has no "valeur": stock value stays off the phone table.
    ['valeur_stock', 'calcule', false],
    ['montant_moyenne', 'calcule', false],
    ['total_pct', 'calcule', false],
    ['montant_note', 'texte', false],
    ['prix_conseille', 'entier', false],
  ])('%s (%s) → %s', (cle, type, attendu) => {
    expect(estColonneMontantCompacte({ cle, libelle: cle, type })).toBe(attendu);
  });
});

describe('alignementCompact', () => {
  it.each<[string, DefinitionChamp['type'], 'gauche' | 'centre' | 'droite']>([
    ['frais', 'montant', 'droite'],
    ['valeur_stock', 'calcule', 'droite'],
    ['stock_actuel', 'entier', 'droite'],
    ['statut', 'statut', 'centre'],
    ['date_entree', 'date', 'centre'],
    ['designation', 'texte', 'gauche'],
    ['categorie', 'select', 'gauche'],
    ['marge_unitaire', 'calcule', 'gauche'],
  ])('%s (%s) → %s', (cle, type, attendu) => {
    expect(alignementCompact({ cle, libelle: cle, type })).toBe(attendu);
  });
});

describe('ligneTotaux', () => {
  const module1 = trouverModule('module1');
  const colonnes1 = colonnesCompactes(module1);

  it('sums each amount column of the given records', () => {
    expect(ligneTotaux(module1, colonnes1, exemplesStockes('module1'), 'FCFA')).toEqual({
      libelle: 'Total (3)',
      valeurs: { montant_total: `94${NBSP}500 FCFA` },
    });
  });

  it('reads grouped text and counts unreadable values as 0', () => {
    const module = trouverModule('module5');
    const records = [{ montant_entree: '12 000' }, { montant_entree: 500 }, { montant_entree: 'abc' }, {}];
    expect(ligneTotaux(module, colonnesCompactes(module), records, 'XAF')).toEqual({
      libelle: 'Total (4)',
      valeurs: { montant_entree: `12${NBSP}500 XAF` },
    });
  });

  it('rounds the sum to cents before the whole-unit format', () => {
    // 0.2 + 1.15 + 0.15 adds up to 1.4999999999999998 in binary floating point.
    const records = [{ montant_total: 0.2 }, { montant_total: 1.15 }, { montant_total: 0.15 }];
    expect(ligneTotaux(module1, colonnes1, records, 'FCFA')?.valeurs).toEqual({ montant_total: '2 FCFA' });
  });

  it.each([
    ['no record', 'module1', []],
    ['no amount column', 'module4', exemplesStockes('module4')],
  ])('no row with %s', (_nom, moduleId, records) => {
    const module = trouverModule(moduleId);
    expect(ligneTotaux(module, colonnesCompactes(module), records, 'FCFA')).toBeNull();
  });
});
