// The collaborator controller against a stand-in main device: join and first-access login, the
// shared view, online and offline saves, the queue's replay (order kept on a network failure, each
// operation applied once even when an answer is lost), 403, 409 and a revoked session.
import { describe, expect, test } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { TOUS_LES_DROITS } from '../../domain/droits';
import { creerMagasinMemoire, type MagasinCles } from '../../platform/magasinCles';
import type { Conflit } from '../sync/conflits';
import { CLE_JETON, ClientWifi, type ReponseHttp, type TransportHttp } from './client';
import { MESSAGES_REJOINDRE, SAISIE_VIDE } from './connexion';
import { ETAT_COLLABORATEUR_INITIAL, MESSAGES_COLLABORATEUR, ControleurCollaborateur, type EtatCollaborateur } from './controleurCollaborateur';
import { lireFile } from './fileAttente';

const T = 'ordres_reparation';
type Enr = Record<string, unknown>;

/** The main device's API as far as the client sees it, in memory. */
class MaitreDouble {
  tables: Record<string, Enr[]> = { [T]: [{ id: 'or-1', numero_fiche: 'OR-0001', version_enregistrement: 2 }] };
  appliquees: string[] = [];
  /** Every mutation the main device would take, in order. */
  recues: Enr[] = [];
  horsReseau = false;
  /** Applies the next mutation, then loses its answer. */
  perdreReponse = false;
  revoque = false;
  role = 'gestionnaire';
  premierAcces = false;
  demandes: string[] = [];
  revision = 4;

  private json(status: number, corps: unknown): ReponseHttp {
    return { status, typeContenu: 'application/json; charset=utf-8', texte: JSON.stringify(corps) };
  }

  transport: TransportHttp = async (chemin, requete) => {
    this.demandes.push(chemin);
    if (this.horsReseau) throw new TypeError('Failed to fetch');
    const corps = requete.corps ? (JSON.parse(requete.corps) as Enr) : {};
    const compte = { id: 'c-ali', identifiant: 'ali', nom_complet: 'Ali Ouédraogo', role: this.role, premier_acces: this.premierAcces };
    if (chemin.startsWith('/api/wifi/rejoindre')) {
      if (corps.code !== '482913') return this.json(404, { ok: false, erreur: "Code d'invitation introuvable sur l'appareil maître." });
      return this.json(200, { ok: true, identifiant: 'ali', nom_complet: 'Ali Ouédraogo', role: this.role, premier_acces: this.premierAcces, a_mot_de_passe: true, sel_hex: 'ab'.repeat(16) });
    }
    if (chemin.startsWith('/api/wifi/salt')) return this.json(200, { ok: true, sel_hex: 'ab'.repeat(16), a_mot_de_passe: true, premier_acces: this.premierAcces });
    if (chemin === '/api/wifi/login') {
      if (this.premierAcces && corps.nouveau_pin_hash_hex === '') return this.json(400, { ok: false, erreur: 'Premier accès : …' });
      return this.json(200, { ok: true, token: 'jeton-1', compte, structure: { nomOrganisme: 'Garage du Centre' }, revision: 3 });
    }
    if (chemin === '/api/wifi/logout') return this.json(200, { ok: true });
    if (this.revoque) return this.json(401, { ok: false, erreur: 'Session révoquée par le Propriétaire.' });
    if (chemin === '/api/wifi/snapshot') return this.json(200, { ok: true, revision: this.revision, structure: {}, compte, tables: this.tables, tombstones: [] });
    if (chemin === '/api/wifi/mutate') return this.muter(corps);
    return this.json(404, { ok: false, erreur: 'inconnu' });
  };

