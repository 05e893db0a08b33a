import { describe, expect, it } from 'vitest';
import { creerMagasinMemoire, type MagasinCles } from '../../platform/magasinCles';
import {
  CLE_MISE_EN_PAGE,
  ID_ENTETE,
  alignementParDefaut,
  appliquerChoixAlignement,
  compterPersonnalisations,
  definirCellule,
  definirColonne,
  definirDensite,
  enregistrerMiseEnPage,
  libelleBoutonAlignement,
  libelleCible,
  lireMiseEnPage,
  margeEcran,
  margePdf,
  miseEnPageVide,
  nettoyerMiseEnPage,
  reinitialiserMiseEnPage,
  resoudreCellule,
  type MiseEnPageTableau,
} from './miseEnPage';

function magasinAvec(texte: string): MagasinCles {
  const magasin = creerMagasinMemoire();
  magasin.ecrire(CLE_MISE_EN_PAGE, texte);
  return magasin;
}

describe('nettoyage', () => {
  it.each<[string, unknown, MiseEnPageTableau]>([
    ['pas un objet', 'texte', miseEnPageVide()],
    ['tableau', [], miseEnPageVide()],
    [
      'densité "large" → normal, membre inconnu retiré',
      { densiteGlobale: 'large', cellules: { 'a::prix': { h: 'middle', pad: 'compact' } } },
      { densiteGlobale: 'normal', colonnes: {}, cellules: { 'a::prix': { pad: 'compact' } } },
    ],
    [
      'entrée vidée supprimée, entrée valide gardée',
      { densiteGlobale: 'confort', colonnes: { total: { h: 'LEFT', x: 1 }, nom: { v: 'bottom', h: 'right' }, date: 'right' } },
      { densiteGlobale: 'confort', colonnes: { nom: { v: 'bottom', h: 'right' } }, cellules: {} },
    ],
  ])('%s', (_cas, valeur, attendu) => {
    expect(nettoyerMiseEnPage(valeur)).toEqual(attendu);
  });
});

describe('lecture et enregistrement par module', () => {
  it.each([
    ['texte illisible', '{"module1":'],
    ['pas un objet', '"module1"'],
    ['module absent', '{"module2":{"densiteGlobale":"compact"}}'],
  ])('%s → mise en page vide', (_cas, texte) => {
    expect(lireMiseEnPage(magasinAvec(texte), 'module1')).toEqual(miseEnPageVide());
  });

  it("enregistre un module en gardant tels quels ceux des autres", () => {
    const magasin = magasinAvec('{"module2":{"densiteGlobale":"compact","autre":1}}');
    const propre = enregistrerMiseEnPage(magasin, 'module1', { densiteGlobale: 'large', colonnes: { prix: { h: 'left' } } });
    expect(propre).toEqual({ densiteGlobale: 'normal', colonnes: { prix: { h: 'left' } }, cellules: {} });
    expect(JSON.parse(magasin.lire(CLE_MISE_EN_PAGE) ?? '')).toEqual({
      module2: { densiteGlobale: 'compact', autre: 1 },
      module1: propre,
    });
    expect(reinitialiserMiseEnPage(magasin, 'module2')).toEqual(miseEnPageVide());
    expect(lireMiseEnPage(magasin, 'module2')).toEqual(miseEnPageVide());
    expect(lireMiseEnPage(magasin, 'module1')).toEqual(propre);
  });

  it("un refus d'écriture est ignoré", () => {
    const refuse: MagasinCles = {
      lire: () => null,
      ecrire: () => {
        throw new Error('plein');
      },
      supprimer: () => undefined,
    };
    expect(enregistrerMiseEnPage(refuse, 'module1', { densiteGlobale: 'compact' }).densiteGlobale).toBe('compact');
  });
});

describe('alignement par défaut', () => {
  it.each([
    ['numero_fiche', 'texte', 'center'],
    ['prix_unitaire', 'montant', 'right'],
    ['observations', 'textarea', 'left'],
    ['reste_a_payer', 'calcule', 'right'],
    ['marge_unitaire', 'calcule', 'left'],
    ['quantite_stock', 'entier', 'right'],
    ['Tarif_Horaire', 'texte', 'right'],
    ['date_entree', 'date', 'center'],
    ['statut', 'statut', 'center'],
    ['  Immatriculation', 'texte', 'center'],
    ['id', 'texte', 'center'],
    ['id_client', 'texte', 'center'],
    ['idee', 'texte', 'left'],
    ['etat_vehicule', 'select', 'center'],
    ['nom_client', 'texte', 'left'],
  ])('%s (%s) → %s', (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });
});

