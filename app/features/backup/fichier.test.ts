import { describe, expect, it } from 'vitest';
import {
  ITERATIONS_PAR_DEFAUT,
  ecrireFichier,
  ecrireFichierEntier,
  fichierDepuis,
  tailleFichier,
  lireJson,
  type FichierSauvegarde,
} from './fichier';

const encodeur = new TextEncoder();
const octets = (...v: number[]) => Uint8Array.from(v);

function fichier(donnees: Uint8Array, sel = octets(0, 9, 10, 99, 100, 255), iv = octets(1, 2, 3)): FichierSauvegarde {
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations: 600000,
    sel: sel as Uint8Array<ArrayBuffer>,
    iv: iv as Uint8Array<ArrayBuffer>,
    donnees: donnees as Uint8Array<ArrayBuffer>,
  };
}

const commeJson = (f: FichierSauvegarde) =>
  JSON.stringify({ ...f, sel: [...f.sel], iv: [...f.iv], donnees: [...f.donnees] }, null, 2);

function joindre(morceaux: readonly Uint8Array[]): Uint8Array {
  const tout = new Uint8Array(morceaux.reduce((n, m) => n + m.length, 0));
  let p = 0;
  for (const m of morceaux) {
    tout.set(m, p);
    p += m.length;
  }
  return tout;
}

/** The text cut into pieces of `taille` bytes, as a file read in chunks would give it. */
function enMorceaux(texte: string | Uint8Array, taille: number): Uint8Array[] {
  const b = typeof texte === 'string' ? encodeur.encode(texte) : texte;
  const morceaux: Uint8Array[] = [];
  for (let i = 0; i < b.length; i += taille) morceaux.push(b.subarray(i, i + taille));
  return morceaux;
}

const tousLesOctets = Uint8Array.from({ length: 600 }, (_, i) => (i * 37) % 256);

describe('writing the backup file', () => {
  it.each([
    ['every byte value, one chunk', fichier(tousLesOctets), 1 << 20],
    ['chunks far smaller than the text', fichier(tousLesOctets), 7],
    ['empty arrays', fichier(new Uint8Array(0), new Uint8Array(0), new Uint8Array(0)), 64],
  ])('%s: the bytes of JSON.stringify(…, null, 2)', (_, f, taille) => {
    const morceaux = ecrireFichier(f, taille);
    expect(new TextDecoder().decode(joindre(morceaux))).toBe(commeJson(f));
  });
});

describe('writing the backup file whole', () => {
  it.each([
    ['every byte value', fichier(tousLesOctets)],
    ['one byte each', fichier(octets(7), octets(255), octets(0))],
    ['empty arrays', fichier(new Uint8Array(0), new Uint8Array(0), new Uint8Array(0))],
    ['other scalars', { ...fichier(tousLesOctets), kdf: 'clé "é"', iterations: 1 }],
  ])('%s: one buffer of the exact size, the same bytes', (_, f) => {
    const entier = ecrireFichierEntier(f);
    const attendu = encodeur.encode(commeJson(f));
    expect(tailleFichier(f)).toBe(attendu.length);
    expect(entier.length).toBe(attendu.length);
    expect(Buffer.compare(entier, attendu)).toBe(0);
  });
});

