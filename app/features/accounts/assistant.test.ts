// Owner set-up: validation order, the draft that never holds the PIN, the first identity record, and
// the owner's creation written whole or not at all.
import { describe, expect, test } from 'vitest';
import { lireParametre } from '../../domain/store/acces';
import { TABLE_COMPTES } from '../../domain/store/schema';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { ajouterEntreeJournal, listerJournalRecent, verifierChaineJournal } from '../../domain/store/journal';
import {
  CLE_BROUILLON_ASSISTANT,
  OPTIONS_PAYS,
  SAISIE_ASSISTANT_INITIALE,
  changerChampAssistant,
  changerEtapeAssistant,
  creerProprietaire,
  ecrireBrouillonAssistant,
  lireBrouillonAssistant,
  structureInitiale,
  terminerAssistant,
  validerAssistant,
  type SaisieAssistant,
} from './assistant';
import { CLE_SESSION_UID } from './comptes';
import { verifierDeverrouillage } from './deverrouillage';
import { hacherFactice, outilsFactices } from './testComptes';

const saisie = (champs: Partial<SaisieAssistant> = {}): SaisieAssistant => ({
  ...SAISIE_ASSISTANT_INITIALE,
  pin: '482913',
  ...champs,
});

describe('validerAssistant', () => {
  const IDENTIFIANT = "L'identifiant Propriétaire est obligatoire.";
  const PIN = 'Le code PIN doit comporter exactement 6 chiffres.';
  test.each([
    ['', '482913', IDENTIFIANT],
    ['   ', '482913', IDENTIFIANT],
    ['', '12', IDENTIFIANT], // the name is reported first
    ['Kossi', '', PIN],
    ['Kossi', '48291', PIN],
    ['Kossi', '4829130', PIN],
    ['Kossi', '48 913', PIN],
    ['Kossi', '482913', null],
    [' Kossi ', '000000', null],
  ])('identifiant %j, PIN %j', (identifiant, pin, attendu) => {
    expect(validerAssistant({ identifiant, pin })).toBe(attendu);
  });
});

describe('saisie et brouillon', () => {
  test('valeurs de départ des deux étapes', () => {
    expect(SAISIE_ASSISTANT_INITIALE).toEqual({
      etape: 1,
      identifiant: 'proprietaire',
      pin: '',
      paysCode: 'CG',
      nomOrganisme: '',
      villeSignature: 'Brazzaville',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
    });
    expect(OPTIONS_PAYS.find((o) => o.code === 'CG')?.libelle).toBe('République du Congo (+242 — FCFA)');
    expect(OPTIONS_PAYS.find((o) => o.code === 'CD')?.libelle).toBe(
      'République démocratique du Congo (+243 — CDF)',
    );
  });

  test('une lettre tapée entre des chiffres du PIN disparaît et les chiffres se rejoignent', () => {
    let s = changerChampAssistant(SAISIE_ASSISTANT_INITIALE, 'pin', '12');
    s = changerChampAssistant(s, 'pin', `${s.pin}a`);
    s = changerChampAssistant(s, 'pin', `${s.pin}3456789`);
    expect(s.pin).toBe('123456');
    expect(changerChampAssistant(s, 'nomOrganisme', 'Garage 2000').nomOrganisme).toBe('Garage 2000');
  });

  test('une saisie laissée à l’étape 2 reprend à l’étape 2 avec les mêmes textes et un PIN vide', () => {
    const prefs = creerMagasinMemoire();
    const laissee = changerEtapeAssistant(
      saisie({
        identifiant: 'Kossi',
        pin: '482913',
        paysCode: 'GA',
        nomOrganisme: 'Garage du Port',
        villeSignature: 'Libreville',
        signataireNom: 'Kossi Mbemba',
        signataireFonction: 'Gérant',
      }),
      2,
    );
    ecrireBrouillonAssistant(prefs, laissee);
    const brut = prefs.lire(CLE_BROUILLON_ASSISTANT) ?? '';
    expect(brut).not.toContain('482913');
    expect(Object.keys(JSON.parse(brut) as object).sort()).toEqual(
      ['etape', 'identifiant', 'nomOrganisme', 'paysCode', 'signataireFonction', 'signataireNom', 'villeSignature'],
    );
    expect(lireBrouillonAssistant(prefs)).toEqual({ ...laissee, pin: '' });
  });

  test.each([
    ['absent', null, {}],
    ['pas du JSON', '{etape:2', {}],
    ['un tableau', '[2]', {}],
    ['null', 'null', {}],
    ['étape hors plage', '{"etape":3,"identifiant":"Kossi"}', { identifiant: 'Kossi' }],
    ['étape en texte', '{"etape":"2"}', {}],
    ['champ d’un autre type', '{"etape":2,"villeSignature":12,"nomOrganisme":"G"}', { etape: 2, nomOrganisme: 'G' }],
    ['un PIN glissé dans le brouillon', '{"pin":"482913"}', {}],
  ] as const)('brouillon %s : seules les valeurs du bon type reviennent', (_, brut, attendu) => {
    const prefs = creerMagasinMemoire();
    if (brut !== null) prefs.ecrire(CLE_BROUILLON_ASSISTANT, brut);
    expect(lireBrouillonAssistant(prefs)).toEqual({ ...SAISIE_ASSISTANT_INITIALE, ...attendu });
  });
});

