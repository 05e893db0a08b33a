import { describe, expect, it, vi } from 'vitest';
import type { PontHoteCorps } from '../../platform/livraisonOctets';
import { livrerSauvegarde } from './livraison';

const octets = Uint8Array.from({ length: 100 }, (_, i) => (i * 53) % 256);

function pont(reponse: () => Promise<string>) {
  const recus: { args: string; corps: unknown }[] = [];
  const p: PontHoteCorps = {
    invoke: vi.fn(),
    envoyerFichier: vi.fn(async (args: string, corps: unknown) => {
      recus.push({ args, corps });
      return reponse();
    }) as PontHoteCorps['envoyerFichier'],
  };
  return { p, recus };
}

describe('delivering the backup file', () => {
  it('a file written whole goes to the window as its bytes, with the arguments in the platform order', async () => {
    const { p, recus } = pont(async () => JSON.stringify('/docs/TALVIK/a.json'));
    const r = await livrerSauvegarde('a.json', 'application/json', [octets], false, { pont: p, dossierApp: 'TALVIK' });
    expect(r).toEqual({ ok: true, chemin: '/docs/TALVIK/a.json', message: 'Fichier enregistré dans : /docs/TALVIK/a.json' });
    expect(recus[0]!.args).toBe('{"dossierApp":"TALVIK","nomFichier":"a.json","ouvrirApres":false}');
    expect(recus[0]!.corps).toBe(octets);
    expect(p.invoke).not.toHaveBeenCalled();
  });

  it('a refusal or an answer without a path is a failure with the host text', async () => {
    for (const [reponse, message] of [
      [() => Promise.reject(new Error('disque plein')), "Échec d'enregistrement Windows : disque plein"],
      [async () => '""', "Échec d'enregistrement Windows : l'hôte n'a pas indiqué le chemin du fichier"],
    ] as const) {
      const { p } = pont(reponse);
      expect(await livrerSauvegarde('a.json', 'application/json', [octets], false, { pont: p, dossierApp: 'T' })).toEqual({
        ok: false,
        chemin: '',
        message,
      });
    }
  });

  it('several chunks go through the platform delivery (a Blob body)', async () => {
    const { p, recus } = pont(async () => JSON.stringify('/docs/T/a.json'));
    const r = await livrerSauvegarde('a.json', 'application/json', [octets.slice(0, 40), octets.slice(40)], false, {
      pont: p,
      dossierApp: 'T',
    });
    expect(r.ok).toBe(true);
    const corps = recus[0]!.corps as Blob;
    expect(corps).toBeInstanceOf(Blob);
    expect(new Uint8Array(await corps.arrayBuffer())).toEqual(octets);
  });
});
