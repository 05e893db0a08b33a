// Device short identifier: which source wins, the kept preference, and hashes checked against values
// computed outside this code (printf '%s' '<source>|com.talvik.garolan_auto' | sha256sum).
import { describe, expect, it, vi } from 'vitest';
import { creerMagasinMemoire, type MagasinCles } from '../platform/magasinCles';
import {
  CLE_IDENTIFIANT_APPAREIL,
  calculerIdentifiantCourtAppareil,
  identifiantCompletAppareil,
  type DependancesAppareil,
} from './appareil';

const UUID = '00112233-4455-4677-8899-aabbccddeeff';
// sha256("abc|com.talvik.garolan_auto")
const COMPLET_ABC = 'dec9aaf68188c23c4f374185b1beca63538521bc48007975667cead4a85b73fc';
const COURT_ABC = 'GRL-DEC9AAF6';
// sha256("APP-00112233-4455-4677-8899-aabbccddeeff|com.talvik.garolan_auto") starts 55ded57d
const COURT_PREFERENCE = 'GRL-55DED57D';
// sha256("POSTE-LOCAL-FALLBACK|com.talvik.garolan_auto") starts b6151580
const COURT_REPLI = 'GRL-B6151580';

function dependances(lireSourceHote?: () => Promise<unknown>, preferences: MagasinCles = creerMagasinMemoire()) {
  const uuid = vi.fn(() => UUID);
  const deps: DependancesAppareil = { lireSourceHote, preferences, uuid };
  return { deps, uuid, preferences };
}

describe('identifiantCompletAppareil', () => {
  it('hashes the source with the application suffix', () => {
    expect(identifiantCompletAppareil('abc')).toBe(COMPLET_ABC);
  });
});

describe('calculerIdentifiantCourtAppareil', () => {
  it.each([
    ['the plain machine id', 'abc'],
    ['the machine id with surrounding white space', '  abc\r\n'],
  ])('takes %s from the host and leaves the preferences alone', async (_cas, reponse) => {
    const { deps, uuid, preferences } = dependances(async () => reponse);
    expect(await calculerIdentifiantCourtAppareil(deps)).toBe(COURT_ABC);
    expect(uuid).not.toHaveBeenCalled();
    expect(preferences.lire(CLE_IDENTIFIANT_APPAREIL)).toBeNull();
  });

  it.each<[string, (() => Promise<unknown>) | undefined]>([
    ['the host fallback text', async () => 'POSTE-LOCAL-FALLBACK'],
    ['the host fallback text padded', async () => ' POSTE-LOCAL-FALLBACK\n'],
    ['an empty answer', async () => '   '],
    ['an answer that is not text', async () => null],
    ['a host that fails', () => Promise.reject(new Error('commande inconnue'))],
    ['a host that throws before answering', () => { throw new Error('pont cassé'); }],
    ['no host at all', undefined],
  ])('falls back to a created preference on %s', async (_cas, hote) => {
    const { deps, preferences } = dependances(hote);
    expect(await calculerIdentifiantCourtAppareil(deps)).toBe(COURT_PREFERENCE);
    expect(preferences.lire(CLE_IDENTIFIANT_APPAREIL)).toBe(`APP-${UUID}`);
  });

  it('creates the preference once and reuses it on later calls', async () => {
    const { deps, uuid } = dependances(async () => 'POSTE-LOCAL-FALLBACK');
    const premier = await calculerIdentifiantCourtAppareil(deps);
    const second = await calculerIdentifiantCourtAppareil({ ...deps, uuid: () => 'ffffffff-ffff-4fff-bfff-ffffffffffff' });
    expect([premier, second]).toEqual([COURT_PREFERENCE, COURT_PREFERENCE]);
    expect(uuid).toHaveBeenCalledTimes(1);
  });

  it('reuses an id kept by an earlier run', async () => {
    const preferences = creerMagasinMemoire();
    preferences.ecrire(CLE_IDENTIFIANT_APPAREIL, `APP-${UUID}`);
    const { deps, uuid } = dependances(undefined, preferences);
    expect(await calculerIdentifiantCourtAppareil(deps)).toBe(COURT_PREFERENCE);
    expect(uuid).not.toHaveBeenCalled();
  });

  it('still answers when the preferences store throws on every call', async () => {
    const casse: MagasinCles = {
      lire: () => { throw new Error('stockage refusé'); },
      ecrire: () => { throw new Error('stockage refusé'); },
      supprimer: () => undefined,
    };
    const { deps } = dependances(undefined, casse);
    expect(await calculerIdentifiantCourtAppareil(deps)).toBe(COURT_PREFERENCE);
  });

  it('uses the shared fallback source and writes nothing when no UUID can be drawn', async () => {
    const { deps, preferences } = dependances();
    const sansHasard = { ...deps, uuid: () => { throw new Error('crypto absent'); } };
    expect(await calculerIdentifiantCourtAppareil(sansHasard)).toBe(COURT_REPLI);
    expect(preferences.lire(CLE_IDENTIFIANT_APPAREIL)).toBeNull();
  });
});
