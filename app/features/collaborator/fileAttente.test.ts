// The offline queue as stored, its replace-by-op_uuid rule, and the shared view built from a
// snapshot with the queue laid over it.
import { expect, test } from 'vitest';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import type { Mutation } from './client';
import { CLE_FILE, ajouterAFile, construireVue, ecrireFile, lireFile, sansEntreesDe } from './fileAttente';

const T = 'ordres_reparation';
const upsert = (op: string, id: string, extra: Record<string, unknown> = {}): Mutation => ({
  op_uuid: op,
  type: 'upsert',
  table: T,
  record: { id, ...extra },
  cree_le: '2026-01-01T00:00:00.000Z',
});
const suppression = (op: string, id: string): Mutation => ({ op_uuid: op, type: 'delete', table: T, id, cree_le: '' });

test('an entry with the same op_uuid is replaced, the new one going to the end', () => {
  const file = [upsert('a', 'r1', { v: 1 }), upsert('b', 'r2'), upsert('c', 'r3')];
  const apres = ajouterAFile(file, upsert('a', 'r1', { v: 2 }));
  expect(apres.map((m) => m.op_uuid)).toEqual(['b', 'c', 'a']);
  expect(apres[2]?.record).toEqual({ id: 'r1', v: 2 });
  expect(ajouterAFile(file, upsert('d', 'r4')).map((m) => m.op_uuid)).toEqual(['a', 'b', 'c', 'd']);
});

test('the stored queue survives a round trip; damaged text or entries read as empty or skipped', () => {
  const prefs = creerMagasinMemoire();
  ecrireFile(prefs, [upsert('a', 'r1'), suppression('b', 'r2')]);
  expect(lireFile(prefs).map((m) => m.op_uuid)).toEqual(['a', 'b']);
  prefs.ecrire(CLE_FILE, '{not json');
  expect(lireFile(prefs)).toEqual([]);
  prefs.ecrire(CLE_FILE, JSON.stringify([{ op_uuid: '', type: 'upsert', table: T }, { type: 'x' }, suppression('c', 'r3')]));
  expect(lireFile(prefs).map((m) => m.op_uuid)).toEqual(['c']);
  ecrireFile(prefs, []);
  expect(prefs.lire(CLE_FILE)).toBeNull();
});

test('the shared view: the five tables, a queued upsert replaces or goes first, a delete removes', () => {
  const tables = { [T]: [{ id: 'r1', n: 'old' }, { id: 'r2' }], caisse_garage: 'not a list', inconnue: [{ id: 'x' }] };
  const vue = construireVue(tables, [upsert('a', 'r1', { n: 'new' }), upsert('b', 'r9'), suppression('c', 'r2')]);
  expect(vue[T]).toEqual([{ id: 'r9' }, { id: 'r1', n: 'new' }]);
  expect(vue.caisse_garage).toEqual([]);
  expect(Object.keys(vue)).toHaveLength(5);
  expect(vue.inconnue).toBeUndefined();
});

test('settling a conflict drops every queued change of that record only', () => {
  const file = [upsert('a', 'r1'), upsert('b', 'r2'), suppression('c', 'r1'), { ...upsert('d', 'r1'), table: 'caisse_garage' }];
  expect(sansEntreesDe(file, T, 'r1').map((m) => m.op_uuid)).toEqual(['b', 'd']);
});
