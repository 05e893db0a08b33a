// Layout rules beyond the garage's five forms: which profile a field gets and in which order the
// rules apply, how rows fill and rebalance, and how a row's widths are shared out.
import { describe, expect, it } from 'vitest';
import type { DefinitionChamp, DefinitionModule, TypeChamp } from '../../../domain/catalogue/types';
import { profilChamp, rangeesLarges, rangeesTelephone, repartirLargeurs, type Profil } from './disposition';

const champ = (cle: string, type: TypeChamp = 'texte', extra: Partial<DefinitionChamp> = {}): DefinitionChamp => ({
  cle,
  libelle: extra.libelle ?? cle,
  type,
  ...extra,
});

describe('profilChamp', () => {
  it.each<[string, DefinitionChamp, Profil]>([
    ['a multi-line box', champ('details', 'textarea'), 'pleine'],
    ['a key of long notes', champ('commentaires_client'), 'pleine'],
    ['a key of long notes, with or without "_"', champ('notes_long'), 'pleine'],
    ['a listed count key', champ('seuil_mini', 'montant'), 'compact'],
    ['"nb_" and more', champ('nb_enfants_2'), 'compact'],
    ['"nb_" alone is no count', champ('nb_'), 'genereux'],
    ['key tests ignore letter case', champ('Quantite_Stock'), 'compact'],
    ['the word "âge" in the label', champ('x', 'texte', { libelle: 'Âge du véhicule' }), 'compact'],
    ['"age" inside a word of the label is not the word', champ('x', 'texte', { libelle: 'Page de garde' }), 'genereux'],
    ['a whole number of a few digits', champ('stock_actuel', 'entier'), 'compact'],
    ['a whole number that is a reading', champ('kilometrage', 'entier'), 'modere'],
    ['a whole number that is money', champ('prix_carton', 'entier'), 'genereux'],
    ['a date', champ('echeance', 'date'), 'modere'],
    ['an amount, whatever its key', champ('designation_prix', 'montant'), 'modere'],
    ['a code key', champ('reference_client'), 'modere'],
    ['a code prefix must end the word or be followed by "_"', champ('codex_designation'), 'etendu'],
    ['a list with a long option', champ('x', 'select', { options: ['Oui', 'Une option de vingt-cinq c'] }), 'genereux'],
    ['a list whose key is a place', champ('lieu_depot', 'select', { options: ['A'] }), 'genereux'],
    ['a list keyed like a name stays a list', champ('designation_type', 'select', { options: ['A'] }), 'modere'],
    ['a name key', champ('nom_client'), 'etendu'],
    ['"nom complet" in the label', champ('parent', 'texte', { libelle: 'Nom complet du parent' }), 'etendu'],
    ['a place key', champ('adresse_livraison'), 'genereux'],
    ['"adresse" in the label', champ('domicile', 'texte', { libelle: 'Adresse' }), 'genereux'],
    ['a short-value key', champ('ville_natale'), 'modere'],
    ['"téléphone" in the label, accents optional', champ('contact', 'texte', { libelle: 'Telephone fixe' }), 'modere'],
    ['a text declared short', champ('prochaine_vidange', 'texte', { court: true }), 'modere'],
    ['anything else', champ('marque'), 'genereux'],
  ])('%s', (_cas, c, profil) => {
    expect(profilChamp(c).profil).toBe(profil);
  });

  it.each<[Profil, number]>([
    ['pleine', 100],
    ['compact', 10],
    ['modere', 20],
    ['genereux', 30],
    ['etendu', 40],
  ])('%s weighs %i', (profil, poids) => {
    const exemple: Record<Profil, DefinitionChamp> = {
      pleine: champ('notes', 'textarea'),
      compact: champ('qte'),
      modere: champ('jour', 'date'),
      genereux: champ('marque'),
      etendu: champ('nom_client'),
    };
    expect(profilChamp(exemple[profil])).toEqual({ profil, poids });
  });
});

// Keys whose profile is known from the table above, one per weight.
const DE_POIDS: Readonly<Record<number, (n: number) => DefinitionChamp>> = {
  10: (n) => champ(`qte_${n}`, 'entier'),
  20: (n) => champ(`date_${n}`, 'date'),
  30: (n) => champ(`marque_${n}`),
  40: (n) => champ(`designation_${n}`),
  100: (n) => champ(`notes_${n}`, 'textarea'),
};

