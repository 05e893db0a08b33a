// The three documents built from records: record sheets in both orientations, list statements with
// their columns, totals and references, and the blank form.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../domain/catalogue/recherche';
import { miseEnPageVide } from '../../domain/documents/miseEnPage';
import { STRUCTURE_PAR_DEFAUT } from '../../domain/structure/structure';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import {
  colonnesEtat,
  etatEnregistrements,
  etatEnregistrementsParTranches,
  ficheEnregistrement,
  ficheVierge,
  valeurTexte,
} from './construction';

const NBSP = '\u00a0';
const contexte = { structure: { ...STRUCTURE_PAR_DEFAUT }, aujourdhui: '13/12/2026' };
const module1 = trouverModule('module1');
const [r1, r2, r3] = exemplesStockes('module1');

describe('record sheet', () => {
  it('portrait: one row per field, label and value, 34 % / 66 %', () => {
    const d = ficheEnregistrement(module1, r1!, 'portrait', contexte);
    expect([d.titre, d.reference, d.signable, d.entetes, d.largeursColonnes]).toEqual([
      'Ordre de réparation',
      'REP-GRL-001',
      true,
      ['Rubrique', 'Information enregistrée'],
      ['34%', '66%'],
    ]);
    expect(d.lignes).toHaveLength(module1.champs.length);
    expect(d.lignes[0]).toEqual(['N° fiche / facture', 'REP-GRL-001']);
    expect(d.lignes.find(([l]) => l === 'Total facture')?.[1]).toBe(`42${NBSP}000 FCFA`);
  });

  it('landscape: 15 fields give 8 rows of four columns, the last right-hand pair empty', () => {
    const d = ficheEnregistrement(module1, r1!, 'landscape', contexte);
    expect(module1.champs).toHaveLength(15);
    expect(d.lignes).toHaveLength(8);
    expect(d.lignes.every((l) => l.length === 4)).toBe(true);
    expect(d.lignes[7]!.slice(2)).toEqual(['', '']);
    expect(d.lignes[0]!.slice(2)).toEqual([module1.champs[8]!.libelle, expect.any(String)]);
    expect(d.largeursColonnes).toEqual(['19%', '31%', '19%', '31%']);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['empty first column: no reference line', { numero_fiche: '' }, ''],
    ['missing first column: the identifier', { numero_fiche: undefined, id: 'abcdef123456' }, 'abcdef12'],
  ])('%s', (_cas, changement, reference) => {
    const e = { ...r1!, ...changement };
    if (changement.numero_fiche === undefined) delete e.numero_fiche;
    expect(ficheEnregistrement(module1, e, 'portrait', contexte).reference).toBe(reference);
  });

  it('an empty field reads "—", a money field its amount, a number its plain form', () => {
    const d = ficheEnregistrement(module1, { ...r1!, observations: '  ', quantite: 10.5, montant_verse: '' }, 'portrait', contexte);
    const valeur = (libelle: string) => d.lignes.find(([l]) => l === libelle)?.[1];
    expect(valeur(module1.champs.find((c) => c.cle === 'observations')!.libelle)).toBe('—');
    expect(valeur('Nb interventions')).toBe('10.5');
    expect(valeur('Avance / Réglé')).toBe('0 FCFA');
  });
});

describe('list statement', () => {
  const etat = (recs = [r1!, r2!, r3!], orientation: 'portrait' | 'landscape' = 'portrait') =>
    etatEnregistrements(module1, recs, { titre: 'État — Réparations', orientation, miseEnPage: miseEnPageVide() }, contexte);

  it('two or more records with a money column: TOTAL (n) and the sums, no reference', () => {
    const d = etat();
    expect(d.ligneTotaux).toEqual(['TOTAL (3)', '', '', '', '', `94${NBSP}500 FCFA`]);
    expect(d.reference).toBeUndefined();
    expect(d.lignes.map((l) => l[5])).toEqual([`42${NBSP}000 FCFA`, `38${NBSP}000 FCFA`, `14${NBSP}500 FCFA`]);
  });

  it('one record: a reference, no totals row', () => {
    const d = etat([r2!]);
    expect([d.reference, d.ligneTotaux]).toEqual(['REP-GRL-002', undefined]);
  });

  it.each([
    ['portrait', 6],
    ['landscape', 9],
  ] as const)('%s keeps %i columns; landscape adds the next non-note fields', (orientation, n) => {
    const colonnes = colonnesEtat(module1, orientation);
    expect(colonnes).toHaveLength(n);
    expect(colonnes.slice(0, 6)).toEqual(module1.colonnes);
    const ajoutees = colonnes.slice(6).map((cle) => module1.champs.find((c) => c.cle === cle)!.type);
    expect(ajoutees.includes('textarea')).toBe(false);
  });

  it('layouts resolve from the module table layout: header with "__header__", cells by record id', () => {
    const miseEnPage = { ...miseEnPageVide(), cellules: { [`${r2!.id}::date_entree`]: { v: 'top' as const, pad: 'confort' as const } } };
    const d = etatEnregistrements(module1, [r1!, r2!], { titre: 't', orientation: 'portrait', miseEnPage }, contexte);
    expect(d.alignementsEntetes?.[5]).toEqual({ h: 'right', v: 'middle', pad: 'normal' });
    expect(d.alignementsCellules?.[1]?.[1]).toEqual({ h: 'center', v: 'top', pad: 'confort' });
    expect(d.densiteTableau).toBe('normal');
  });

  it('built a slice at a time, a long statement is the same, with the thread given back between slices', async () => {
    const recs = Array.from({ length: 1234 }, (_, i) => ({ ...[r1!, r2!, r3!][i % 3]!, id: `r${i}`, numero_fiche: `ORD-${i}` }));
    const miseEnPage = { ...miseEnPageVide(), cellules: { 'r1100::nom_client': { h: 'right' as const } } };
    const options = { titre: 'État', orientation: 'landscape' as const, miseEnPage };
    let cessions = 0;
    const parTranches = await etatEnregistrementsParTranches(module1, recs, options, contexte, async () => {
      cessions++;
    });
    expect(parTranches).toEqual(etatEnregistrements(module1, recs, options, contexte));
    expect(cessions).toBe(3);
  });
});

describe('blank form', () => {
  it.each([
    ['portrait', 5, 12],
    ['landscape', 8, 10],
  ] as const)('%s: Repère, %i fields, Reporté, Réf. app; %i numbered rows', (orientation, champs, lignes) => {
    const d = ficheVierge(module1, orientation, contexte);
    const attendus = module1.champs.filter((c) => c.type !== 'calcule').slice(0, champs).map((c) => c.libelle);
    expect(d.entetes).toEqual(['Repère', ...attendus, 'Reporté', 'Réf. app']);
    expect(d.lignes).toHaveLength(lignes);
    expect(d.lignes[lignes - 1]).toEqual([String(lignes), ...attendus.map(() => ''), '[ ]', '']);
    expect([d.titre, d.signable, d.reference]).toEqual([`Fiche de saisie vierge — ${module1.nom}`, false, undefined]);
  });
});

it.each<[unknown, string]>([
  [4, '4'],
  [10.5, '10.5'],
  ['29/11/2026', '29/11/2026'],
  [undefined, ''],
  [null, ''],
])('valeurTexte(%j) = %j', (valeur, texte) => {
  expect(valeurTexte(valeur)).toBe(texte);
});
