// The QR symbols are judged by a real decoder: each SVG is rendered to PNG by rsvg-convert and read
// back by zbarimg, for texts that land on every version from 1 to 8 and on the 192-byte cut.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { imageQr, OCTETS_QR_MAX, svgQr, symboleQr, versionPour } from './qr';

const dossier = mkdtempSync(join(tmpdir(), 'qr-'));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

/** A text of exactly n UTF-8 bytes: three- and two-byte characters first when multibyte. */
function texteDe(n: number, multioctet: boolean): string {
  let texte = '';
  let reste = n;
  while (multioctet && reste >= 3 && reste % 3 !== 1) {
    texte += '€';
    reste -= 3;
  }
  while (multioctet && reste >= 2) {
    texte += 'é';
    reste -= 2;
  }
  for (let i = 0; reste > 0; i++, reste--) texte += String.fromCharCode(0x61 + (i % 26));
  return texte;
}

function decoder(texte: string): Buffer {
  const symbole = symboleQr(texte);
  const svg = join(dossier, 'qr.svg');
  const png = join(dossier, 'qr.png');
  // Six pixels a module: the decoder needs no more, the renderer draws whole pixels.
  writeFileSync(svg, svgQr(symbole, (symbole.taille + 8) * 6));
  execFileSync('rsvg-convert', ['-o', png, svg]);
  return execFileSync('zbarimg', ['-q', '--raw', '-Sbinary', png], { stdio: ['ignore', 'pipe', 'ignore'] });
}

describe('QR symbol read back by zbarimg', () => {
  const cas: [octets: number, version: number][] = [
    [1, 1],
    [17, 1],
    [30, 2],
    [53, 3],
    [78, 4],
    [106, 5],
    [134, 6],
    [154, 7],
    [192, 8],
    [193, 8],
  ];
  for (const multioctet of [false, true]) {
    it.each(cas)(`${multioctet ? 'multibyte UTF-8' : 'ASCII'}, %i bytes → version %i`, (octets, version) => {
      const texte = texteDe(octets, multioctet && octets > 1);
      const attendu = Buffer.from(texte, 'utf8').subarray(0, OCTETS_QR_MAX);
      const symbole = symboleQr(texte);
      expect(symbole.version).toBe(version);
      expect(symbole.taille).toBe(17 + 4 * version);
      expect(decoder(texte).equals(attendu)).toBe(true);
    });
  }
});

describe('QR image', () => {
  it('draws a 30-byte link as a 25-module symbol in a 33-module SVG of the requested size', () => {
    const lien = 'http://10.0.0.5:47820/r?i=0042';
    expect(new TextEncoder().encode(lien).length).toBe(30);
    const adresse = imageQr(lien, 200);
    expect(adresse.startsWith('data:image/svg+xml;charset=utf-8,%3Csvg')).toBe(true);
    const svg = decodeURIComponent(adresse.slice('data:image/svg+xml;charset=utf-8,'.length));
    expect(svg).toMatch(/^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg" width="200" height="200" viewBox="0 0 33 33">/);
    expect(svg).toContain('<rect width="100%" height="100%" fill="#FFFFFF"/>');
    expect(svg.match(/<path /g)).toHaveLength(1);
    // The finder's corner is the first dark module, quiet zone included.
    expect(svg).toContain('d="M4,4h1v1h-1zM5,4h1v1h-1z');
    expect(svg).not.toContain('M3,');
  });

  it('uses 220 pixels when no size is asked, and picks the smallest version that holds the bytes', () => {
    expect(decodeURIComponent(imageQr('x'))).toContain('width="220" height="220"');
    expect([0, 17, 18, 32, 33, 192, 193, 5000].map(versionPour)).toEqual([1, 1, 2, 2, 3, 8, 8, 8]);
  });
});