describe('structureInitiale', () => {
  test('champs vides : les valeurs par défaut de la première installation', () => {
    const s = structureInitiale(
      saisie({ nomOrganisme: '  ', villeSignature: '', signataireNom: ' ', signataireFonction: '' }),
    );
    expect(s).toEqual({
      nomOrganisme: 'Mon Entreprise',
      niveaux: [],
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      villeSignature: 'Brazzaville',
      signataireTitre: '',
      signataireNom: '',
      signataireFonction: 'Le Responsable',
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
  });

  test('textes rognés et pays choisi', () => {
    const s = structureInitiale(
      saisie({
        paysCode: 'CD',
        nomOrganisme: ' Garage Kinshasa ',
        villeSignature: ' Kinshasa ',
        signataireNom: ' Ama Ilunga ',
        signataireFonction: ' Gérante ',
      }),
    );
    expect(s).toMatchObject({
      nomOrganisme: 'Garage Kinshasa',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
      villeSignature: 'Kinshasa',
      signataireNom: 'Ama Ilunga',
      signataireFonction: 'Gérante',
    });
  });
});

describe('creerProprietaire', () => {
  test('écrit le compte, la structure et l’entrée INITIALISATION', async () => {
    const magasin = await magasinDeTest();
    const outils = outilsFactices();
    const r = await creerProprietaire(
      magasin,
      saisie({ identifiant: '  Kossi.M ', nomOrganisme: 'Garage du Port', signataireNom: ' Kossi Mbemba ' }),
      outils,
    );
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const comptes = await magasin.base.getAll(TABLE_COMPTES);
    expect(comptes).toEqual([r.compte]);
    expect(r.compte).toEqual({
      id: expect.any(String),
      identifiant: 'Kossi.M',
      nom_affiche: 'Kossi.M',
      nom_complet: 'Kossi Mbemba',
      role: 'proprietaire',
      sel_hex: 'sel1',
      pin_hash_hex: 'sel1:482913',
      actif: true,
      cree_le: expect.stringMatching(/^2026-11-29T08:00:00\.\d{3}Z$/),
    });
    expect(await lireParametre(magasin, 'structure')).toEqual(r.structure);
    expect(r.structure.nomOrganisme).toBe('Garage du Port');
    const journal = await listerJournalRecent(magasin);
    expect(journal).toHaveLength(1);
    expect(journal[0]).toMatchObject({
      utilisateur: 'Kossi.M',
      action: 'INITIALISATION',
      cible: 'appareil_maitre',
      details: 'Garage du Port',
    });
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: true, total: 1 });
  });

  test('sans nom de signataire ni de structure : le nom complet est l’identifiant, le journal dit « Mon Entreprise »', async () => {
    const magasin = await magasinDeTest();
    const r = await creerProprietaire(magasin, saisie({ identifiant: 'Kossi' }), outilsFactices());
    expect(r.ok && r.compte.nom_complet).toBe('Kossi');
    expect((await listerJournalRecent(magasin))[0]?.details).toBe('Mon Entreprise');
  });

  test('une saisie refusée n’écrit rien et ne calcule aucun hachage', async () => {
    const magasin = await magasinDeTest();
    const outils = outilsFactices();
    const r = await creerProprietaire(magasin, saisie({ pin: '12345' }), outils);
    expect(r).toEqual({ ok: false, message: 'Le code PIN doit comporter exactement 6 chiffres.' });
    expect(outils.hacher).not.toHaveBeenCalled();
    expect(await magasin.base.count(TABLE_COMPTES)).toBe(0);
  });

  test('si l’entrée du journal échoue, ni compte ni structure ne restent', async () => {
    // Every journal id is the same, so the INITIALISATION entry collides with the one already there.
    const magasin = await magasinDeTest({ uuid: () => 'meme-id' });
    await ajouterEntreeJournal(magasin, 'x', 'AUTRE', 'c', 'd');
    const r = await creerProprietaire(magasin, saisie({ identifiant: 'Kossi' }), {
      ...outilsFactices(),
      uuid: () => 'compte-1',
    });
    expect(r).toEqual({ ok: false, message: 'Impossible de créer le compte Propriétaire. Réessayez.' });
    expect(await magasin.base.count(TABLE_COMPTES)).toBe(0);
    expect(await lireParametre(magasin, 'structure')).toBeUndefined();
    expect(await listerJournalRecent(magasin)).toHaveLength(1);
  });

  test('un hachage qui échoue devient un message', async () => {
    const magasin = await magasinDeTest();
    const r = await creerProprietaire(magasin, saisie(), {
      genererSel: () => 'sel',
      hacher: () => Promise.reject(new Error('crypto.subtle absent')),
    });
    expect(r).toEqual({ ok: false, message: 'Impossible de créer le compte Propriétaire. Réessayez.' });
  });

  test('deux envois simultanés ne font qu’un Propriétaire', async () => {
    const magasin = await magasinDeTest();
    const [a, b] = await Promise.all([
      creerProprietaire(magasin, saisie({ identifiant: 'Kossi' }), outilsFactices()),
      creerProprietaire(magasin, saisie({ identifiant: 'Kossi' }), outilsFactices()),
    ]);
    expect([a.ok, b.ok].sort()).toEqual([false, true]);
    expect([a.message, b.message]).toContain('Un compte Propriétaire existe déjà sur cet appareil.');
    expect(await magasin.base.count(TABLE_COMPTES)).toBe(1);
    expect(await listerJournalRecent(magasin)).toHaveLength(1);
  });

  test('les majuscules de l’identifiant sont gardées ; le déverrouillage l’accepte dans toute casse', async () => {
    const magasin = await magasinDeTest();
    const r = await creerProprietaire(magasin, saisie({ identifiant: 'KossiM' }), outilsFactices());
    if (!r.ok) throw new Error(r.message);
    for (const tape of ['KossiM', 'kossim', 'KOSSIM', ' kOsSiM ']) {
      const d = await verifierDeverrouillage([r.compte], tape, '482913', { hacher: hacherFactice });
      expect(d.ok, tape).toBe(true);
    }
  });

  test('terminerAssistant ouvre la session du Propriétaire et efface le brouillon', async () => {
    const magasin = await magasinDeTest();
    const session = creerMagasinMemoire();
    const prefs = creerMagasinMemoire();
    ecrireBrouillonAssistant(prefs, saisie({ etape: 2 }));
    const r = await creerProprietaire(magasin, saisie(), outilsFactices());
    if (!r.ok) throw new Error(r.message);
    terminerAssistant(session, prefs, r.compte);
    expect(session.lire(CLE_SESSION_UID)).toBe(r.compte.id);
    expect(prefs.lire(CLE_BROUILLON_ASSISTANT)).toBeNull();
  });
});
