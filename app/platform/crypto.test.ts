// Secret hashing against published PBKDF2-HMAC-SHA-256 vectors on every engine, the exact stored
// parameters, salt decoding, engine choice and the worker's fallbacks; salts from injected sources.
import { describe, expect, it } from 'vitest';
import {
  choisirHacheur,
  genererSelHex,
  hacherAvecNoble,
  hacherAvecWebCrypto,
  hacherDansWorker,
  hacherSecret,
  hexDepuisOctets,
  octetsDepuisHex,
  type DemandePbkdf2,
  type Pbkdf2,
  type ReponsePbkdf2,
  type WorkerPbkdf2,
} from './crypto';
import { repondre } from './pbkdf2.worker';
import type { SourceAleatoire } from './random';

const utf8 = (texte: string) => new TextEncoder().encode(texte);

/** Stands in for the module worker: runs the real worker handler, or fails to start like a blocked script. */
class WorkerEnMemoire implements WorkerPbkdf2 {
  onmessage: ((evenement: MessageEvent<ReponsePbkdf2>) => void) | null = null;
  onerror: ((evenement: ErrorEvent) => void) | null = null;
  demandes = 0;
  termine = false;

  constructor(private readonly demarre = true) {}

  postMessage(demande: DemandePbkdf2): void {
    this.demandes++;
    setTimeout(() => {
      if (!this.demarre) this.onerror?.(new Event('error', { cancelable: true }) as ErrorEvent);
      else this.onmessage?.(new MessageEvent('message', { data: repondre(structuredClone(demande)) }));
    }, 0);
  }

  terminate(): void {
    this.termine = true;
  }
}

const MOTEURS: [string, Pbkdf2][] = [
  ['WebCrypto', hacherAvecWebCrypto],
  ['noble sur place', hacherAvecNoble],
  ['noble dans le worker', (m, s, p) => hacherDansWorker(m, s, p, () => new WorkerEnMemoire())],
];