describe('résolution, modifications et compte', () => {
  const base = definirDensite(
    definirColonne(definirCellule(miseEnPageVide(), 'r1', 'prix', { h: 'left' }), 'prix', { v: 'top', pad: 'confort' }),
    'compact',
  );

  it.each([
    ['la cellule gagne sur la colonne', 'r1', { h: 'left', v: 'top', pad: 'confort' }],
    ['la colonne sinon, alignement par défaut', 'r2', { h: 'right', v: 'top', pad: 'confort' }],
    ["l'en-tête suit la colonne", ID_ENTETE, { h: 'right', v: 'top', pad: 'confort' }],
  ])('%s', (_cas, id, attendu) => {
    expect(resoudreCellule(base, id, 'prix', 'montant')).toEqual(attendu);
  });

  it('sans entrée : défaut, milieu, densité globale', () => {
    expect(resoudreCellule(base, 'r1', 'observations', 'texte')).toEqual({ h: 'left', v: 'middle', pad: 'compact' });
  });

  it('une modification fusionne ses membres sur l’entrée existante', () => {
    const suite = definirCellule(base, 'r1', 'prix', { v: 'bottom' });
    expect(suite.cellules['r1::prix']).toEqual({ h: 'left', v: 'bottom' });
    expect(base.cellules['r1::prix']).toEqual({ h: 'left' });
  });

  it('deux cellules, une colonne et la densité confort → Alignement (4)', () => {
    const m = definirDensite(
      definirColonne(definirCellule(definirCellule(miseEnPageVide(), 'a', 'x', { h: 'left' }), 'b', 'x', { v: 'top' }), 'y', { pad: 'compact' }),
      'confort',
    );
    expect(compterPersonnalisations(m)).toBe(4);
    expect(libelleBoutonAlignement(m)).toBe('Alignement (4)');
    expect(libelleBoutonAlignement(miseEnPageVide())).toBe('Alignement');
  });
});

describe('barre d’alignement', () => {
  const cellule = { idEnregistrement: 'r7', cleChamp: 'prix', libelleColonne: 'Prix', ligne: 3 };
  const entete = { ...cellule, idEnregistrement: ID_ENTETE };

  it('libellés de la cible', () => {
    expect([libelleCible(null), libelleCible(cellule), libelleCible(entete)]).toEqual([
      'Cliquez sur une cellule du tableau',
      'Ligne 3 · Prix',
      'En-tête · Prix',
    ]);
  });

  it.each<[string, Parameters<typeof appliquerChoixAlignement>[1], 'cellule' | 'colonne', object, Partial<MiseEnPageTableau>]>([
    ['colonne', cellule, 'colonne', { h: 'center' }, { colonnes: { prix: { h: 'center' } } }],
    ['cellule', cellule, 'cellule', { h: 'center' }, { cellules: { 'r7::prix': { h: 'center' } } }],
    ["en-tête seul", entete, 'cellule', { v: 'top' }, { cellules: { '__header__::prix': { v: 'top' } } }],
    ['marge sans cible → densité', null, 'cellule', { pad: 'confort' }, { densiteGlobale: 'confort' }],
    ['alignement sans cible → rien', null, 'cellule', { h: 'right' }, {}],
  ])('%s', (_cas, cible, portee, membres, ecarts) => {
    expect(appliquerChoixAlignement(miseEnPageVide(), cible, portee, membres)).toEqual({ ...miseEnPageVide(), ...ecarts });
  });
});

it('marges de chaque densité', () => {
  expect([margeEcran('compact'), margeEcran('normal'), margeEcran('confort')]).toEqual(['6px 9px', '10px 12px', '14px 16px']);
  expect(margePdf('compact')).toEqual({ horizontal: 3.5, vertical: 3 });
  expect(margePdf('normal')).toEqual({ horizontal: 5, vertical: 4.8 });
  expect(margePdf('confort')).toEqual({ horizontal: 7.5, vertical: 7.2 });
});
