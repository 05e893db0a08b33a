// The sharing controller on a fresh store and a stand-in host: the toggle (port moved, failures,
// journal), the exchange writing collaborators' changes under their names, the server's accounts
// and invitations, revocation, and the publications keeping the host's tables equal to the store.
import { describe, expect, it, vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { droitsDuRole, TOUS_LES_DROITS } from '../../domain/droits';
import { lireUn, sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import { listerJournalRecent } from '../../domain/store/journal';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { structureDepuis } from '../../domain/structure/structure';
import { ControleurPartage, ETAT_PARTAGE_INITIAL, type EtatPartage, type Minuterie } from './controleurPartage';
import { UTILISATEUR_WIFI_PAR_DEFAUT } from './echange';
import { lireTablePartagee } from './instantane';
import { creerHoteDeTest } from './testPartage';
import { badgeActif } from './textesPartage';

const SESSION = { token: 'f'.repeat(64), compte_id: 'c-ali', identifiant: 'ali', nom_complet: 'Ali O.', role: 'operateur', device_label: 'Tél atelier', derniere_activite_ms: 0 };

function minuterieManuelle() {
  const repetitions = new Set<() => void>();
  const attentes = new Set<() => void>();
  const minuterie: Minuterie = {
    repeter: (travail) => {
      repetitions.add(travail);
      return () => repetitions.delete(travail);
    },
    plusTard: (travail) => {
      attentes.add(travail);
      return () => attentes.delete(travail);
    },
  };
  return { minuterie, repetitions, attentes };
}

async function monter(droits = TOUS_LES_DROITS) {
  const magasin = await magasinDeTest();
  await magasin.base.put('comptes', { id: 'c-ali', identifiant: 'ali', actif: true, sel_hex: 'ancien', premier_acces: true });
  let etat: EtatCommun & EtatPartage = { utilisateur: 'patron', droits, modeCollaborateur: false, notice: null, occupe: false, ...ETAT_PARTAGE_INITIAL };
  const ctx: ContexteControleur<EtatPartage> = { etat: () => etat, modifier: (c) => (etat = { ...etat, ...c }), magasin: () => magasin };
  const hote = creerHoteDeTest();
  const temps = minuterieManuelle();
  const deps = {
    hote,
    memoire: () => ({ structure: structureDepuis(undefined), invitations: [] }),
    rebaser: vi.fn(),
    remplacerInvitations: vi.fn(async () => {}),
    relireComptes: vi.fn(async () => {}),
    ajusterComptesModules: vi.fn(),
    minuterie: temps.minuterie,
  };
  const controleur = new ControleurPartage(ctx, deps);
  controleur.demarrer(await hote.etat());
  return { magasin, controleur, hote, deps, temps, etat: () => etat };
}

const journal = async (m: Awaited<ReturnType<typeof monter>>) =>
  (await listerJournalRecent(m.magasin, 20)).map((e) => [e.utilisateur, e.action, e.cible, e.details]);

describe('ControleurPartage: the toggle', () => {
  it('starts on the port the host found free, shows it, rebases the invitation and journals', async () => {
    const m = await monter();
    m.hote.portLibre = 47821;
    await m.controleur.basculer();
    const serveur = m.etat().serveurWifi;
    expect(badgeActif(serveur.url_base)).toBe('Actif · http://192.168.1.20:47821');
    expect(m.deps.rebaser).toHaveBeenCalledWith('http://192.168.1.20:47821');
    expect(m.controleur.urlBase()).toBe('http://192.168.1.20:47821');
    expect(m.etat().messagePartage?.texte).toBe(
      "Partage Wi-Fi local actif sur http://192.168.1.20:47821. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.",
    );
    expect(m.temps.repetitions.size).toBe(1);

    await m.controleur.basculer();
    expect(m.etat().serveurWifi.actif).toBe(false);
    expect(m.controleur.urlBase()).toBe('');
    expect(m.temps.repetitions.size).toBe(0);
    expect(m.etat().messagePartage?.texte).toBe('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
    expect(await journal(m)).toEqual([
      ['patron', 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete'],
      ['patron', 'DEMARRAGE_WIFI_LOCAL', 'http://192.168.1.20:47821', 'actif'],
    ]);
  });

  it('says why a start failed and stays stopped; refuses without the right', async () => {
    const m = await monter();
    m.hote.echecDemarrage = "Impossible d'ouvrir le port Wi-Fi local : Address in use";
    await m.controleur.basculer();
    expect(m.etat().serveurWifi.actif).toBe(false);
    expect(m.etat().messagePartage).toEqual({
      texte: "Impossible de basculer le serveur Wi-Fi local : Impossible d'ouvrir le port Wi-Fi local : Address in use",
      erreur: true,
    });
    expect(await journal(m)).toEqual([]);

    const lecteur = await monter(droitsDuRole('lecteur'));
    await lecteur.controleur.basculer();
    expect(lecteur.hote.publications).toEqual([]);
    expect(lecteur.etat().messagePartage?.erreur).toBe(true);
  });
});

describe('ControleurPartage: the exchange', () => {
  it('writes collaborators changes under their names, "collab_wifi" when nameless, skipping what the store refuses', async () => {
    const m = await monter();
    await m.controleur.basculer();
    m.hote.accepter({ type: 'upsert', table: 'caisse_garage', record: { id: 'ca-1', libelle: 'Vidange' }, utilisateur: 'ali', op_uuid: 'op-1' });
    m.hote.accepter({ type: 'upsert', table: 'comptes', record: { id: 'c-ali', role: 'proprietaire' }, utilisateur: 'ali', op_uuid: 'op-2' });
    m.hote.accepter({ type: 'upsert', table: 'caisse_garage', record: { id: 'ca-2', libelle: 'Pneu' }, op_uuid: 'op-3' });
    m.hote.accepter({ type: 'delete', table: 'caisse_garage', id: 'ca-1', utilisateur: 'ali', op_uuid: 'op-4' });
    await m.controleur.echanger();

    expect((await lireTablePartagee(m.magasin, 'caisse_garage')).map((r) => (r as { id: string }).id)).toEqual(['ca-2']);
    expect(await m.magasin.base.get('comptes', 'c-ali')).not.toHaveProperty('role', 'proprietaire');
    const entrees = await journal(m);
    expect(entrees.slice(0, 3)).toEqual([
      ['ali', 'SUPPRESSION_GROUPEE', 'caisse_garage', 'nb=1'],
      [UTILISATEUR_WIFI_PAR_DEFAUT, 'CREATION', 'caisse_garage:ca-2', 'version=1'],
      ['ali', 'CREATION', 'caisse_garage:ca-1', 'version=1'],
    ]);
    // ca-1 created then deleted, ca-2 created: one more record in the cash book.
    expect(m.deps.ajusterComptesModules).toHaveBeenCalledWith(new Map([['caisse_garage', 1]]));
    // The junk table the server laid is dropped by a whole publication.
    const derniere = m.hote.publications.at(-1)!;
    expect(derniere).toHaveProperty('tables');
    expect(m.hote.tables).not.toHaveProperty('comptes');
    expect(m.hote.tables.caisse_garage!.map((r) => r.id)).toEqual(['ca-2']);
  });

  it('keeps the host tables equal to the store across owner writes, collaborators changes and idle cycles', async () => {
    const m = await monter();
    await sauvegarderEnregistrement(m.magasin, 'stocks_pieces', { id: 'st-1', designation: 'Filtre' }, 'patron');
    await m.controleur.basculer();
    for (let cycle = 0; cycle < 4; cycle += 1) {
      if (cycle === 1) await sauvegarderEnregistrement(m.magasin, 'stocks_pieces', { id: 'st-2', designation: 'Huile' }, 'patron');
      if (cycle === 2) m.hote.accepter({ type: 'upsert', table: 'ordres_reparation', record: { id: 'or-9', numero_fiche: 'OR-9' }, utilisateur: 'ali', op_uuid: 'op-9' });
      if (cycle === 3) await sauvegarderEnregistrement(m.magasin, 'stocks_pieces', { id: 'st-x', designation: 'Exercice' }, 'patron', true);
      await m.controleur.echanger();
      for (const table of ['stocks_pieces', 'ordres_reparation']) {
        expect(m.hote.tables[table]).toEqual(await lireTablePartagee(m.magasin, table));
      }
    }
    expect(m.hote.publications.slice(1).every((p) => !('tables' in p))).toBe(true);
    expect(m.hote.tables.stocks_pieces!.map((r) => r.id)).toEqual(['st-1', 'st-2']);
  });

  it('takes the new secrets of a first access onto the stored account, never undoing a local deactivation', async () => {
    const m = await monter();
    await m.controleur.basculer();
    await m.magasin.base.put('comptes', { id: 'c-ali', identifiant: 'ali', actif: false, sel_hex: 'ancien', premier_acces: true });
    m.hote.comptesMaj = [
      { id: 'c-ali', identifiant: 'ali', actif: true, sel_hex: 'neuf', pin_hash_hex: 'p2', mot_de_passe_hash_hex: 'm2', premier_acces: false },
      { id: 'c-efface', identifiant: 'efface', actif: true },
    ];
    m.hote.invitationsMaj = [{ code: '123456', identifiant: 'ali', statut: 'reservee' }];
    m.hote.sessions = [SESSION];
    await m.controleur.echanger();
    expect(await m.magasin.base.get('comptes', 'c-ali')).toEqual({
      id: 'c-ali', identifiant: 'ali', actif: false, sel_hex: 'neuf', pin_hash_hex: 'p2', mot_de_passe_hash_hex: 'm2', premier_acces: false,
    });
    expect(await m.magasin.base.get('comptes', 'c-efface')).toBeUndefined();
    expect(m.deps.relireComptes).toHaveBeenCalled();
    expect(m.deps.remplacerInvitations).toHaveBeenCalledWith([{ code: '123456', identifiant: 'ali', statut: 'reservee' }]);
    expect(m.etat().serveurWifi.sessions).toEqual([SESSION]);
  });

  it('runs on the timer and after writes while sharing is on, once more when asked during a run, never when stopped', async () => {
    const m = await monter();
    const tirer = vi.spyOn(m.hote, 'tirer');
    await m.controleur.echanger();
    expect(tirer).not.toHaveBeenCalled();
    await m.controleur.basculer();
    const [tic] = [...m.temps.repetitions];
    tic!();
    tic!();
    await m.controleur.echanger();
    await m.controleur.attendreEchanges();
    expect(tirer).toHaveBeenCalledTimes(2);
    await sauvegarderEnregistrement(m.magasin, 'caisse_garage', { id: 'ca-1' }, 'patron');
    expect(m.temps.attentes.size).toBe(1);
    const [apresEcriture] = [...m.temps.attentes];
    apresEcriture!();
    await m.controleur.attendreEchanges();
    expect(tirer).toHaveBeenCalledTimes(3);
    expect(m.hote.tables.caisse_garage?.map((r) => r.id)).toEqual(['ca-1']);
  });
});

describe('ControleurPartage: revocation', () => {
  it('revokes, drops the row, journals the device; a host refusal shows and journals nothing', async () => {
    const m = await monter();
    m.hote.sessions = [SESSION];
    await m.controleur.basculer();
    m.hote.echecRevocation = true;
    await m.controleur.revoquer(SESSION);
    expect(m.etat().serveurWifi.sessions).toHaveLength(1);
    const avant = (await journal(m)).length;
    m.hote.echecRevocation = false;
    await m.controleur.revoquer(SESSION);
    expect(m.hote.revoquees).toEqual([SESSION.token]);
    expect(m.etat().serveurWifi.sessions).toEqual([]);
    expect(m.etat().messagePartage?.texte).toBe('Appareil « ali (Tél atelier) » déconnecté et révoqué immédiatement.');
    const entrees = await journal(m);
    expect(entrees).toHaveLength(avant + 1);
    expect(entrees[0]).toEqual(['patron', 'REVOCATION_APPAREIL_WIFI', 'ali (Tél atelier)', 'ffffffffff']);
    expect(await lireUn(m.magasin, 'caisse_garage', 'x')).toBeUndefined();
  });
});
