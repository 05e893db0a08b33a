// The catalogue's rules as they run: numeric reading, computed fields, automatic values, badge
// colours and key figures, on the garage's own examples and on small fixtures.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from './modules';
import { trouverModule } from './recherche';
import {
  calculerIndicateur,
  couleurStatut,
  recalculerChamps,
  valeurAuto,
  valeurNumerique,
  valeursInitiales,
  type CouleurStatut,
} from './regles';
import type { DefinitionIndicateur, DefinitionModule, EnregistrementMetier, FormuleCalcul } from './types';

const reparations = trouverModule('module1');
const tarifs = trouverModule('module2');
const stocks = trouverModule('module3');

describe('valeurNumerique', () => {
  it.each<[string, unknown, number]>([
    ['a number', 42, 42],
    ['a negative number', -5, -5],
    ['NaN', Number.NaN, 0],
    ['an infinite number', Number.POSITIVE_INFINITY, 0],
    ['digits as text', '15000', 15000],
    ['digits grouped by spaces', '12 000', 12000],
    ['digits grouped by no-break spaces, as amounts are shown', '12\u00a0000', 12000],
    ['digits grouped by narrow no-break spaces', '1\u202f250\u202f000', 1250000],
    ['padded text', '  7 ', 7],
    ['a French decimal comma', '12,5', 12.5],
    ['a sign', '-3', -3],
    ['empty text', '', 0],
    ['blank text', '   ', 0],
    ['words', 'abc', 0],
    ['an amount with its currency', '12 000 FCFA', 0],
    ['scientific notation', '1e3', 0],
    ['hexadecimal', '0x10', 0],
    ['missing', undefined, 0],
    ['null', null, 0],
    ['a flag', true, 0],
  ])('reads %s', (_cas, valeur, attendu) => {
    expect(valeurNumerique(valeur)).toBe(attendu);
  });
});

const champ = (cle: string): FormuleCalcul => ({ op: 'champ', cle });

describe('recalculerChamps', () => {
  it.each<[string, unknown, unknown, unknown, number, number]>([
    ['a remainder never goes below zero', 2, 15000, 40000, 30000, 0],
    ['a part payment leaves the rest due', 2, 15000, 5000, 30000, 25000],
    ['a negative price gives no total', 1, -15000, 0, 0, 0],
    ['an empty quantity gives no total', '', 15000, undefined, 0, 0],
    ['typed text is read as figures', '3', '12 000', '6 000', 36000, 30000],
  ])('repair order: %s', (_cas, quantite, prix_unitaire, montant_verse, total, reste) => {
    const resultat = recalculerChamps(reparations, { quantite, prix_unitaire, montant_verse });
    expect([resultat['montant_total'], resultat['reste_a_payer']]).toEqual([total, reste]);
  });

  it('repair order: takes the remainder from the quantities, not from a total stored before they changed', () => {
    const resultat = recalculerChamps(reparations, { quantite: 1, prix_unitaire: 100, montant_total: 999999 });
    expect([resultat['montant_total'], resultat['reste_a_payer']]).toEqual([100, 100]);
  });

  it.each<[string, unknown, unknown, number]>([
    ['a margin is price less cost', 21000, 35000, 14000],
    ['a package sold below cost shows a loss', 3000, 2500, -500],
    ['a margin without figures is 0', undefined, undefined, 0],
  ])('labour rate: %s', (_cas, cout_revient, prix_unitaire, marge) => {
    expect(recalculerChamps(tarifs, { cout_revient, prix_unitaire })['marge_unitaire']).toBe(marge);
  });

  it.each<[string, unknown, unknown, number]>([
    ['stock is valued at purchase price', 12, 14500, 174000],
    ['unreadable stock is valued 0', 'abc', 14500, 0],
    ['an empty stock is 0, not -0', 0, -100, 0],
  ])('stock: %s', (_cas, stock_actuel, prix_unitaire, valeur) => {
    expect(recalculerChamps(stocks, { stock_actuel, prix_unitaire })['valeur_stock']).toBe(valeur);
  });

  it('computes in field order, so a formula sees the fresh value of an earlier computed field', () => {
    const enChaine: DefinitionModule = {
      ...reparations,
      champs: [
        { cle: 'a', libelle: 'A', type: 'entier' },
        { cle: 'b', libelle: 'B', type: 'entier' },
        { cle: 'produit', libelle: 'A × B', type: 'calcule', calcule: { op: 'produit', facteurs: [champ('a'), champ('b')] } },
        { cle: 'reste', libelle: 'A × B − A', type: 'calcule', calcule: { op: 'difference', de: champ('produit'), moins: champ('a') } },
      ],
    };
    expect(recalculerChamps(enChaine, { a: 3, b: 5, produit: 1000 })).toEqual({ a: 3, b: 5, produit: 15, reste: 12 });
  });

  it('leaves the given record, envelope and unknown keys included, as they were', () => {
    const record = Object.freeze({ id: 'x', version_enregistrement: 4, quantite: 2, prix_unitaire: 10, autre: 'gardé' });
    expect(recalculerChamps(reparations, record)).toEqual({ ...record, montant_total: 20, reste_a_payer: 20 });
  });
});

