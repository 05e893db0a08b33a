import { createDecipheriv, pbkdf2Sync } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import {
  MESSAGE_PHRASE_COURTE_CHIFFREMENT,
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  phraseAcceptable,
} from './chiffrement';

// A small count keeps the tests quick; the file carries whatever count it was made with.
const outils = { iterations: 1000 };
const contenu = () => new TextEncoder().encode('{"application":"com.talvik.garolan_auto","é":"ü"}');

describe('encrypting a backup', () => {
  it.each([
    ['', false],
    ['abcde', false],
    ['abcdef', true],
    ['😀😀😀😀😀', false],
    ['😀😀😀😀😀😀', true],
  ])('phrase %j acceptable: %s', async (phrase, acceptable) => {
    expect(phraseAcceptable(phrase)).toBe(acceptable);
    const chiffre = chiffrerSauvegarde(contenu(), phrase, outils);
    if (acceptable) await expect(chiffre).resolves.toMatchObject({ version: 1, iterations: 1000 });
    else await expect(chiffre).rejects.toThrow(MESSAGE_PHRASE_COURTE_CHIFFREMENT);
  });

  it('Node’s own PBKDF2 and AES-GCM open it: the tag follows the text, no additional data', async () => {
    const f = await chiffrerSauvegarde(contenu(), 'phrase secrète', outils);
    expect([f.sel.length, f.iv.length, f.donnees.length]).toEqual([16, 12, contenu().length + 16]);
    const cle = pbkdf2Sync(Buffer.from('phrase secrète', 'utf8'), f.sel, 1000, 32, 'sha256');
    const d = createDecipheriv('aes-256-gcm', cle, f.iv);
    d.setAuthTag(f.donnees.subarray(-16));
    const clair = Buffer.concat([d.update(f.donnees.subarray(0, -16)), d.final()]);
    expect(clair.toString('utf8')).toBe(new TextDecoder().decode(contenu()));
  });

  it('two exports of the same content with the same phrase share no salt, iv or ciphertext', async () => {
    const [a, b] = await Promise.all([1, 2].map(() => chiffrerSauvegarde(contenu(), 'même phrase', outils)));
    expect(a!.sel).not.toEqual(b!.sel);
    expect(a!.iv).not.toEqual(b!.iv);
    expect(a!.donnees).not.toEqual(b!.donnees);
  });

  it('opens with the right phrase only, and not once a byte changed', async () => {
    const f = await chiffrerSauvegarde(contenu(), 'bonne phrase', outils);
    await expect(dechiffrerSauvegarde(f, 'bonne phrase')).resolves.toEqual(contenu());
    await expect(dechiffrerSauvegarde(f, 'mauvaise phrase')).rejects.toThrow();
    const abime = { ...f, donnees: f.donnees.slice() };
    abime.donnees[3]! ^= 1;
    await expect(dechiffrerSauvegarde(abime, 'bonne phrase')).rejects.toThrow();
  });

  it('refuses to work without WebCrypto rather than fall back to a weaker path', async () => {
    await expect(chiffrerSauvegarde(contenu(), 'abcdefg', { ...outils, subtle: undefined })).rejects.toThrow(
      /WebCrypto absent/,
    );
  });
});
