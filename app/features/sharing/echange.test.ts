// What the collaborators' changes do to the store and the module counts: a replayed operation is
// written once, a practice record stays uncounted, and the counts never go below zero.
import { describe, expect, it } from 'vitest';
import { sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import { listerJournalRecent } from '../../domain/store/journal';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { appliquerMutations, comptesAjustes } from './echange';
import type { MutationWifi } from './hotePartage';

const T = 'caisse_garage';
const upsert = (id: string, op: string): MutationWifi => ({ type: 'upsert', table: T, record: { id, op_uuid: op }, utilisateur: 'ali', op_uuid: op });
const suppression = (id: string): MutationWifi => ({ type: 'delete', table: T, id, utilisateur: 'ali' });

describe('appliquerMutations', () => {
  it.each([
    ['a new record', [upsert('n', 'op-1')], 1, 1],
    ['the same operation twice', [upsert('n', 'op-1'), upsert('n', 'op-1')], 2, 1],
    ['a change of a shared record', [upsert('partage', 'op-2')], 1, 0],
    ['a practice record made shared', [upsert('exercice', 'op-3')], 1, 1],
    ['a deleted shared record', [suppression('partage')], 1, -1],
    ['a deleted practice record', [suppression('exercice')], 1, 0],
    ['a mutation without table or record', [{ type: 'upsert', table: T }, { type: 'purge', table: T, id: 'x' }], 0, 0],
  ])('%s', async (_cas, mutations, ecrites, ecart) => {
    const magasin = await magasinDeTest();
    await sauvegarderEnregistrement(magasin, T, { id: 'partage' }, 'patron');
    await sauvegarderEnregistrement(magasin, T, { id: 'exercice' }, 'patron', true);
    const avant = (await listerJournalRecent(magasin, 50)).length;
    const bilan = await appliquerMutations(magasin, mutations);
    expect(bilan.ecrites).toBe(ecrites);
    expect(bilan.ecarts.get(T) ?? 0).toBe(ecart);
    // A replay is answered by the stored record: no second journal entry.
    if (mutations.length === 2 && ecrites === 2) expect((await listerJournalRecent(magasin, 50)).length).toBe(avant + 1);
  });
});

describe('comptesAjustes', () => {
  it('moves the module of each table and never below zero', () => {
    expect(comptesAjustes({ module5: 2, module1: 1 }, new Map([['caisse_garage', -5], ['ordres_reparation', 2], ['inconnue', 3]]))).toEqual({
      module5: 0,
      module1: 3,
    });
  });
});