describe('valeurAuto', () => {
  const numero = { genre: 'numero', prefixe: 'ORD' } as const;
  // Offsets from UTC are whole quarter hours, so a local time's last four ms digits are its seconds and ms.
  const local = (annee: number, mois: number, jour: number, secondes: number, ms: number) =>
    new Date(annee, mois - 1, jour, 10, 0, secondes, ms);

  it.each([
    ['keeps the last four digits of the millisecond clock', local(2026, 6, 15, 4, 817), 'ORD-2026-4817'],
    ['keeps leading zeros', local(2026, 6, 15, 0, 42), 'ORD-2026-0042'],
    ['writes four zeros on a round ten seconds', local(2026, 6, 15, 30, 0), 'ORD-2026-0000'],
    ['takes the local calendar year', new Date(2027, 0, 1, 0, 0, 9, 999), 'ORD-2027-9999'],
  ])('%s', (_cas, maintenant, attendu) => {
    expect(valeurAuto(numero, maintenant)).toBe(attendu);
  });

  it('repeats a number for two records made 10 000 ms apart', () => {
    const premier = local(2026, 6, 15, 4, 817);
    const second = new Date(premier.getTime() + 10_000);
    expect(valeurAuto(numero, second)).toBe(valeurAuto(numero, premier));
    expect(valeurAuto(numero, new Date(premier.getTime() + 1))).not.toBe(valeurAuto(numero, premier));
  });

  it.each([
    [new Date(2026, 10, 29, 23, 59, 59), '29/11/2026'],
    [new Date(2026, 0, 5, 0, 0, 1), '05/01/2026'],
  ])('writes today as the local date JJ/MM/AAAA (%s)', (maintenant, attendu) => {
    expect(valeurAuto({ genre: 'aujourdhui' }, maintenant)).toBe(attendu);
  });
});

describe('valeursInitiales', () => {
  it('fills automatic values, first options and computed fields, and nothing else', () => {
    const fiche: DefinitionModule = {
      ...reparations,
      champs: [
        { cle: 'numero', libelle: 'N°', type: 'texte', auto: { genre: 'numero', prefixe: 'TST' } },
        { cle: 'jour', libelle: 'Jour', type: 'date', auto: { genre: 'aujourdhui' } },
        { cle: 'nom', libelle: 'Nom', type: 'texte', obligatoire: true },
        { cle: 'genre', libelle: 'Genre', type: 'select', options: ['Premier', 'Second'] },
        { cle: 'statut', libelle: 'État', type: 'statut', options: ['Ouvert', 'Fermé'] },
        { cle: 'n', libelle: 'N', type: 'entier' },
        { cle: 'double', libelle: 'N × N', type: 'calcule', calcule: { op: 'produit', facteurs: [champ('n'), champ('n')] } },
      ],
    };
    expect(valeursInitiales(fiche, new Date(2026, 10, 29, 8, 0, 0, 7))).toEqual({
      numero: 'TST-2026-0007',
      jour: '29/11/2026',
      genre: 'Premier',
      statut: 'Ouvert',
      double: 0,
    });
  });
});

