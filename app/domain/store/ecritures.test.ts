// The write log readers rely on to re-read only what changed: ids gathered since a generation, and
// "anything" whenever a write named no ids or the reader is further behind than the log keeps.
import { describe, expect, it } from 'vitest';
import { changementsDepuis, ecouterEcritures, generationTable, noterEcriture, TRACES_GARDEES } from './ecritures';
import { magasinDeTest } from './testMagasin';

const ids = (table: string, ...liste: string[]) => new Map([[table, liste]]);

describe('changementsDepuis', () => {
  it.each([
    ['nothing since', [], 0, new Set<string>()],
    ['ids of every later write', [ids('t', 'a'), ids('t', 'b', 'a')], 0, new Set(['a', 'b'])],
    ['only the writes after the generation', [ids('t', 'a'), ids('t', 'b')], 1, new Set(['b'])],
    ['a write without ids', [ids('t', 'a'), undefined], 0, null],
    ['a generation the log never reached', [ids('t', 'a')], 5, null],
  ])('%s', async (_cas, ecritures, depuis, attendu) => {
    const magasin = await magasinDeTest();
    for (const e of ecritures) noterEcriture(magasin, ['t'], e);
    expect(changementsDepuis(magasin, 't', depuis)).toEqual({ generation: ecritures.length, ids: attendu });
  });

  it('forgets the oldest writes, and tells listeners of each write', async () => {
    const magasin = await magasinDeTest();
    const vus: string[][] = [];
    const arreter = ecouterEcritures(magasin, (tables) => vus.push([...tables]));
    for (let i = 0; i <= TRACES_GARDEES; i += 1) noterEcriture(magasin, ['t', 'u'], ids('t', `id-${i}`));
    arreter();
    noterEcriture(magasin, ['t']);
    expect(vus).toHaveLength(TRACES_GARDEES + 1);
    expect(changementsDepuis(magasin, 't', 0).ids).toBeNull();
    expect(changementsDepuis(magasin, 't', 1).ids).toBeNull();
    expect(generationTable(magasin, 'u')).toBe(TRACES_GARDEES + 1);
    expect(changementsDepuis(magasin, 'u', TRACES_GARDEES).ids).toBeNull();
  });
});