// RFC 7914 §11 (the last two) and the widely published SHA-256 counterparts of RFC 6070.
const VECTEURS: [mdp: string, sel: string, iterations: number, attendu: string][] = [
  ['password', 'salt', 1, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
  ['password', 'salt', 2, 'ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43'],
  ['password', 'salt', 4096, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
  [
    'passwordPASSWORDpassword',
    'saltSALTsaltSALTsaltSALTsaltSALTsalt',
    4096,
    '348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9',
  ],
  ['pass\0word', 'sa\0lt', 4096, '89b69d0516f829893c696226650a8687'],
  [
    'passwd',
    'salt',
    1,
    '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783',
  ],
  [
    'Password',
    'NaCl',
    80_000,
    '4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d',
  ],
];

describe.each(MOTEURS)('PBKDF2-HMAC-SHA-256 via %s', (_moteur, hacher) => {
  it.each(VECTEURS)('derives the reference key for %j / %j, c = %i', async (mdp, sel, iterations, attendu) => {
    const cle = await hacher(utf8(mdp), utf8(sel), { iterations, longueur: attendu.length / 2 });
    expect(hexDepuisOctets(cle)).toBe(attendu);
  });
});

describe('hacherSecret', () => {
  const SEL = '9f3a01c47be25d80e6113fa2c9087b5d';

  // Computed with OpenSSL (`openssl kdf ... PBKDF2`): a changed iteration count or key length
  // would lock every existing account out, and would no longer match the other devices.
  it(
    'gives the stored form of a PIN with the real parameters, the same on WebCrypto and on noble',
    async () => {
      const attendu = 'fb33dc850fbd48be58cbcad139abea2818456f47d508e483b7988cc98e2d6c7a';
      expect(await hacherSecret('482913', SEL, { hacheur: hacherAvecWebCrypto })).toBe(attendu);
      expect(await hacherSecret('482913', SEL, { hacheur: hacherAvecNoble })).toBe(attendu);
    },
    60_000,
  );

  it('decodes the hex salt and returns lower-case hex, on the page default engine', async () => {
    const selHex = hexDepuisOctets(utf8('salt')).toUpperCase();
    expect(await hacherSecret('password', selHex, { iterations: 1 })).toBe(VECTEURS[0]![3]);
  });

  // A collaborator's device and the main device must agree on accented passwords: the input is the
  // UTF-8 bytes, not Latin-1 or UTF-16 code units (fixture computed from UTF-8 bytes with OpenSSL).
  it.each(MOTEURS)('hashes the UTF-8 bytes of an accented secret via %s', async (_moteur, hacheur) => {
    const hache = await hacherSecret('Mécanicien-Ça-ñ-€-🚕', SEL, { iterations: 1, hacheur });
    expect(hache).toBe('4837933c522b7124c8e642d23a16d62e2af60767faec70d9337742b0d53e70c6');
  });

  it.each([
    ['an odd number of digits', 'abc', /impair/],
    ['a letter past f', '0g', /non hexadécimal « g » en position 2/],
    ['a space', '00 1', /en position 3/],
    ['a 0x prefix', '0x12', /« x » en position 2/],
    ['an accented letter', 'é0', /« é » en position 1/],
    ['no salt at all', '', /vide/],
  ])('refuses a salt with %s before hashing', async (_cas, selHex, message) => {
    let appels = 0;
    const hacheur: Pbkdf2 = (m, s, p) => (appels++, hacherAvecNoble(m, s, p));
    await expect(hacherSecret('482913', selHex, { iterations: 1, hacheur })).rejects.toThrow(message);
    expect(appels).toBe(0);
  });
});

describe('octetsDepuisHex / hexDepuisOctets', () => {
  it('reads either case and writes lower case, zero-padded', () => {
    expect(Array.from(octetsDepuisHex('00ff7Fa00A'))).toEqual([0x00, 0xff, 0x7f, 0xa0, 0x0a]);
    expect(hexDepuisOctets(new Uint8Array([0x00, 0x0a, 0xf0, 0xff]))).toBe('000af0ff');
  });
});

describe('genererSelHex', () => {
  const octets = (valeurs: number[]): SourceAleatoire => (o) => o.set(valeurs.slice(0, o.length));

  it.each([
    [2, [0x00, 0x0f], '000f'],
    [4, [0xab, 0xcd, 0xef, 0x01], 'abcdef01'],
  ])('writes %i bytes of the source as lower-case hex', (n, valeurs, attendu) => {
    expect(genererSelHex(n, octets(valeurs))).toBe(attendu);
  });

  it('draws 16 bytes by default, distinct each time, from the platform generator', () => {
    const sels = new Set(Array.from({ length: 500 }, () => genererSelHex()));
    expect(sels.size).toBe(500);
    for (const sel of sels) expect(sel).toMatch(/^[0-9a-f]{32}$/);
  });

  it('asks the source for exactly the requested length', () => {
    const longueurs: number[] = [];
    genererSelHex(undefined, (o) => void longueurs.push(o.length));
    genererSelHex(24, (o) => void longueurs.push(o.length));
    expect(longueurs).toEqual([16, 24]);
  });
});

describe('choisirHacheur', () => {
  function environnement(avecSubtle: boolean, avecWorker: boolean) {
    const compte = { subtle: 0, workers: 0 };
    const reel = globalThis.crypto.subtle;
    const subtle = {
      importKey: (...a: Parameters<SubtleCrypto['importKey']>) => (compte.subtle++, reel.importKey(...a)),
      deriveBits: (...a: Parameters<SubtleCrypto['deriveBits']>) => reel.deriveBits(...a),
    } as unknown as SubtleCrypto;
    const creerWorker = () => (compte.workers++, new WorkerEnMemoire());
    return {
      compte,
      env: { subtle: avecSubtle ? subtle : undefined, creerWorker: avecWorker ? creerWorker : undefined },
    };
  }

  // Plain http hides crypto.subtle; Node without workers is the last case.
  it.each([
    [true, true, 'webcrypto', { subtle: 1, workers: 0 }],
    [true, false, 'webcrypto', { subtle: 1, workers: 0 }],
    [false, true, 'worker', { subtle: 0, workers: 1 }],
    [false, false, 'sur-place', { subtle: 0, workers: 0 }],
  ])('subtle %s, Worker %s → %s, and that engine does the work', async (avecSubtle, avecWorker, voie, appels) => {
    const { compte, env } = environnement(avecSubtle, avecWorker);
    const choix = choisirHacheur(env);
    expect(choix.voie).toBe(voie);
    const cle = await choix.hacher(utf8('password'), utf8('salt'), { iterations: 2, longueur: 32 });
    expect(hexDepuisOctets(cle)).toBe(VECTEURS[1]![3]);
    expect(compte).toEqual(appels);
  });
});

describe('hacherDansWorker', () => {
  const parametres = { iterations: 1, longueur: 32 };

  it('sends one request and ends the worker once it answers', async () => {
    const worker = new WorkerEnMemoire();
    await hacherDansWorker(utf8('password'), utf8('salt'), parametres, () => worker);
    expect([worker.demandes, worker.termine]).toEqual([1, true]);
  });

  // A worker script blocked or missing on a collaborator's page must not make login impossible.
  it.each([
    ['fails to load', () => new WorkerEnMemoire(false)],
    [
      'cannot be created',
      (): WorkerPbkdf2 => {
        throw new DOMException('Script bloqué', 'SecurityError');
      },
    ],
  ])('still gives the right key when the worker %s', async (_cas, creerWorker) => {
    const cle = await hacherDansWorker(utf8('password'), utf8('salt'), parametres, creerWorker);
    expect(hexDepuisOctets(cle)).toBe(VECTEURS[0]![3]);
  });

  it('turns an engine failure inside the worker into a French error', async () => {
    const worker = new WorkerEnMemoire();
    const echec = hacherDansWorker(utf8('password'), utf8('salt'), { iterations: 0, longueur: 32 }, () => worker);
    await expect(echec).rejects.toThrow(/^Hachage impossible : /);
    expect(worker.termine).toBe(true);
  });
});