describe('couleurStatut', () => {
  const attendues: Record<string, CouleurStatut> = {
    'Diagnostic en cours': 'orange',
    'Attente pièces': 'orange',
    'En réparation': 'bleu',
    'Livré & Soldé': 'bleu',
    'Forfait actif': 'vert',
    'Tarif taxi fidèle': 'bleu',
    'Sur devis': 'bleu',
    Archivé: 'gris',
    Disponible: 'bleu',
    'Stock bas à racheter': 'orange',
    Rupture: 'bleu',
    'Réservé véhicule': 'bleu',
    'Client fidèle VIP': 'bleu',
    'Actif régulier': 'vert',
    'Nouveau client': 'bleu',
    'Crédit à solder': 'bleu',
    Validé: 'vert',
    'À pointer': 'bleu',
    'Justificatif en attente': 'orange',
  };

  it('colours every status option of the catalogue as the garage expects', () => {
    const options = CATALOGUE.flatMap((m) => m.champs.filter((c) => c.type === 'statut').flatMap((c) => c.options ?? []));
    expect(new Set(options)).toEqual(new Set(Object.keys(attendues)));
    for (const option of options) expect(couleurStatut(option), option).toBe(attendues[option]);
  });

  it.each<[string, CouleurStatut]>([
    ['Annulée', 'rouge'],
    ['Rejeté', 'rouge'],
    ['Impayé en retard', 'vert'], // "pay" is tried before "retard": the first rule wins
    ['ARCHIVÉ', 'gris'],
    ['Planifié', 'orange'],
    ['', 'bleu'],
  ])('colours a status from outside the options: %s', (texte, attendu) => {
    expect(couleurStatut(texte)).toBe(attendu);
  });
});

describe('calculerIndicateur', () => {
  const somme = (cle: string): DefinitionIndicateur => ({
    libelle: 'S',
    estMontant: true,
    formule: { genre: 'somme', champ: cle },
  });
  const compteStatut = (statut: string): DefinitionIndicateur => ({
    libelle: 'C',
    estMontant: false,
    formule: { genre: 'compteStatut', statut },
  });
  const compte: DefinitionIndicateur = { libelle: 'N', estMontant: false, formule: { genre: 'compte' } };

  const records: EnregistrementMetier[] = [
    { statut: 'Validé', montant: 100 },
    { statut: 'Annulée', montant: 50 },
    { statut: 'annulée', montant: 7 }, // only the exact text leaves a sum
    { montant: '2 000' },
    { statut: 'Validé' },
    { statut: 'Validé', montant: 'abc' },
  ];

  it.each<[string, DefinitionIndicateur, number]>([
    ['a sum leaves out cancelled records and reads missing figures as 0', somme('montant'), 2107],
    ['a sum of a field nobody has is 0', somme('absent'), 0],
    ['a status count counts exact matches', compteStatut('Validé'), 3],
    ['a status count includes cancelled records', compteStatut('Annulée'), 1],
    ['a count includes cancelled records', compte, 6],
  ])('%s', (_cas, indicateur, attendu) => {
    expect(calculerIndicateur(indicateur, records)).toBe(attendu);
  });

  it.each([somme('montant'), compteStatut('Validé'), compte])('is 0 over no records', (indicateur) => {
    expect(calculerIndicateur(indicateur, [])).toBe(0);
  });
});
