import { describe, expect, it, vi } from 'vitest';
import type { FichierImage, ImageDecodee, OutilsImage } from '../../platform/images';
import { STRUCTURE_PAR_DEFAUT } from '../../domain/structure/structure';
import {
  MESSAGE_VISUEL_ILLISIBLE,
  MESSAGE_VISUEL_IMPORTE,
  importerVisuel,
  lireVisuel,
  planVisuel,
  typeImage,
} from './visuels';

describe('type accepté', () => {
  it.each([
    [{ name: 'logo.png', type: 'image/png' }, 'image/png'],
    [{ name: 'photo', type: 'image/jpg' }, 'image/jpeg'],
    [{ name: 'cachet.WEBP', type: '' }, 'image/webp'],
    [{ name: 'scan.jpeg', type: '' }, 'image/jpeg'],
    [{ name: 'logo.png', type: 'image/svg+xml' }, null],
    [{ name: 'logo.gif', type: 'image/gif' }, null],
    [{ name: 'sans-extension', type: '' }, null],
  ])('%j → %s', (fichier, attendu) => {
    expect(typeImage(fichier)).toBe(attendu);
  });
});

describe('plan de réduction', () => {
  it.each([
    ['PNG petit : gardé', 'image/png', 50_000, 800, 300, { garder: true }],
    ['JPEG petit : gardé', 'image/jpeg', 50_000, 1200, 900, { garder: true }],
    ['PNG trop large : PNG 1200 px', 'image/png', 50_000, 2400, 600, { garder: false, largeur: 1200, hauteur: 300, typeSortie: 'image/png' }],
    ['JPEG trop haut : JPEG', 'image/jpeg', 100_000, 1000, 3000, { garder: false, largeur: 400, hauteur: 1200, typeSortie: 'image/jpeg', qualite: 0.88 }],
    ['WebP même petit : PNG', 'image/webp', 10_000, 200, 100, { garder: false, largeur: 200, hauteur: 100, typeSortie: 'image/png' }],
    ['trop lourd dans les bornes : surface réduite', 'image/png', 4 * 600 * 1024, 1000, 800, { garder: false, largeur: 500, hauteur: 400, typeSortie: 'image/png' }],
  ] as const)('%s', (_cas, type, octets, largeur, hauteur, attendu) => {
    expect(planVisuel(type, octets, largeur, hauteur)).toEqual(attendu);
  });

  it('type connu par la seule extension : réencodé pour que le data URL porte le bon type', () => {
    expect(planVisuel('image/png', 1000, 10, 10, false)).toMatchObject({ garder: false, typeSortie: 'image/png' });
  });
});

function outils(largeur: number, hauteur: number, original = 'data:image/png;base64,ORIGINAL') {
  const liberer = vi.fn();
  const encoder = vi.fn((l: number, h: number, type: string) => `data:${type};base64,${l}x${h}`);
  const image: ImageDecodee = { largeur, hauteur, encoder, liberer };
  const o: OutilsImage<FichierImage> = {
    lireDataUrl: vi.fn(async () => original),
    decoder: vi.fn(async () => image),
  };
  return { o, encoder, liberer };
}

const fichier = (name: string, type: string, size = 1000): FichierImage => ({ name, type, size });

describe('lecture d’un visuel', () => {
  it('garde les octets d’un petit PNG et libère l’image décodée', async () => {
    const { o, encoder, liberer } = outils(300, 100);
    expect(await lireVisuel(fichier('logo.png', 'image/png'), o)).toEqual({ ok: true, dataUrl: 'data:image/png;base64,ORIGINAL' });
    expect(encoder).not.toHaveBeenCalled();
    expect(liberer).toHaveBeenCalledOnce();
  });

  it('réduit une grande photo JPEG en JPEG', async () => {
    const { o } = outils(4000, 3000);
    expect(await lireVisuel(fichier('cachet.jpg', 'image/jpeg', 3_000_000), o)).toEqual({ ok: true, dataUrl: 'data:image/jpeg;base64,1200x900' });
  });

  it.each<[string, FichierImage, () => OutilsImage<FichierImage>]>([
    ['type refusé', fichier('doc.pdf', 'application/pdf'), () => outils(10, 10).o],
    ['fichier vide', fichier('vide.png', 'image/png', 0), () => outils(10, 10).o],
    ['décodage impossible', fichier('faux.png', 'image/png'), () => ({ ...outils(10, 10).o, decoder: () => Promise.reject(new Error('x')) })],
    ['image sans pixels', fichier('zero.png', 'image/png'), () => outils(0, 0).o],
    ['lecture impossible', fichier('logo.png', 'image/png'), () => ({ ...outils(10, 10).o, lireDataUrl: () => Promise.reject(new Error('x')) })],
    ['data URL vide du canvas', fichier('g.webp', 'image/webp'), () => ({ ...outils(10, 10).o, decoder: async () => ({ largeur: 10, hauteur: 10, encoder: () => 'data:,', liberer: () => undefined }) })],
  ])('%s → message', async (_cas, f, fabrique) => {
    expect(await lireVisuel(f, fabrique())).toEqual({ ok: false, message: MESSAGE_VISUEL_ILLISIBLE });
  });
});

describe('import dans le dossier', () => {
  const structure = { ...STRUCTURE_PAR_DEFAUT, niveaux: [], nomOrganisme: 'Non enregistré encore' };

  it('pose l’image et active son drapeau, modifications en cours comprises', async () => {
    const r = await importerVisuel(structure, 'cachetDataUrl', 'apposerCachet', fichier('c.png', 'image/png'), outils(50, 50).o);
    expect(r).toEqual({
      ok: true,
      message: MESSAGE_VISUEL_IMPORTE,
      structure: { ...structure, cachetDataUrl: 'data:image/png;base64,ORIGINAL', apposerCachet: true },
    });
  });

  it('un échec ne rend aucun dossier', async () => {
    const r = await importerVisuel(structure, 'logoDataUrl', 'afficherLogo', fichier('x.gif', 'image/gif'), outils(5, 5).o);
    expect(r).toEqual({ ok: false, message: MESSAGE_VISUEL_ILLISIBLE });
  });
});
