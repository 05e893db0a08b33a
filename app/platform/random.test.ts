// Random bytes and v4 UUIDs, with fixed sources for exact values and the real generator for shape.
import { describe, expect, it } from 'vitest';
import { octetsAleatoires, uuidV4, type SourceAleatoire } from './random';

const constante = (valeur: number): SourceAleatoire => (o) => void o.fill(valeur);
const suite: SourceAleatoire = (o) => o.forEach((_, i) => (o[i] = i * 17));

describe('uuidV4', () => {
  it.each([
    ['zeros', constante(0x00), '00000000-0000-4000-8000-000000000000'],
    ['ones', constante(0xff), 'ffffffff-ffff-4fff-bfff-ffffffffffff'],
    ['a known sequence', suite, '00112233-4455-4677-8899-aabbccddeeff'],
  ])('sets version and variant bits over %s', (_cas, source, attendu) => {
    expect(uuidV4(source)).toBe(attendu);
  });

  it('draws distinct well-formed values from the platform generator', () => {
    const vus = new Set(Array.from({ length: 200 }, () => uuidV4()));
    expect(vus.size).toBe(200);
    for (const u of vus) expect(u).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });
});

describe('octetsAleatoires', () => {
  it('fills the whole array, past the per-call limit of getRandomValues', () => {
    const octets = octetsAleatoires(200_000);
    expect(octets).toHaveLength(200_000);
    // A tail left at zero would show as a long run of zeros after the first 64 KiB chunk.
    const fin = octets.subarray(150_000);
    expect(fin.filter((b) => b === 0).length).toBeLessThan(fin.length / 32);
  });

  it('takes its bytes from the given source', () => {
    expect(Array.from(octetsAleatoires(4, suite))).toEqual([0, 17, 34, 51]);
    expect(octetsAleatoires(0)).toHaveLength(0);
  });

  it.each([-1, 1.5, Number.NaN])('refuses %s bytes', (n) => {
    expect(() => octetsAleatoires(n)).toThrow(RangeError);
  });
});
