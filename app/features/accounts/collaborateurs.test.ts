// Collaborator accounts on a fresh store: the form's defaults and checks, what creation stores and
// journals, revocation and reactivation with their entries, and the rows of the account table.
import { describe, expect, test } from 'vitest';
import { TABLE_COMPTES } from '../../domain/store/schema';
import { magasinDeTest } from '../../domain/store/testMagasin';
import type { Magasin } from '../../domain/store/magasin';
import { listerJournalRecent, verifierChaineJournal } from '../../domain/store/journal';
import { SAISIE_ASSISTANT_INITIALE, creerProprietaire } from './assistant';
import {
  changerChampCollaborateur,
  creerCollaborateur,
  formulaireApresCreation,
  formulaireCollaborateurInitial,
  lignesTableComptes,
  reactiverCollaborateur,
  revoquerCollaborateur,
  validerCollaborateur,
  type FormulaireCollaborateur,
} from './collaborateurs';
import { lireComptes, type Compte } from './comptes';
import { verifierDeverrouillage } from './deverrouillage';
import { lireMeta } from '../../domain/store/acces';
import { CLE_INVITATIONS, creerInvitation } from '../team/invitations';
import { compteDeTest, hacherFactice, outilsFactices } from './testComptes';

const INCOMPLET =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
const EXISTANT = 'Cet identifiant existe déjà sur cet appareil.';

const formulaire = (champs: Partial<FormulaireCollaborateur> = {}): FormulaireCollaborateur => ({
  ...formulaireCollaborateurInitial('CG'),
  nomComplet: 'Ama Ilunga',
  identifiant: 'ama',
  motDePasse: 'atelier1',
  pin: '111111',
  ...champs,
});

async function magasinAvecProprietaire(): Promise<{ magasin: Magasin; proprio: Compte }> {
  const magasin = await magasinDeTest();
  const r = await creerProprietaire(
    magasin,
    { ...SAISIE_ASSISTANT_INITIALE, identifiant: 'KossiM', pin: '482913' },
    outilsFactices(),
  );
  if (!r.ok) throw new Error(r.message);
  return { magasin, proprio: r.compte };
}

async function creer(magasin: Magasin, champs: Partial<FormulaireCollaborateur> = {}) {
  const r = await creerCollaborateur(magasin, formulaire(champs), 'KossiM', outilsFactices());
  if (!r.ok) throw new Error(r.message);
  return r.compte;
}

describe('formulaire', () => {
  test.each([
    ['CG', '+242 '],
    ['CD', '+243 '],
    ['SN', '+221 '],
    ['XX', '+242 '],
  ])('pays %s : le numéro commence par %j', (pays, telephone) => {
    expect(formulaireCollaborateurInitial(pays)).toEqual({
      nomComplet: '',
      identifiant: '',
      motDePasse: '',
      pin: '',
      role: 'operateur',
      telephone,
      nomWifi: 'Wi-Fi Équipe',
    });
  });

  test('le PIN ne garde que six chiffres ; après création, rôle, numéro et nom Wi-Fi restent', () => {
    const f = changerChampCollaborateur(
      formulaire({ role: 'lecteur', telephone: '+242 06 123', nomWifi: 'Atelier' }),
      'pin',
      '1a2b3c4d5e6f7',
    );
    expect(f.pin).toBe('123456');
    expect(formulaireApresCreation(f)).toEqual({
      nomComplet: '',
      identifiant: '',
      motDePasse: '',
      pin: '',
      role: 'lecteur',
      telephone: '+242 06 123',
      nomWifi: 'Atelier',
    });
  });

  const existants = [
    compteDeTest({ identifiant: 'KossiM', role: 'proprietaire' }),
    compteDeTest({ identifiant: 'bruno', actif: false }),
  ];
  test.each([
    ['nom vide', { nomComplet: '  ' }, INCOMPLET],
    ['identifiant vide', { identifiant: ' ' }, INCOMPLET],
    ['mot de passe de 5 caractères', { motDePasse: 'abcde' }, INCOMPLET],
    ['PIN de 5 chiffres', { pin: '11111' }, INCOMPLET],
    ['PIN avec une lettre', { pin: '11111a' }, INCOMPLET],
    ['rôle Propriétaire', { role: 'proprietaire' as FormulaireCollaborateur['role'] }, INCOMPLET],
    ['champ manquant et identifiant pris : le premier message', { identifiant: 'bruno', pin: '' }, INCOMPLET],
    ['même identifiant que le Propriétaire en minuscules', { identifiant: 'kossim' }, EXISTANT],
    ['même identifiant entouré de blancs, en majuscules', { identifiant: '  BRUNO ' }, EXISTANT],
    ['identifiant d’un compte révoqué', { identifiant: 'bruno' }, EXISTANT],
    ['mot de passe de 6 caractères exactement', { motDePasse: 'abcdef' }, null],
    ['tout est juste', {}, null],
  ])('%s', (_, champs, attendu) => {
    expect(validerCollaborateur(formulaire(champs), existants)).toBe(attendu);
  });
});

