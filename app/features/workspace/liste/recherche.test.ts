// Search text, status filter and base order of the list, on the catalogue's own samples.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import {
  TOUS,
  creerIndexRecherche,
  filtrerEnregistrements,
  indexRecherche,
  normaliserTexte,
  optionsFiltreStatut,
  ordreDeBase,
} from './recherche';
import { exemplesStockes } from '../../../domain/catalogue/testEnregistrements';
import { FILTRE_REAPPRO } from '../../alertes/reapprovisionnement';

const module1 = trouverModule('module1');

/** The three module1 samples, the third one an electrical repair. */
function reparations(): EnregistrementMetier[] {
  const [a, b, c] = exemplesStockes('module1');
  return [a!, b!, { ...c!, panne_intervention: 'Électricité / Alternateur / Démarreur' }];
}

const ids = (records: readonly EnregistrementMetier[]) => records.map((e) => e.id);

describe('normaliserTexte', () => {
  it.each([
    ['  Électricité ', 'electricite'],
    ['DÉMARREUR', 'demarreur'],
    ['Ça, où, naïve', 'ca, ou, naive'],
    ["Main-d'œuvre", "main-d'œuvre"],
    ['e\u0301te\u0301', 'ete'],
  ])('%j → %j', (texte, attendu) => {
    expect(normaliserTexte(texte)).toBe(attendu);
  });
});

describe('filtrerEnregistrements', () => {
  const cas: [string, string, string, (string | undefined)[]][] = [
    ['accents and case ignored', 'electricite', TOUS, ['ex-module1-3']],
    ['accented upper-case query', '  ÉLECTRICITÉ ', TOUS, ['ex-module1-3']],
    ['the id is searched', 'ex-module1-2', TOUS, ['ex-module1-2']],
    ['part of modifie_le is searched', '08:01', TOUS, ['ex-module1-1']],
    ['a computed value is searched as text', '42000', TOUS, ['ex-module1-1']],
    ['a blank query keeps all', '   ', TOUS, ['ex-module1-1', 'ex-module1-2', 'ex-module1-3', 'vide']],
    ['status filter alone', '', 'Livré & Soldé', ['ex-module1-2', 'ex-module1-3']],
    ['status filter and search together', 'moto', 'Livré & Soldé', ['ex-module1-3']],
    ['search matching only filtered-out records', 'corolla', 'Livré & Soldé', []],
    ['status must match exactly, not in part', '', 'Livré', []],
    ['absent values are not the word "undefined"', 'undefined', TOUS, []],
  ];
  it.each(cas)('%s', (_nom, recherche, filtreStatut, attendus) => {
    const records = [...reparations(), { id: 'vide', champ_absent: undefined }];
    const trouves = filtrerEnregistrements(records, { recherche, filtreStatut }, module1);
    expect(ids(trouves)).toEqual(attendus);
    // The cached index must answer exactly as the plain search does.
    expect(ids(filtrerEnregistrements(records, { recherche, filtreStatut }, module1, creerIndexRecherche()))).toEqual(
      attendus,
    );
  });

  it('keeps the order it was given', () => {
    const records = reparations().reverse();
    expect(ids(filtrerEnregistrements(records, { recherche: 'grl', filtreStatut: TOUS }, module1))).toEqual([
      'ex-module1-3',
      'ex-module1-2',
      'ex-module1-1',
    ]);
  });

  it('ignores the status filter of a module that has no status field', () => {
    const sansStatut = { ...module1, champs: module1.champs.filter((c) => c.type !== 'statut') };
    const trouves = filtrerEnregistrements(reparations(), { recherche: '', filtreStatut: 'Livré & Soldé' }, sansStatut);
    expect(trouves).toHaveLength(3);
  });

  it('an index computes each record once and follows a record replaced by a new object', () => {
    const index = creerIndexRecherche();
    const [a] = reparations();
    expect(index.texte(a!)).toBe(index.texte(a!));
    const modifie = { ...a!, nom_client: 'Mme Bérénice Nouvelle' };
    expect(index.texte(modifie)).toContain('berenice');
    expect(index.texte(a!)).not.toContain('berenice');
  });

  it('indexRecherche holds the same text as the cached index', () => {
    const records = reparations();
    const parCarte = indexRecherche(records);
    const index = creerIndexRecherche();
    for (const e of records) expect(parCarte.get(e)).toBe(index.texte(e));
  });
});

describe('optionsFiltreStatut', () => {
  it('starts with "Tous" then the status options', () => {
    expect(optionsFiltreStatut(trouverModule('module5'))).toEqual([
      { valeur: 'TOUS', libelle: 'Tous' },
      { valeur: 'Validé', libelle: 'Validé' },
      { valeur: 'À pointer', libelle: 'À pointer' },
      { valeur: 'Justificatif en attente', libelle: 'Justificatif en attente' },
    ]);
  });
});

describe('ordreDeBase', () => {
  it('puts the last saved first, records without a date last, ties in their given order', () => {
    const records: EnregistrementMetier[] = [
      { id: 'sans-date' },
      { id: 'ancien', modifie_le: '2026-11-28T10:00:00.000Z' },
      { id: 'egal-1', modifie_le: '2026-11-29T10:00:00.000Z' },
      { id: 'recent', modifie_le: '2026-11-30T09:00:00.000Z' },
      { id: 'egal-2', modifie_le: '2026-11-29T10:00:00.000Z' },
    ];
    expect(ids(ordreDeBase(records))).toEqual(['recent', 'egal-1', 'egal-2', 'ancien', 'sans-date']);
    expect(ids(records)[0]).toBe('sans-date');
  });
});

describe('the stock list filter on parts to buy again', () => {
  it('keeps the parts at or below their threshold, together with the search', () => {
    const stocks = exemplesStockes('module3');
    const module3 = trouverModule('module3');
    expect(ids(filtrerEnregistrements(stocks, { recherche: '', filtreStatut: FILTRE_REAPPRO }, module3))).toEqual(['ex-module3-2']);
    expect(filtrerEnregistrements(stocks, { recherche: 'huile', filtreStatut: FILTRE_REAPPRO }, module3)).toEqual([]);
  });
});
