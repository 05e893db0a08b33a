import { describe, expect, it } from 'vitest';
import { lireParametre } from '../store/acces';
import { magasinDeTest } from '../store/testMagasin';
import { listerJournalRecent, verifierChaineJournal } from '../store/journal';
import { formaterMontant } from '../format/montants';
import {
  MESSAGE_ECHEC_ENREGISTREMENT,
  MESSAGE_ENREGISTREE,
  chargerStructure,
  choisirPays,
  enregistrerStructure,
  libellePays,
  retourAuManuscrit,
} from './parametresStructure';
import { STRUCTURE_PAR_DEFAUT, structureDepuis, type Structure } from './structure';

const garage: Structure = { ...STRUCTURE_PAR_DEFAUT, niveaux: [], nomOrganisme: 'Garage du Fleuve' };

describe('choix du pays', () => {
  it.each([
    ['CD', 'CD', 'CDF', 'République démocratique du Congo\nDevise : CDF (CDF)'],
    ['SN', 'SN', 'FCFA', 'Sénégal\nDevise : FCFA (XOF)'],
    ['CM', 'CM', 'FCFA', 'Cameroun\nDevise : FCFA (XAF)'],
    ['XX', 'CG', 'FCFA', 'République du Congo\nDevise : FCFA (XAF)'],
  ])('%s', (code, paysCode, devise, mentionsDroite) => {
    const apres = choisirPays({ ...garage, mentionsDroite: 'tapé à la main' }, code);
    expect(apres).toEqual({ ...garage, paysCode, devise, mentionsDroite });
  });

  it('les montants suivent la devise choisie', () => {
    expect(formaterMontant(12500, choisirPays(garage, 'CD').devise)).toBe('12\u00a0500 CDF');
  });

  it('libellé des options', () => {
    expect(libellePays('CD')).toBe('République démocratique du Congo (+243 — CDF)');
  });
});

it('retour au manuscrit coupe signature et cachet mais garde les images', () => {
  const avant = { ...garage, apposerSignature: true, signatureDataUrl: 'data:image/png;base64,AA', apposerCachet: true, afficherLogo: true };
  expect(retourAuManuscrit(avant)).toEqual({ ...avant, apposerSignature: false, apposerCachet: false });
});

describe('enregistrerStructure', () => {
  it('sans ligne enregistrée, les valeurs par défaut', async () => {
    const magasin = await magasinDeTest();
    expect(await chargerStructure(magasin)).toEqual(structureDepuis(undefined));
  });

  it('écrit la ligne et une entrée MAJ_PARAMETRES au nom du compte (ou du propriétaire)', async () => {
    const magasin = await magasinDeTest();
    const premier = await enregistrerStructure(magasin, garage, 'compte-7');
    const second = await enregistrerStructure(magasin, { ...garage, nomOrganisme: '' }, null, 'Autre message.');
    expect([premier.message, second.message]).toEqual([MESSAGE_ENREGISTREE, 'Autre message.']);
    expect(await lireParametre(magasin, 'structure')).toEqual({ ...garage, nomOrganisme: '' });
    expect(await chargerStructure(magasin)).toEqual({ ...garage, nomOrganisme: '' });
    const [b, a] = await listerJournalRecent(magasin);
    expect([a, b].map((e) => [e?.utilisateur, e?.action, e?.cible, e?.details])).toEqual([
      ['compte-7', 'MAJ_PARAMETRES', 'structure', 'Garage du Fleuve'],
      ['proprietaire', 'MAJ_PARAMETRES', 'structure', ''],
    ]);
    expect((await verifierChaineJournal(magasin)).intact).toBe(true);
  });

  it("tout ou rien : si l'entrée du journal échoue, la ligne reste l'ancienne", async () => {
    // Every entry gets the same id, so the second append breaks the journal's key.
    const magasin = await magasinDeTest({ uuid: () => 'id-fixe' });
    expect((await enregistrerStructure(magasin, garage, 'a')).ok).toBe(true);
    const refus = await enregistrerStructure(magasin, { ...garage, nomOrganisme: 'Jamais écrit' }, 'a');
    expect(refus).toEqual({ ok: false, message: MESSAGE_ECHEC_ENREGISTREMENT });
    expect((await chargerStructure(magasin)).nomOrganisme).toBe('Garage du Fleuve');
    expect(await listerJournalRecent(magasin)).toHaveLength(1);
  });

  it("tout ou rien : une valeur impossible à stocker n'ajoute aucune entrée", async () => {
    const magasin = await magasinDeTest();
    const illisible = { ...garage, niveaux: [() => 'x'] } as unknown as Structure;
    expect((await enregistrerStructure(magasin, illisible, 'a')).ok).toBe(false);
    expect(await lireParametre(magasin, 'structure')).toBeUndefined();
    expect(await listerJournalRecent(magasin)).toHaveLength(0);
  });
});