describe('creerCollaborateur', () => {
  test('enregistre le compte avec ses deux hachages sur un même sel et journalise l’ajout', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const outils = outilsFactices();
    const r = await creerCollaborateur(
      magasin,
      formulaire({
        nomComplet: '  Ama Ilunga ',
        identifiant: ' Ama.I ',
        motDePasse: 'atelier 1',
        pin: '111111',
        role: 'gestionnaire',
        telephone: ' +242 06 123 45 67 ',
      }),
      'KossiM',
      outils,
    );
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.message).toBe('Collaborateur créé (premier accès protégé).');
    expect(r.compte).toEqual({
      id: expect.any(String),
      identifiant: 'ama.i',
      nom_affiche: 'ama.i',
      nom_complet: 'Ama Ilunga',
      role: 'gestionnaire',
      sel_hex: 'sel1',
      pin_hash_hex: 'sel1:111111',
      mot_de_passe_hash_hex: 'sel1:atelier 1',
      actif: true,
      premier_acces: true,
      telephone_whatsapp: '+242 06 123 45 67',
      cree_le: expect.stringMatching(/^2026-11-29T08:00:00\.\d{3}Z$/),
    });
    expect(await magasin.base.get(TABLE_COMPTES, r.compte.id)).toEqual(r.compte);
    expect((await listerJournalRecent(magasin))[0]).toMatchObject({
      utilisateur: 'KossiM',
      action: 'AJOUT_COLLABORATEUR',
      cible: 'ama.i',
      details: 'gestionnaire',
    });
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: true, total: 2 });
  });

  test('un numéro réduit à l’indicatif est gardé tel quel ; sans compte connu, l’auteur est « proprietaire »', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const r = await creerCollaborateur(magasin, formulaire(), null, outilsFactices());
    expect(r.ok && r.compte.telephone_whatsapp).toBe('+242');
    expect((await listerJournalRecent(magasin))[0]?.utilisateur).toBe('proprietaire');
  });

  test('avec son invitation : compte et invitation enregistrés ensemble, ou ni l’un ni l’autre', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const inviter = (compte: Compte) =>
      creerInvitation({
        collaborateurId: compte.id,
        identifiant: compte.identifiant,
        nomComplet: compte.nom_complet,
        telephone: compte.telephone_whatsapp ?? '',
        base: 'talvik://app',
        maintenant: new Date('2026-11-29T08:00:00.000Z'),
        code: '004217',
      });
    const r = await creerCollaborateur(magasin, formulaire(), 'KossiM', { ...outilsFactices(), inviter });
    expect(r.ok && r.message).toBe('Collaborateur créé (premier accès protégé). Invitation 004217 valable 15 minutes prête.');
    expect(r.ok && r.invitation?.invitation.collaborateur_id).toBe(r.ok && r.compte.id);
    expect(((await lireMeta(magasin, CLE_INVITATIONS)) as { code: string }[]).map((i) => i.code)).toEqual(['004217']);

    const enPanne = () => {
      throw new Error('aléa indisponible');
    };
    const echec = await creerCollaborateur(magasin, formulaire({ identifiant: 'ben' }), 'KossiM', {
      ...outilsFactices(),
      inviter: enPanne,
    });
    expect(echec.ok).toBe(false);
    expect((await lireComptes(magasin)).map((c) => c.identifiant)).not.toContain('ben');
    expect((await lireMeta(magasin, CLE_INVITATIONS)) as unknown[]).toHaveLength(1);
  });

  test('un identifiant existant à la casse et aux blancs près est refusé sans rien écrire ni hacher', async () => {
    const { magasin } = await magasinAvecProprietaire();
    await creer(magasin, { identifiant: 'ama' });
    const outils = outilsFactices();
    const r = await creerCollaborateur(magasin, formulaire({ identifiant: ' AMA ' }), 'KossiM', outils);
    expect(r).toEqual({ ok: false, message: EXISTANT });
    expect(outils.hacher).not.toHaveBeenCalled();
    expect(await magasin.base.count(TABLE_COMPTES)).toBe(2);
    expect(await listerJournalRecent(magasin)).toHaveLength(2);
  });

  test('deux créations simultanées du même identifiant : une seule passe', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const resultats = await Promise.all([
      creerCollaborateur(magasin, formulaire({ identifiant: 'ama' }), 'KossiM', outilsFactices()),
      creerCollaborateur(magasin, formulaire({ identifiant: 'AMA' }), 'KossiM', outilsFactices()),
    ]);
    expect(resultats.map((r) => r.message).sort()).toEqual([
      'Cet identifiant existe déjà sur cet appareil.',
      'Collaborateur créé (premier accès protégé).',
    ]);
    expect(await magasin.base.count(TABLE_COMPTES)).toBe(2);
    expect(await listerJournalRecent(magasin)).toHaveLength(2);
  });

  test('une saisie incomplète donne le message du formulaire', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const r = await creerCollaborateur(magasin, formulaire({ motDePasse: '12345' }), 'KossiM', outilsFactices());
    expect(r).toEqual({ ok: false, message: INCOMPLET });
  });
});