function formulaire(poids: readonly number[]): DefinitionModule {
  const champs = poids.map((p, n) => {
    const fabrique = DE_POIDS[p];
    if (!fabrique) throw new Error(`no field of weight ${p}`);
    return fabrique(n);
  });
  return {
    id: 'essai',
    nom: 'Essai',
    nomCourt: 'Essai',
    icone: 'document',
    table: 'essai',
    objetCentral: 'Essai',
    champs,
    colonnes: [],
    triDefaut: { colonne: '', sens: 'asc' },
    indicateurs: [],
    documents: [],
    exemples: [],
  };
}

/** Rows as weights and widths, "poids:largeur", which reads better than keys in a table of cases. */
const rangees = (poids: readonly number[]): string[][] => {
  const module = formulaire(poids);
  const poidsDe = new Map(module.champs.map((c) => [c.cle, profilChamp(c).poids]));
  return rangeesLarges(module).map((r) => r.map((c) => `${poidsDe.get(c.cle)}:${c.largeur}`));
};

describe('rangeesLarges', () => {
  it.each<[string, number[], string[][]]>([
    ['a row totalling 100 keeps its weights', [40, 20, 30, 10], [['40:40', '20:20', '30:30', '10:10']]],
    ['a full-width field takes a row of its own', [20, 100, 20], [['20:100'], ['100:100'], ['20:100']]],
    ['a fifth field starts a new row', [10, 10, 10, 10, 20, 100], [['10:34', '10:33', '10:33'], ['10:33', '20:67'], ['100:100']]],
    ['a lone narrow field joins the row above within 115', [40, 40, 30], [['40:37', '40:36', '30:27']]],
    ['a merged row may reach four fields', [30, 30, 30, 20], [['30:28', '30:27', '30:27', '20:18']]],
    ['a lone field heavier than 30 stays alone', [40, 40, 40], [['40:50', '40:50'], ['40:100']]],
    ['a lone field takes the last field of a full row above', [20, 20, 20, 20, 20], [['20:34', '20:33', '20:33'], ['20:50', '20:50']]],
    ['a lone field under a lone full-width field stays alone', [100, 20], [['100:100'], ['20:100']]],
    ['the first row is never merged', [20, 100], [['20:100'], ['100:100']]],
  ])('%s', (_cas, poids, attendu) => {
    expect(rangees(poids)).toEqual(attendu);
  });
});

describe('repartirLargeurs', () => {
  it.each<[string, number[], number[]]>([
    ['weights totalling 100 are the widths', [40, 20, 30, 10], [40, 20, 30, 10]],
    ['a missing point goes to the largest remainder', [20, 40, 30], [22, 45, 33]],
    ['equal remainders: the heavier field first', [10, 30, 40], [12, 38, 50]],
    ['equal remainders and weights: the earlier field first', [20, 20, 20], [34, 33, 33]],
    ['two missing points over three equal remainders', [10, 20, 20, 20], [14, 29, 29, 28]],
    ['no width under 10; the excess comes off the widest', [2, 2, 196], [10, 10, 80]],
    ['excess between equal widths: the earlier field gives first', [1, 1, 99, 99, 99], [10, 10, 26, 27, 27]],
  ])('%s', (_cas, poids, attendu) => {
    const largeurs = repartirLargeurs(poids);
    expect(largeurs).toEqual(attendu);
    expect(largeurs.reduce((s, l) => s + l, 0)).toBe(100);
  });
});

describe('rangeesTelephone', () => {
  const court = (cle: string): DefinitionChamp => champ(cle, 'texte', { court: true });
  it('pairs half-width fields two by two; an unpaired one and every other field fill the row', () => {
    const module = { ...formulaire([]), champs: [court('a'), court('b'), court('c'), champ('long'), court('d'), court('e')] };
    expect(rangeesTelephone(module, 'FCFA')).toEqual([
      [
        { cle: 'a', demi: true },
        { cle: 'b', demi: true },
      ],
      [{ cle: 'c', demi: false }],
      [{ cle: 'long', demi: false }],
      [
        { cle: 'd', demi: true },
        { cle: 'e', demi: true },
      ],
    ]);
  });
});
