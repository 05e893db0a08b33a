// Export of a list: what reaches the file delivery (name, type, bytes, not opened) and the message
// the workspace shows for each outcome.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { decoderBase64, type ResultatLivraison } from '../../../platform/fileDelivery';
import { texteCsv } from './ecriture';
import { base64Utf8, exporterCsv, type LivreurFichier } from './exportation';
import { exemplesReparations } from './testCsv';
import { MESSAGE_EXPORT_VIDE } from './textes';

const reparations = trouverModule('module1');

interface Livraison {
  nomFichier: string;
  typeMedia: string;
  octets: Uint8Array;
  ouvrirApres: boolean;
}

function livreur(resultat: ResultatLivraison) {
  const livraisons: Livraison[] = [];
  const livrer: LivreurFichier = (nomFichier, typeMedia, contenuBase64, ouvrirApres) => {
    livraisons.push({ nomFichier, typeMedia, octets: decoderBase64(contenuBase64), ouvrirApres });
    return Promise.resolve(resultat);
  };
  return { livrer, livraisons };
}

const REUSSIE = { ok: true, chemin: '/Documents/TALVIK Garolan Pro/module1-01-12-2026.csv', message: 'Fichier enregistré dans : /Documents/TALVIK Garolan Pro/module1-01-12-2026.csv' };

describe('exporterCsv', () => {
  it('delivers the UTF-8 bytes of the file, BOM first, under the module and the local day', async () => {
    const { livrer, livraisons } = livreur(REUSSIE);
    const resultat = await exporterCsv(reparations, exemplesReparations(), { livrer, maintenant: new Date(2026, 11, 1, 0, 10) });
    expect(resultat).toEqual({
      ok: true,
      lignes: 3,
      message: '3 ligne(s) CSV exportée(s). Fichier enregistré dans : /Documents/TALVIK Garolan Pro/module1-01-12-2026.csv',
    });
    expect(livraisons).toEqual([
      { nomFichier: 'module1-01-12-2026.csv', typeMedia: 'text/csv;charset=utf-8', octets: expect.any(Uint8Array), ouvrirApres: false },
    ]);
    const octets = livraisons[0]!.octets;
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder('utf-8', { ignoreBOM: true }).decode(octets)).toBe(texteCsv(reparations, exemplesReparations()));
  });

  it('answers the delivery message alone when the delivery fails', async () => {
    const { livrer } = livreur({ ok: false, chemin: '', message: "Échec d'enregistrement Windows : Disque plein" });
    expect(await exporterCsv(reparations, exemplesReparations(), { livrer })).toEqual({
      ok: false,
      lignes: 0,
      message: "Échec d'enregistrement Windows : Disque plein",
    });
  });

  it('delivers nothing for an empty list, and says so', async () => {
    const { livrer, livraisons } = livreur(REUSSIE);
    expect(await exporterCsv(reparations, [], { livrer })).toEqual({ ok: false, lignes: 0, message: MESSAGE_EXPORT_VIDE });
    expect(livraisons).toEqual([]);
  });
});

describe('base64Utf8', () => {
  const reference = (texte: string) => btoa(String.fromCharCode(...new TextEncoder().encode(texte)));

  it.each(['', 'a', 'ab', 'abc', 'abcd', 'é', '€', '😀', "\uFEFFPièces + Main-d'œuvre;Reste dû\r\n"])(
    'encodes %j as btoa does its UTF-8 bytes, padding included',
    (texte) => {
      expect(base64Utf8(texte)).toBe(reference(texte));
    },
  );

  it('encodes a file of several megabytes', () => {
    const texte = 'é€😀a;'.repeat(300_000);
    expect(new TextDecoder().decode(decoderBase64(base64Utf8(texte)))).toBe(texte);
  });
});