describe('révocation et réactivation', () => {
  test('révoquer puis réactiver : messages, entrées du journal, hachages intacts, même PIN qu’avant', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const ama = await creer(magasin, { identifiant: 'ama', role: 'lecteur', pin: '111111' });

    const revocation = await revoquerCollaborateur(magasin, ama.id, 'KossiM');
    expect(revocation).toEqual({
      ok: true,
      message: 'Accès de ama révoqué immédiatement.',
      compte: { ...ama, actif: false },
    });
    expect(await magasin.base.get(TABLE_COMPTES, ama.id)).toEqual({ ...ama, actif: false });
    const refus = await verifierDeverrouillage(await lireComptes(magasin), 'ama', '111111', { hacher: hacherFactice });
    expect(refus.message).toBe('Ce compte a été révoqué par le Propriétaire.');

    const reactivation = await reactiverCollaborateur(magasin, ama.id, 'KossiM');
    expect(reactivation).toEqual({ ok: true, message: 'Compte ama réactivé.', compte: ama });
    const retour = await verifierDeverrouillage(await lireComptes(magasin), 'ama', '111111', { hacher: hacherFactice });
    expect(retour.ok).toBe(true);

    const [reac, revo] = await listerJournalRecent(magasin);
    expect(revo).toMatchObject({ utilisateur: 'KossiM', action: 'REVOCATION_COLLAB', cible: 'ama', details: 'lecteur' });
    expect(reac).toMatchObject({ utilisateur: 'KossiM', action: 'REACTIVATION_COLLAB', cible: 'ama', details: 'lecteur' });
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: true, total: 4 });
  });

  test.each([
    ['révoquer le Propriétaire', (m: Magasin, p: Compte) => revoquerCollaborateur(m, p.id, 'KossiM')],
    ['réactiver le Propriétaire', (m: Magasin, p: Compte) => reactiverCollaborateur(m, p.id, 'KossiM')],
    ['un compte inconnu', (m: Magasin) => revoquerCollaborateur(m, 'id-disparu', 'KossiM')],
  ])('%s : refus silencieux, rien d’écrit', async (_, action) => {
    const { magasin, proprio } = await magasinAvecProprietaire();
    expect(await action(magasin, proprio)).toEqual({ ok: false, message: '' });
    expect(await magasin.base.get(TABLE_COMPTES, proprio.id)).toEqual(proprio);
    expect(await listerJournalRecent(magasin)).toHaveLength(1);
  });

  test('un second clic sur « Révoquer » d’un tableau périmé ne journalise pas deux fois', async () => {
    const { magasin } = await magasinAvecProprietaire();
    const ama = await creer(magasin);
    await revoquerCollaborateur(magasin, ama.id, 'KossiM');
    expect(await revoquerCollaborateur(magasin, ama.id, 'KossiM')).toEqual({ ok: false, message: '' });
    expect(await reactiverCollaborateur(magasin, ama.id, 'KossiM')).toMatchObject({ ok: true });
    expect(await reactiverCollaborateur(magasin, ama.id, 'KossiM')).toEqual({ ok: false, message: '' });
    expect((await listerJournalRecent(magasin)).map((e) => e.action)).toEqual([
      'REACTIVATION_COLLAB',
      'REVOCATION_COLLAB',
      'AJOUT_COLLABORATEUR',
      'INITIALISATION',
    ]);
  });
});

describe('lignesTableComptes', () => {
  test('le Propriétaire affiche « Maître » et « — » ; un collaborateur, ses badges et ses actions', () => {
    const lignes = lignesTableComptes([
      compteDeTest({ identifiant: 'KossiM', nom_complet: 'Kossi Mbemba', role: 'proprietaire' }),
      compteDeTest({ identifiant: 'ama', nom_complet: 'Ama Ilunga', role: 'gestionnaire', premier_acces: true }),
      compteDeTest({ identifiant: 'bruno', nom_complet: 'Bruno Okemba', role: 'lecteur', premier_acces: false, actif: false }),
      compteDeTest({ identifiant: 'celine', role: 'superviseur', premier_acces: false }),
    ]);
    const colonnes = lignes.map((l) => [l.identifiant, l.nom, l.role, l.premierAcces, l.statut, l.actions]);
    expect(colonnes).toEqual([
      ['KossiM', 'Kossi Mbemba', 'Propriétaire', '—', 'Actif', 'Maître'],
      ['ama', 'Ama Ilunga', 'Gestionnaire', 'À personnaliser', 'Actif', ['inviter', 'revoquer']],
      ['bruno', 'Bruno Okemba', 'Lecteur', 'Personnalisé', 'Révoqué', ['reactiver']],
      ['celine', 'celine', 'Lecteur', 'Personnalisé', 'Actif', ['inviter', 'revoquer']],
    ]);
  });
});