describe('reading the backup file', () => {
  const attendu = fichier(tousLesOctets);
  const jolie = commeJson(attendu);
  const compact = JSON.stringify({ ...attendu, sel: [...attendu.sel], iv: [...attendu.iv], donnees: [...attendu.donnees] });

  it.each([1, 2, 3, 5, 64, 1 << 20])('the pretty and the compact text cut every %i bytes', (taille) => {
    for (const texte of [jolie, compact, `\uFEFF${jolie}`]) {
      const lu = fichierDepuis(lireJson(enMorceaux(texte, taille)));
      expect(lu).toEqual(attendu);
    }
  });

  it('reads other values as JSON.parse does, a "__proto__" key included', () => {
    const texte =
      '{"a":[1,{"b":"é\\u00e9\\n\\"x"}],"c":-1.5e3,"d":[[],{}],"e":true,"f":null,"g":"😀","__proto__":{"h":0},"sel":[1]}';
    for (const taille of [1, 4, 1000]) {
      const lu = lireJson(enMorceaux(texte, taille)) as Record<string, unknown>;
      const reference = JSON.parse(texte) as Record<string, unknown>;
      expect({ ...lu, sel: [...(lu['sel'] as Uint8Array)] }).toEqual(reference);
      expect(Object.getPrototypeOf(lu)).toBe(Object.prototype);
    }
  });

  it('takes a byte written in another valid JSON form, and the default iteration count', () => {
    const lu = fichierDepuis(
      lireJson([encodeur.encode(`{"sel":[1.0e2, 0],"iv":[1],"donnees":[${'7,'.repeat(15)}7],"iterations":0}`)]),
    );
    expect([...lu.sel]).toEqual([100, 0]);
    expect(lu.iterations).toBe(ITERATIONS_PAR_DEFAUT);
    const sansIterations = fichierDepuis(lireJson([encodeur.encode(`{"sel":[],"iv":[1],"donnees":[${'0,'.repeat(15)}0]}`)]));
    expect(sansIterations.iterations).toBe(ITERATIONS_PAR_DEFAUT);
  });

  const donnees = `[${'0,'.repeat(15)}0]`;
  it.each([
    ['not JSON', 'bonjour'],
    ['empty', ''],
    ['cut short', jolie.slice(0, -5)],
    ['text after the value', `${compact} x`],
    ['two values', `${compact}{}`],
    ['a trailing comma', `{"sel":[1,],"iv":[1],"donnees":${donnees}}`],
    ['a byte above 255', `{"sel":[256],"iv":[1],"donnees":${donnees}}`],
    ['a negative byte', `{"sel":[-1],"iv":[1],"donnees":${donnees}}`],
    ['a leading zero', `{"sel":[01],"iv":[1],"donnees":${donnees}}`],
    ['a fraction', `{"sel":[1.5],"iv":[1],"donnees":${donnees}}`],
    ['a text byte', `{"sel":["1"],"iv":[1],"donnees":${donnees}}`],
    ['JSON that is not a backup', '{"ordres_reparation":[]}'],
    ['an array', '[1,2,3]'],
    ['a text iteration count', `{"sel":[],"iv":[1],"donnees":${donnees},"iterations":"600000"}`],
    ['an iteration count that would hold the window for minutes', `{"sel":[],"iv":[1],"donnees":${donnees},"iterations":1e9}`],
    ['no tag', '{"sel":[],"iv":[1],"donnees":[1,2]}'],
    ['a raw line break in a text', '{"kdf":"a\nb","sel":[],"iv":[1],"donnees":[]}'],
    ['an unknown word', '{"a":nul}'],
  ])('refuses %s', (_, texte) => {
    for (const taille of [3, 1 << 20]) {
      expect(() => fichierDepuis(lireJson(enMorceaux(texte, taille)))).toThrow();
    }
  });

  it('refuses bytes that are not UTF-8 in a text', () => {
    const b = encodeur.encode('{"kdf":"ab","sel":[],"iv":[1],"donnees":[]}');
    b[9] = 0xff;
    expect(() => lireJson([b])).toThrow();
  });

  // The reader's fast loop takes the written form ("\n    ddd,") and hands anything else to the
  // general one: a fault or another form in the middle of a long pretty array, cut at every offset.
  const longue = Array.from({ length: 100 }, (_, i) => (i * 89) % 256);
  const jolieAvec = (element: string) =>
    `{\n  "sel": [\n${[...longue.slice(0, 50).map(String), element, ...longue.slice(50).map(String)]
      .map((v) => `    ${v}`)
      .join(',\n')}\n  ],\n  "iv": [\n    1\n  ],\n  "donnees": [\n${Array(16).fill('    0').join(',\n')}\n  ]\n}`;

  it.each(['256', '1000', '01', '00', '-1', '1.5', '"1"', '', '2 3'])(
    'refuses the element « %s » in the middle of a pretty array, whatever the cut',
    (element) => {
      const texte = jolieAvec(element);
      for (let taille = 1; taille <= 40; taille++) {
        expect(() => fichierDepuis(lireJson(enMorceaux(texte, taille)))).toThrow();
      }
    },
  );

  it.each([
    ['1.0e2', 100],
    ['255', 255],
    ['0', 0],
    ['  7', 7],
    ['\t9', 9],
  ])('reads the element « %s » in the middle of a pretty array, whatever the cut', (element, valeur) => {
    const texte = jolieAvec(element);
    const attenduSel = [...longue.slice(0, 50), valeur, ...longue.slice(50)];
    for (let taille = 1; taille <= 40; taille++) {
      expect([...fichierDepuis(lireJson(enMorceaux(texte, taille))).sel]).toEqual(attenduSel);
    }
  });

  it('reads a text longer than the start of the next chunk that a cut token is read again with', () => {
    const f = { ...attendu, kdf: 'k'.repeat(5000) };
    for (const taille of [100, 300, 4096]) {
      expect(fichierDepuis(lireJson(enMorceaux(commeJson(f), taille)))).toEqual(f);
    }
  });

  it('writes and reads back a large array in chunks of every size class', () => {
    const grand = Uint8Array.from({ length: 30_000 }, (_, i) => (i * 2654435761) >>> 24);
    const f = fichier(grand);
    const texte = commeJson(f);
    for (const taille of [9, 1000, 65_536]) {
      const morceaux = ecrireFichier(f, taille);
      expect(new TextDecoder().decode(joindre(morceaux)) === texte).toBe(true);
      for (const lecture of [997, 65_536]) {
        const lu = fichierDepuis(lireJson(enMorceaux(joindre(morceaux), lecture))).donnees;
        expect(Buffer.compare(lu, grand)).toBe(0);
      }
    }
  });
});
