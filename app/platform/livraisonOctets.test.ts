import { describe, expect, it, vi } from 'vitest';
import { creerPontHoteEnMemoire } from './pontHoteEnMemoire';
import { base64Morceaux, livrerOctets, type PontHoteCorps } from './livraisonOctets';

const octets = Uint8Array.from({ length: 100 }, (_, i) => (i * 53) % 256);
const coupe = (taille: number, n = octets.length) => {
  const morceaux: Uint8Array<ArrayBuffer>[] = [];
  for (let i = 0; i < n; i += taille) morceaux.push(octets.slice(i, Math.min(i + taille, n)));
  return morceaux;
};

describe('delivering a file given as chunks', () => {
  it.each([1, 2, 3, 7, 100])('base64 of chunks of %i bytes is that of the whole', (taille) => {
    for (const n of [0, 1, 2, 3, 98, 100]) {
      expect(base64Morceaux(coupe(taille, n))).toBe(Buffer.from(octets.subarray(0, n)).toString('base64'));
    }
  });

  it('the window takes the bytes as a body with the command’s other arguments', async () => {
    const recu: { args: string; corps: Uint8Array }[] = [];
    const pont: PontHoteCorps = {
      invoke: vi.fn(),
      envoyerFichier: async (args, corps) => {
        recu.push({ args, corps: new Uint8Array(await corps.arrayBuffer()) });
        return JSON.stringify('/docs/TALVIK/a.json');
      },
    };
    const r = await livrerOctets('a.json', 'application/json', coupe(7), false, { pont, dossierApp: 'TALVIK' });
    expect(r).toEqual({ ok: true, chemin: '/docs/TALVIK/a.json', message: 'Fichier enregistré dans : /docs/TALVIK/a.json' });
    expect(recu[0]!.args).toBe('{"dossierApp":"TALVIK","nomFichier":"a.json","ouvrirApres":false}');
    expect(recu[0]!.corps).toEqual(octets);
    expect(pont.invoke).not.toHaveBeenCalled();
  });

  it('a refusal of the host is the delivery’s failure message', async () => {
    const pont: PontHoteCorps = { invoke: vi.fn(), envoyerFichier: () => Promise.reject(new Error('disque plein')) };
    const r = await livrerOctets('a.json', 'application/json', coupe(7), false, { pont });
    expect(r).toEqual({ ok: false, chemin: '', message: "Échec d'enregistrement Windows : disque plein" });
  });

  it('an older bridge gets the command with base64; no host gives a download of the same bytes', async () => {
    const pont = creerPontHoteEnMemoire({ enregistrer_fichier_local: (args) => `/docs/${args.nomFichier}` });
    const r = await livrerOctets('a.json', 'application/json', coupe(3), false, { pont });
    expect(r.ok).toBe(true);
    expect((JSON.parse(pont.appels[0]!.argsJson) as { contenuBase64: string }).contenuBase64).toBe(Buffer.from(octets).toString('base64'));

    const telecharger = vi.fn<(blob: Blob, nom: string) => void>();
    const d = await livrerOctets('a.json', 'application/json', coupe(3), false, { pont: undefined, telecharger });
    expect(d).toMatchObject({ ok: true, message: 'Fichier « a.json » téléchargé.' });
    expect(new Uint8Array(await telecharger.mock.calls[0]![0].arrayBuffer())).toEqual(octets);
  });
});
