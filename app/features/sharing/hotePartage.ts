// The owner's side of the six Wi-Fi commands: start, stop and status of the server, publication of a
// snapshot, take of the collaborators' changes, revocation of a session. The host answers JSON text
// inside the bridge's answer; everything it sends is checked here, as a faulty host could send
// anything. Without the desktop host each function answers what a stopped server would.
import { invoquerHote, type PontHote } from '../../platform/hostBridge';

export const PORT_WIFI = 47820;

export interface SessionWifi {
  token: string;
  compte_id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  derniere_activite_ms: number;
}

export interface EtatServeurWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: SessionWifi[];
  revision: number;
}

export const ETAT_SERVEUR_INITIAL: EtatServeurWifi = Object.freeze({
  actif: false,
  ip: '127.0.0.1',
  port: PORT_WIFI,
  url_base: '',
  sessions: [],
  revision: 0,
}) as EtatServeurWifi;

export interface MutationWifi {
  type: string;
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  utilisateur?: string;
  op_uuid?: string;
}

export interface ReponseTirage {
  mutations: MutationWifi[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: unknown[] | null;
  sessions: SessionWifi[] | null;
  revision: number | null;
}

type Objet = Record<string, unknown>;

const estObjet = (v: unknown): v is Objet => typeof v === 'object' && v !== null && !Array.isArray(v);
const texte = (v: unknown, defaut = '') => (typeof v === 'string' ? v : defaut);
const entier = (v: unknown): number | null => (typeof v === 'number' && Number.isSafeInteger(v) && v >= 0 ? v : null);

/** The host answers JSON text; a double answering a parsed object is taken as well. */
function objetDe(reponse: unknown): Objet | null {
  let valeur = reponse;
  if (typeof valeur === 'string') {
    try {
      valeur = JSON.parse(valeur) as unknown;
    } catch {
      return null;
    }
  }
  return estObjet(valeur) ? valeur : null;
}

function sessionDe(v: unknown): SessionWifi | null {
  if (!estObjet(v) || typeof v.token !== 'string' || v.token === '') return null;
  return {
    token: v.token,
    compte_id: texte(v.compte_id),
    identifiant: texte(v.identifiant),
    nom_complet: texte(v.nom_complet),
    role: texte(v.role, 'operateur'),
    device_label: texte(v.device_label),
    derniere_activite_ms: entier(v.derniere_activite_ms) ?? 0,
  };
}

function sessionsDe(v: unknown): SessionWifi[] | null {
  if (!Array.isArray(v)) return null;
  return v.map(sessionDe).filter((s): s is SessionWifi => s !== null);
}

/** A status read from anything: missing or wrong fields take the stopped server's values. */
export function lireEtatServeur(reponse: unknown): EtatServeurWifi {
  const o = objetDe(reponse);
  if (!o) return { ...ETAT_SERVEUR_INITIAL, sessions: [] };
  const port = entier(o.port);
  return {
    actif: o.actif === true,
    ip: texte(o.ip, ETAT_SERVEUR_INITIAL.ip),
    port: port !== null && port <= 65535 ? port : PORT_WIFI,
    url_base: texte(o.url_base),
    sessions: sessionsDe(o.sessions) ?? [],
    revision: entier(o.revision) ?? 0,
  };
}

function mutationDe(v: unknown): MutationWifi | null {
  if (!estObjet(v)) return null;
  const m: MutationWifi = { type: texte(v.type), table: texte(v.table) };
  if (estObjet(v.record)) m.record = v.record;
  if (typeof v.id === 'string') m.id = v.id;
  if (typeof v.utilisateur === 'string') m.utilisateur = v.utilisateur;
  if (typeof v.op_uuid === 'string') m.op_uuid = v.op_uuid;
  return m;
}

export function lireTirage(reponse: unknown): ReponseTirage {
  const o = objetDe(reponse) ?? {};
  const mutations = Array.isArray(o.mutations) ? o.mutations.map(mutationDe).filter((m): m is MutationWifi => m !== null) : [];
  return {
    mutations,
    comptes_maj: Array.isArray(o.comptes_maj) ? o.comptes_maj.filter(estObjet) : null,
    invitations_maj: Array.isArray(o.invitations_maj) ? o.invitations_maj : null,
    sessions: sessionsDe(o.sessions),
    revision: entier(o.revision),
  };
}

/** The host functions the sharing uses; the bridge's, or the browser's stand-ins. */
export interface HotePartage {
  readonly present: boolean;
  demarrer(snapshotJson: string, port?: number): Promise<EtatServeurWifi>;
  arreter(): Promise<{ ok: true }>;
  etat(): Promise<EtatServeurWifi>;
  publier(snapshotJson: string): Promise<{ ok: boolean; revision: number }>;
  tirer(): Promise<ReponseTirage>;
  revoquer(token: string): Promise<{ ok: true }>;
}

/** `origine`: the page's own address, the base a browser-mode "start" answers with. */
export function creerHotePartage(pont: PontHote | undefined, origine: () => string): HotePartage {
  if (!pont) {
    return {
      present: false,
      demarrer: () => Promise.resolve({ ...ETAT_SERVEUR_INITIAL, sessions: [], url_base: origine() }),
      arreter: () => Promise.resolve({ ok: true }),
      etat: () => Promise.resolve({ ...ETAT_SERVEUR_INITIAL, sessions: [] }),
      publier: () => Promise.resolve({ ok: false, revision: 0 }),
      tirer: () => Promise.resolve({ mutations: [], comptes_maj: null, invitations_maj: null, sessions: [], revision: 0 }),
      revoquer: () => Promise.resolve({ ok: true }),
    };
  }
  return {
    present: true,
    demarrer: async (snapshotJson, port = PORT_WIFI) =>
      lireEtatServeur(await invoquerHote('demarrer_serveur_wifi', { port, snapshotJson }, pont)),
    arreter: async () => {
      await invoquerHote('arreter_serveur_wifi', {}, pont);
      return { ok: true };
    },
    etat: async () => {
      try {
        return lireEtatServeur(await invoquerHote('etat_serveur_wifi', {}, pont));
      } catch {
        return { ...ETAT_SERVEUR_INITIAL, sessions: [] };
      }
    },
    publier: async (snapshotJson) => {
      const o = objetDe(await invoquerHote('maj_snapshot_wifi', { snapshotJson }, pont));
      return { ok: o?.ok === true, revision: entier(o?.revision) ?? 0 };
    },
    tirer: async () => lireTirage(await invoquerHote('tirer_mutations_wifi', {}, pont)),
    revoquer: async (token) => {
      await invoquerHote('revoquer_session_wifi', { token }, pont);
      return { ok: true };
    },
  };
}
