// @vitest-environment happy-dom
// File delivery through the host (in-memory bridge) and through a browser download (happy-dom).
import { afterEach, describe, expect, it } from 'vitest';
import { creerTelechargementNavigateur, livrerFichier, nomDossierApplication, type Minuterie } from './fileDelivery';
import { creerPontHoteEnMemoire } from './pontHoteEnMemoire';

const PDF_BASE64 = btoa('%PDF-1.7 bonjour');

describe('nomDossierApplication', () => {
  it.each([
    ['TALVIK Garolan Pro', 'TALVIK Garolan Pro'],
    ['Été/Garage!', 'EteGarage'],
    ['  Ça & Là_2-Roues  ', 'Ca  La_2-Roues'],
    ['Garage Ñandú\u0301', 'Garage Nandu'],
    ['***', 'TALVIK'],
    ['   ', 'TALVIK'],
    ['', 'TALVIK'],
  ])('%j → %j', (nom, attendu) => {
    expect(nomDossierApplication(nom)).toBe(attendu);
  });

  it("uses the application's own name by default", () => {
    expect(nomDossierApplication()).toBe('TALVIK Garolan Pro');
  });
});

describe('livrerFichier with the desktop host', () => {
  it('asks the host to save under the application folder and reports the path', async () => {
    const chemin = '/root/Documents/TALVIK Garolan Pro/facture-12.pdf';
    const pont = creerPontHoteEnMemoire({ enregistrer_fichier_local: () => chemin });
    const telechargements: string[] = [];

    const resultat = await livrerFichier('facture-12.pdf', 'application/pdf', PDF_BASE64, true, {
      pont,
      telecharger: (_blob, nom) => void telechargements.push(nom),
    });

    expect(resultat).toEqual({ ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` });
    expect(pont.appels).toEqual([
      {
        commande: 'enregistrer_fichier_local',
        argsJson: JSON.stringify({
          dossierApp: 'TALVIK Garolan Pro',
          nomFichier: 'facture-12.pdf',
          contenuBase64: PDF_BASE64,
          ouvrirApres: true,
        }),
      },
    ]);
    expect(telechargements).toEqual([]);
  });

  it.each([
    ["the host's error text", () => { throw new Error('Disque plein'); }, 'Disque plein'],
    ['a missing path', () => null, "l'hôte n'a pas indiqué le chemin du fichier"],
  ])('reports a failure with %s', async (_cas, gestionnaire, texte) => {
    const pont = creerPontHoteEnMemoire({ enregistrer_fichier_local: gestionnaire });
    const resultat = await livrerFichier('a.pdf', 'application/pdf', PDF_BASE64, false, { pont });
    expect(resultat).toEqual({ ok: false, chemin: '', message: `Échec d'enregistrement Windows : ${texte}` });
  });
});

describe('livrerFichier in a browser', () => {
  afterEach(() => {
    document.body.replaceChildren();
  });

  /** Object URLs and a timer under the test's control; clicks on download links are recorded, not followed. */
  function navigateurFactice() {
    const creees: Blob[] = [];
    const revoquees: string[] = [];
    const attentes: Array<{ action: () => void; delaiMs: number }> = [];
    const clics: Array<{ href: string; download: string; dansLaPage: boolean }> = [];
    const urls = {
      createObjectURL: (blob: Blob) => `blob:talvik/${creees.push(blob)}`,
      revokeObjectURL: (url: string) => void revoquees.push(url),
    };
    const minuterie: Minuterie = (action, delaiMs) => void attentes.push({ action, delaiMs });
    const surClic = (e: Event) => {
      const lien = e.target as HTMLAnchorElement;
      clics.push({ href: lien.getAttribute('href') ?? '', download: lien.download, dansLaPage: lien.isConnected });
      e.preventDefault();
    };
    document.addEventListener('click', surClic, true);
    const telecharger = creerTelechargementNavigateur(document, urls as unknown as typeof URL, minuterie);
    return { creees, revoquees, attentes, clics, telecharger, fin: () => document.removeEventListener('click', surClic, true) };
  }

  it('downloads the decoded bytes, then releases the URL 1500 ms later', async () => {
    const nav = navigateurFactice();
    const resultat = await livrerFichier('devis 7.pdf', 'application/pdf', PDF_BASE64, true, {
      pont: undefined,
      telecharger: nav.telecharger,
    });
    nav.fin();

    expect(resultat).toEqual({ ok: true, chemin: 'devis 7.pdf', message: 'Fichier « devis 7.pdf » téléchargé.' });
    expect(nav.clics).toEqual([{ href: 'blob:talvik/1', download: 'devis 7.pdf', dansLaPage: true }]);
    expect(document.querySelectorAll('a')).toHaveLength(0);

    const [blob] = nav.creees;
    expect(blob?.type).toBe('application/pdf');
    expect(await blob?.text()).toBe('%PDF-1.7 bonjour');

    expect(nav.revoquees).toEqual([]);
    expect(nav.attentes.map((a) => a.delaiMs)).toEqual([1500]);
    nav.attentes[0]?.action();
    expect(nav.revoquees).toEqual(['blob:talvik/1']);
  });

  it('keeps binary bytes intact', async () => {
    const octets = Uint8Array.from({ length: 256 }, (_, i) => i);
    const base64 = btoa(String.fromCharCode(...octets));
    const nav = navigateurFactice();
    await livrerFichier('x.bin', 'application/octet-stream', base64, false, { pont: undefined, telecharger: nav.telecharger });
    nav.fin();
    expect(new Uint8Array(await nav.creees[0]!.arrayBuffer())).toEqual(octets);
  });

  it('reports invalid base64 without offering a download', async () => {
    const nav = navigateurFactice();
    const resultat = await livrerFichier('a.csv', 'text/csv', 'pas du base64 !', false, {
      pont: undefined,
      telecharger: nav.telecharger,
    });
    nav.fin();
    expect(resultat.ok).toBe(false);
    expect(resultat.chemin).toBe('');
    expect(resultat.message).toMatch(/^Échec du téléchargement : .+/);
    expect(nav.clics).toEqual([]);
  });

  it('reports a download that the page refuses', async () => {
    const resultat = await livrerFichier('a.csv', 'text/csv', btoa('a;b'), false, {
      pont: undefined,
      telecharger: () => {
        throw new Error('téléchargements bloqués');
      },
    });
    expect(resultat).toEqual({ ok: false, chemin: '', message: 'Échec du téléchargement : téléchargements bloqués' });
  });

  it('uses the real page when nothing is injected', async () => {
    const liens: string[] = [];
    const surClic = (e: Event) => {
      liens.push((e.target as HTMLAnchorElement).download);
      e.preventDefault();
    };
    document.addEventListener('click', surClic, true);
    const resultat = await livrerFichier('journal.csv', 'text/csv', btoa('date;action'), false);
    document.removeEventListener('click', surClic, true);
    expect(resultat.ok).toBe(true);
    expect(liens).toEqual(['journal.csv']);
  });
});