  private muter(m: Enr): ReponseHttp {
    if (m.type === 'delete' && this.role === 'operateur') {
      return this.json(403, { ok: false, erreur: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' });
    }
    const op = String(m.op_uuid);
    if (this.appliquees.includes(op)) return this.json(200, { ok: true, idempotent: true });
    const liste = (this.tables[String(m.table)] ??= []);
    let reponse: ReponseHttp;
    if (m.type === 'upsert') {
      const record = m.record as Enr;
      const index = liste.findIndex((e) => e.id === record.id);
      const courant = index >= 0 ? Number(liste[index]?.version_enregistrement ?? 1) : 0;
      if (index >= 0 && typeof m.base_version === 'number' && m.force !== true && m.base_version < courant) {
        return this.json(409, { ok: false, conflit: true, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.', current: liste[index] });
      }
      const stocke = { ...record, op_uuid: op, version_enregistrement: courant + 1 };
      if (index >= 0) liste[index] = stocke;
      else liste.push(stocke);
      reponse = this.json(200, { ok: true, record: stocke });
    } else {
      this.tables[String(m.table)] = liste.filter((e) => e.id !== m.id);
      reponse = this.json(200, { ok: true });
    }
    this.appliquees.push(op);
    this.recues.push(m);
    this.revision++;
    if (this.perdreReponse) {
      this.perdreReponse = false;
      throw new TypeError('connection reset');
    }
    return reponse;
  }
}

function monter(maitre = new MaitreDouble(), prefs: MagasinCles = creerMagasinMemoire(), horloge?: () => Date) {
  let etat: EtatCommun & { collaborateur: EtatCollaborateur } = {
    utilisateur: '',
    droits: TOUS_LES_DROITS,
    modeCollaborateur: true,
    notice: null,
    occupe: false,
    collaborateur: ETAT_COLLABORATEUR_INITIAL,
  };
  const ctx: ContexteControleur<{ collaborateur: EtatCollaborateur }> = {
    etat: () => etat,
    modifier: (c) => void (etat = { ...etat, ...c }),
    magasin: () => null,
  };
  const session = creerMagasinMemoire();
  const conflits: Conflit[] = [];
  const fins: string[] = [];
  let n = 0;
  const collab = new ControleurCollaborateur(ctx, {
    client: new ClientWifi(maitre.transport, session),
    preferences: prefs,
    hachage: { hacher: async (s, sel) => `${sel}:${s}`, genererSel: () => 'cd'.repeat(16) },
    appareil: 'Navigateur collaborateur',
    uuid: () => `op-${++n}`,
    horloge,
    ajouterConflits: (c) => void conflits.push(...c),
    surCompte: () => undefined,
    surConnexion: async () => undefined,
    surFin: () => void fins.push(etat.collaborateur.rejoindre.erreur ?? ''),
    surStructure: () => undefined,
    surVue: () => undefined,
  });
  return { collab, maitre, prefs, session, conflits, fins, etat: () => etat.collaborateur };
}

async function connecte(m = monter()) {
  await m.collab.demarrer({ estSecondaire: true, inviteParam: '', info: null });
  await m.collab.validerCode('482913');
  await m.collab.seConnecter({ ...SAISIE_VIDE, identifiant: 'ali', motDePasse: 'secret1', pin: '111111' });
  return m;
}

const nouvelle = (id: string, op: string) => ({ type: 'upsert' as const, table: T, record: { id, op_uuid: op, numero_fiche: id } });

describe('join and login', () => {
  test('a five-digit code is refused before any request', async () => {
    const m = monter();
    await m.collab.validerCode('48291');
    expect(m.etat().rejoindre.erreur).toBe(MESSAGES_REJOINDRE.codeInvalide);
    expect(m.maitre.demandes).toEqual([]);
  });

  test('the code opens the login tab; the login stores the token and loads the shared view', async () => {
    const m = await connecte();
    expect(m.session.lire(CLE_JETON)).toBe('jeton-1');
    expect(m.etat().compte?.identifiant).toBe('ali');
    expect(m.etat().vue?.[T]?.map((e) => e.id)).toEqual(['or-1']);
  });

  test('first access by direct login: the salt request shows the block and nothing is sent until it is filled', async () => {
    const m = monter();
    m.maitre.premierAcces = true;
    m.collab.ouvrirOnglet('connexion');
    await m.collab.seConnecter({ ...SAISIE_VIDE, identifiant: 'ali', motDePasse: 'initial1', pin: '111111' });
    expect(m.etat().rejoindre).toMatchObject({ premierAcces: true, erreur: MESSAGES_REJOINDRE.premierAccesDetecte });
    expect(m.maitre.demandes).toEqual(['/api/wifi/salt?identifiant=ali']);
    await m.collab.seConnecter({
      ...SAISIE_VIDE,
      identifiant: 'ali',
      motDePasse: 'initial1',
      pin: '111111',
      nouveauMotDePasse: 'perso123',
      confirmationMotDePasse: 'perso123',
      nouveauPin: '222222',
      confirmationPin: '222222',
    });
    expect(m.etat().compte).not.toBeNull();
  });

  test('the network down at join gives its own message', async () => {
    const m = monter();
    m.maitre.horsReseau = true;
    await m.collab.validerCode('482913');
    expect(m.etat().rejoindre.erreur).toBe(MESSAGES_REJOINDRE.reseauCode);
  });
});

describe('changes and the offline queue', () => {
  test('online: the change reaches the main device once and shows in the view', async () => {
    const m = await connecte();
    const r = await m.collab.muter(nouvelle('or-2', 'op-a'));
    expect(r.ok).toBe(true);
    expect(m.maitre.recues).toHaveLength(1);
    expect(m.etat().vue?.[T]?.some((e) => e.id === 'or-2')).toBe(true);
    expect(lireFile(m.prefs)).toEqual([]);
  });

  test('offline: queued, shown first in the list, counted; the replay sends it once', async () => {
    const m = await connecte();
    m.maitre.horsReseau = true;
    const r = await m.collab.muter(nouvelle('or-2', 'op-a'));
    expect(r).toMatchObject({ ok: true, horsLigne: true, message: MESSAGES_COLLABORATEUR.horsLigne });
    expect(m.etat()).toMatchObject({ enLigne: false, enAttente: 1 });
    expect(m.etat().vue?.[T]?.[0]?.id).toBe('or-2');
    m.maitre.horsReseau = false;
    await m.collab.synchroniser();
    expect(m.etat()).toMatchObject({ enLigne: true, enAttente: 0 });
    expect(m.maitre.recues.map((x) => x.op_uuid)).toEqual(['op-a']);
  });

  test('three queued, the first failing again: all three stay, in order', async () => {
    const m = await connecte();
    m.maitre.horsReseau = true;
    for (const [id, op] of [['r1', 'a'], ['r2', 'b'], ['r3', 'c']]) await m.collab.muter(nouvelle(id as string, op as string));
    await m.collab.synchroniser();
    expect(lireFile(m.prefs).map((x) => x.op_uuid)).toEqual(['a', 'b', 'c']);
    expect(m.maitre.recues).toEqual([]);
  });

  test('an answer lost after the main device applied it: replayed, applied once', async () => {
    const m = await connecte();
    m.maitre.perdreReponse = true;
    const r = await m.collab.muter(nouvelle('or-2', 'op-a'));
    expect(r.horsLigne).toBe(true);
    await m.collab.synchroniser();
    expect(m.maitre.recues.map((x) => x.op_uuid)).toEqual(['op-a']);
    expect(lireFile(m.prefs)).toEqual([]);
  });

  test('a change saved offline while a replay waits for its answer is kept', async () => {
    const m = await connecte();
    m.maitre.horsReseau = true;
    await m.collab.muter(nouvelle('r1', 'a'));
    m.maitre.horsReseau = false;
    const replay = m.collab.synchroniser();
    m.maitre.horsReseau = true;
    await m.collab.muter(nouvelle('r2', 'b'));
    m.maitre.horsReseau = false;
    await replay;
    expect(lireFile(m.prefs).map((x) => x.op_uuid)).toContain('b');
  });

  test('403: answered with the server message and never queued', async () => {
    const m = monter();
    m.maitre.role = 'operateur';
    await connecte(m);
    const r = await m.collab.muter({ type: 'delete', table: T, id: 'or-1' });
    expect(r).toEqual({ ok: false, message: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' });
    expect(lireFile(m.prefs)).toEqual([]);
  });

  test('409 online and at replay: a "wifi" conflict; the local choice is a forced upsert and drops the queue', async () => {
    const m = await connecte();
    const r = await m.collab.muter({ ...nouvelle('or-1', 'op-x'), base_version: 1 });
    expect(r).toMatchObject({ ok: false, conflit: true, message: MESSAGES_COLLABORATEUR.conflit });
    m.maitre.horsReseau = true;
    await m.collab.muter({ ...nouvelle('or-1', 'op-y'), base_version: 1 });
    m.maitre.horsReseau = false;
    await m.collab.synchroniser();
    expect(m.conflits.map((c) => [c.source, c.id])).toEqual([['wifi', 'or-1'], ['wifi', 'or-1']]);
    expect(lireFile(m.prefs)).toEqual([]);
    const conflit = m.conflits[0] as Conflit;
    expect((await m.collab.resoudreConflit(conflit, 'local')).ok).toBe(true);
    expect(m.maitre.tables[T]?.find((e) => e.id === 'or-1')).toMatchObject({ numero_fiche: 'or-1', version_enregistrement: 3 });
  });

  test('revoked: back to the join screen with the message, the queue kept for the next session', async () => {
    const m = await connecte();
    m.maitre.horsReseau = true;
    await m.collab.muter(nouvelle('r1', 'a'));
    m.maitre.horsReseau = false;
    m.maitre.revoque = true;
    await m.collab.synchroniser();
    expect(m.etat().compte).toBeNull();
    expect(m.etat().rejoindre.erreur).toBe('Session révoquée par le Propriétaire.');
    expect(m.session.lire(CLE_JETON)).toBeNull();
    expect(lireFile(m.prefs).map((x) => x.op_uuid)).toEqual(['a']);
  });

  test('an unchanged turn leaves the lists alone; a new revision rebuilds them', async () => {
    const m = await connecte();
    const avant = m.etat().versionVue;
    await m.collab.synchroniser();
    expect(m.etat().versionVue).toBe(avant);
    m.maitre.revision++;
    m.maitre.tables[T]?.push({ id: 'or-9' });
    await m.collab.synchroniser();
    expect(m.etat().versionVue).toBe(avant + 1);
    expect(m.etat().vue?.[T]?.map((e) => e.id)).toContain('or-9');
  });

  test('a stored token is used at start; a refused one is forgotten with its message', async () => {
    const m = monter();
    m.session.ecrire(CLE_JETON, 'jeton-1');
    m.maitre.revoque = true;
    await m.collab.demarrer({ estSecondaire: true, inviteParam: '', info: null });
    expect(m.etat().rejoindre.erreur).toBe('Session révoquée par le Propriétaire.');
    expect(m.session.lire(CLE_JETON)).toBeNull();
  });
});

describe('the 5-minute watcher', () => {
  test.each([
    ['no input for 5 minutes', (m: ReturnType<typeof monter>) => m.collab.controlerVerrou(), "Session Wi-Fi expirée après 5 minutes d'inactivité."],
    ['5 minutes in the background', (m: ReturnType<typeof monter>) => {
      m.collab.noterFenetreCachee();
      temps += 300_000;
      m.collab.noterFenetreVisible();
    }, "Session Wi-Fi fermée après 5 minutes d'inactivité."],
  ] as const)('%s ends the session and logs out', async (_n, agir, message) => {
    temps = 0;
    const m = await connecte(monter(new MaitreDouble(), creerMagasinMemoire(), () => new Date(temps)));
    temps += 299_000;
    m.collab.noterActivite();
    temps += 1_000;
    m.collab.controlerVerrou();
    expect(m.etat().compte).not.toBeNull();
    temps += 300_000;
    agir(m);
    await Promise.resolve();
    expect(m.etat().compte).toBeNull();
    expect(m.etat().rejoindre.erreur).toBe(message);
    expect(m.maitre.demandes.at(-1)).toBe('/api/wifi/logout');
  });
});

let temps = 0;
