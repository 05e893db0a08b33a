import { describe, expect, it } from 'vitest';
import { creerMagasinMemoire, type MagasinCles } from '../../platform/magasinCles';
import {
  CLE_ORIENTATION,
  ORIENTATIONS_PAR_DEFAUT,
  lireOrientation,
  lireOrientations,
  memoriserOrientation,
  messageOrientation,
  profilOrientation,
  retablirRecommandations,
} from './orientation';

function magasinAvec(texte: string | null): MagasinCles {
  const magasin = creerMagasinMemoire();
  if (texte !== null) magasin.ecrire(CLE_ORIENTATION, texte);
  return magasin;
}

const magasinQuiRefuse: MagasinCles = {
  lire: () => {
    throw new Error('refus');
  },
  ecrire: () => {
    throw new Error('refus');
  },
  supprimer: () => {
    throw new Error('refus');
  },
};

describe('lecture des orientations', () => {
  it.each<[string, string | null, Partial<typeof ORIENTATIONS_PAR_DEFAUT>]>([
    ['absente', null, {}],
    ['JSON invalide', '{fiche:', {}],
    ['pas un objet', '["landscape"]', {}],
    ['valeur inconnue "paysage"', '{"fiche":"paysage"}', {}],
    ['valeur en majuscules', '{"liste":"PORTRAIT"}', {}],
    ['clés connues gardées, inconnues ignorées', '{"fiche":"landscape","vierge":"portrait","autre":"x"}', { fiche: 'landscape', vierge: 'portrait' }],
  ])('%s', (_cas, texte, ecarts) => {
    expect(lireOrientations(magasinAvec(texte))).toEqual({ ...ORIENTATIONS_PAR_DEFAUT, ...ecarts });
  });

  it('un magasin qui refuse donne les valeurs par défaut', () => {
    expect(lireOrientations(magasinQuiRefuse)).toEqual(ORIENTATIONS_PAR_DEFAUT);
    expect(lireOrientation(magasinQuiRefuse, 'liste')).toBe('landscape');
  });
});

describe('mémorisation', () => {
  it('liste = portrait fixe aussi derniere et garde les autres genres', () => {
    const magasin = magasinAvec('{"fiche":"landscape"}');
    const attendu = { ...ORIENTATIONS_PAR_DEFAUT, fiche: 'landscape', liste: 'portrait', derniere: 'portrait' };
    expect(memoriserOrientation(magasin, 'liste', 'portrait')).toEqual(attendu);
    expect(lireOrientations(magasin)).toEqual(attendu);
  });

  it("un refus d'écriture est ignoré et le choix est rendu", () => {
    expect(memoriserOrientation(magasinQuiRefuse, 'fiche', 'landscape')).toMatchObject({
      fiche: 'landscape',
      derniere: 'landscape',
    });
    expect(retablirRecommandations(magasinQuiRefuse)).toEqual(ORIENTATIONS_PAR_DEFAUT);
  });

  it('rétablir supprime la préférence', () => {
    const magasin = magasinAvec('{"fiche":"landscape","derniere":"landscape"}');
    expect(retablirRecommandations(magasin)).toEqual(ORIENTATIONS_PAR_DEFAUT);
    expect(magasin.lire(CLE_ORIENTATION)).toBeNull();
  });
});

describe('profils et messages', () => {
  it('les constantes de chaque orientation', () => {
    expect(profilOrientation('landscape')).toMatchObject({ largeurUtilePt: 786, margeCssMm: 10, maxColonnes: 9, maxChampsVierge: 8, taillePolicePt: 8.5 });
    expect(profilOrientation('portrait')).toMatchObject({ largeurUtilePt: 539, margeCssMm: 12, maxColonnes: 6, maxChampsVierge: 5, taillePolicePt: 9 });
  });

  it.each([
    ['fiche', 'portrait', 'Orientation des fiches individuelles enregistrée : Portrait.'],
    ['liste', 'landscape', 'Orientation des états récapitulatifs enregistrée : Paysage.'],
    ['vierge', 'landscape', 'Orientation des fiches vierges enregistrée : Paysage.'],
  ] as const)('%s %s', (genre, orientation, message) => {
    expect(messageOrientation(genre, orientation)).toBe(message);
  });
});
