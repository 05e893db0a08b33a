// The package's shape, the refusal of files that are not packages, and the sorting of received
// records (add, replace, conflict, ignore) under the version and equality rules.
import { describe, expect, test } from 'vitest';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { classerEnregistrements, construirePaquet, lirePaquet, memeContenu, nomFichierPaquet, textePaquet } from './paquet';

const T = 'ordres_reparation';

const fiche = (champs: EnregistrementMetier = {}): EnregistrementMetier => ({
  id: 'r1',
  op_uuid: 'op-1',
  version_enregistrement: 2,
  cree_le: '2026-11-29T08:00:00.000Z',
  modifie_le: '2026-11-29T08:00:00.000Z',
  est_exemple: false,
  est_formation: false,
  nom_client: 'Awa',
  quantite: 1,
  ...champs,
});

describe('construirePaquet', () => {
  test('keys in file order, every module table in catalogue order, practice records left out', () => {
    const tables = new Map([
      ['caisse_garage', [fiche({ id: 'c1' })]],
      [T, [fiche({ id: 'vrai' }), fiche({ id: 'entrainement', est_formation: true }), fiche({ id: 'exemple', est_exemple: true })]],
    ]);
    const paquet = construirePaquet(tables, [], 'GRL-0A1B2C3D', '2026-12-01T10:00:00.000Z');
    expect(Object.keys(paquet)).toEqual(['version_format', 'appareil_emetteur', 'genere_le', 'tables', 'tombstones']);
    expect(Object.keys(paquet.tables)).toEqual(['ordres_reparation', 'tarifs_main_oeuvre', 'stocks_pieces', 'clients_vehicules', 'caisse_garage']);
    expect(paquet.tables[T]!.map((e) => e.id)).toEqual(['vrai', 'exemple']);
    expect(paquet.tables.tarifs_main_oeuvre).toEqual([]);
    expect(paquet.tombstones).toEqual([]);
    expect(paquet.version_format).toBe(1);
    expect(textePaquet(paquet)).toMatch(/^\{\n {2}"version_format": 1,\n {2}"appareil_emetteur": "GRL-0A1B2C3D",/);
    expect(nomFichierPaquet(1764583200000)).toBe('sync-grl-1764583200000.json');
  });
});

describe('lirePaquet', () => {
  test.each([
    ['not JSON', '{"tables":'],
    ['JSON but not an object', '[1, 2]'],
    ['null', 'null'],
    ['a record without an id', JSON.stringify({ tables: { [T]: [{ nom_client: 'x' }] } })],
    ['a record whose id is a number', JSON.stringify({ tables: { [T]: [{ id: 5 }] } })],
    ['a table holding a text', JSON.stringify({ tables: { [T]: ['r1'] } })],
  ])('refuses %s', (_cas, texte) => {
    expect(lirePaquet(texte)).toBeNull();
  });

  test('keeps module tables that are arrays, skips the rest, and keeps only readable tombstones', () => {
    const recu = lirePaquet(
      JSON.stringify({
        tables: { caisse_garage: [{ id: 'c1' }], [T]: [{ id: 'r1' }], stocks_pieces: 'rien', comptes: [{ id: 'x' }] },
        tombstones: [{ table: T, id: 'r9', deleted_at: 'd', deleted_by: 'u', extra: 1 }, null, 'r8', { table: T }, { table: T, id: 'r7' }],
      }),
    );
    expect(recu?.tables.map((t) => t.table)).toEqual([T, 'caisse_garage']);
    expect(recu?.tombstones).toEqual([
      { table: T, id: 'r9', deleted_at: 'd', deleted_by: 'u' },
      { table: T, id: 'r7', deleted_at: '', deleted_by: '' },
    ]);
  });

  test('a package with neither tables nor tombstones is empty, not refused', () => {
    expect(lirePaquet('{}')).toEqual({ tables: [], tombstones: [] });
  });
});

describe('classerEnregistrements', () => {
  type Cas = [string, EnregistrementMetier[], EnregistrementMetier[], { ajouter: string[]; remplacer: string[]; conflits: string[] }];
  const aucun = { ajouter: [], remplacer: [], conflits: [] };
  test.each<Cas>([
    ['an empty device takes every record', [], [fiche({ id: 'a' }), fiche({ id: 'b' })], { ...aucun, ajouter: ['a', 'b'] }],
    ['the same records again change nothing', [fiche({ id: 'a' })], [fiche({ id: 'a' })], aucun],
    ['newer there (3 over 2): replaced', [fiche()], [fiche({ version_enregistrement: 3, nom_client: 'B' })], { ...aucun, remplacer: ['r1'] }],
    ['older there (2 under 3): the local one stays, silently', [fiche({ version_enregistrement: 3 })], [fiche({ nom_client: 'B' })], aucun],
    ['same version, only modifie_le differs: no conflict', [fiche()], [fiche({ modifie_le: '2026-12-01T00:00:00.000Z' })], aucun],
    ['same version, only op_uuid differs: no conflict', [fiche()], [fiche({ op_uuid: 'op-2' })], aucun],
    ['same version, one field differs: a conflict', [fiche()], [fiche({ quantite: 2 })], { ...aucun, conflits: ['r1'] }],
    ['same version, a field only one side has: a conflict', [fiche()], [fiche({ note: 'x' })], { ...aucun, conflits: ['r1'] }],
    ['missing versions count as 1', [fiche({ version_enregistrement: undefined })], [fiche({ version_enregistrement: 2 })], { ...aucun, remplacer: ['r1'] }],
  ])('%s', (_cas, locaux, recus, attendu) => {
    const c = classerEnregistrements(locaux, recus, T);
    expect({
      ajouter: c.aAjouter.map((e) => e.id),
      remplacer: c.aRemplacer.map((e) => e.id),
      conflits: c.conflits.map((x) => x.id),
    }).toEqual(attendu);
  });

  test('a conflict carries both sides, the table and its source', () => {
    const local = fiche();
    const distant = fiche({ quantite: 2 });
    expect(classerEnregistrements([local], [distant], T).conflits).toEqual([{ table: T, id: 'r1', local, distant, source: 'paquet' }]);
  });

  test('the replaced record is the received one, write time and identifier included', () => {
    const recu = fiche({ version_enregistrement: 3, op_uuid: 'op-la-bas', modifie_le: '2026-12-02T00:00:00.000Z' });
    expect(classerEnregistrements([fiche()], [recu], T).aRemplacer).toEqual([recu]);
  });

  test('equality reads the fields in the records own order', () => {
    expect(memeContenu({ id: 'a', x: 1, modifie_le: 'u' }, { id: 'a', x: 1 })).toBe(true);
    expect(memeContenu({ id: 'a', x: 1, y: 2 }, { id: 'a', y: 2, x: 1 })).toBe(false);
  });
});
