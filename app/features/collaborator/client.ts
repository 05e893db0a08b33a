// The collaborator's requests to the main device's Wi-Fi API, behind a small transport so tests stand
// in for the network: detection, join, salt, login, snapshot, mutation and logout. Every function
// answers a result object; a network failure becomes a French message, never an exception.
import type { MagasinCles } from '../../platform/magasinCles';

export interface ReponseHttp {
  status: number;
  /** The Content-Type header, "" when absent. */
  typeContenu: string;
  texte: string;
}

export interface RequeteHttp {
  methode: 'GET' | 'POST';
  entetes: Record<string, string>;
  corps?: string;
}

/** Rejects only when nothing came back (network down, server gone). */
export type TransportHttp = (chemin: string, requete: RequeteHttp) => Promise<ReponseHttp>;

export type ReponseJson = Record<string, unknown>;

export const CLE_JETON = 'talvik-wifi-secondary-token';

export const ERREUR_RESEAU_INSTANTANE = 'Réseau Wi-Fi temporairement inaccessible.';
export const ERREUR_SESSION_INSTANTANE = 'Session expirée ou révoquée par le Propriétaire.';
export const ERREUR_HORS_LIGNE = 'Hors ligne : opération mise en attente de synchronisation.';
export const ERREUR_REVOQUE_MUTATION = 'Session révoquée ou expirée.';
export const ERREUR_ROLE = 'Action refusée pour votre rôle.';
export const ERREUR_CONFLIT = 'Conflit de version.';

const JSON_ENVOYE = { 'Content-Type': 'application/json' } as const;
const JSON_ATTENDU = { Accept: 'application/json' } as const;
const porteur = (jeton: string) => ({ Authorization: `Bearer ${jeton}` });

/** A body that is not a JSON object reads as null. */
export function lireJson(texte: string): ReponseJson | null {
  try {
    const valeur: unknown = JSON.parse(texte);
    return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur) ? (valeur as ReponseJson) : null;
  } catch {
    return null;
  }
}

const texteDe = (valeur: unknown): string => (typeof valeur === 'string' ? valeur : '');

export function lireJeton(session: MagasinCles): string {
  return session.lire(CLE_JETON) ?? '';
}

/** A mutation as sent and as queued. */
export interface Mutation {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
  cree_le: string;
}

export type ResultatEnvoi =
  | { ok: true; reponse: ReponseJson }
  | { ok: false; revoque: true; erreur: string }
  | { ok: false; horsLigne: true; erreur: string }
  | { ok: false; conflit: true; current: Record<string, unknown> | null; erreur: string }
  | { ok: false; refuse: true; erreur: string };

export type ResultatInstantane =
  | { ok: true; instantane: ReponseJson }
  | { ok: false; revoque: boolean; erreur: string };

export class ClientWifi {
  constructor(
    private readonly m_transport: TransportHttp,
    private readonly m_session: MagasinCles,
  ) {}

  get jeton(): string {
    return lireJeton(this.m_session);
  }

  oublierJeton(): void {
    this.m_session.supprimer(CLE_JETON);
  }

  /** Join and login answers: the server's JSON, or null when the network failed. */
  private async poster(chemin: string, corps: unknown, jeton?: string): Promise<ReponseJson | null> {
    try {
      const reponse = await this.m_transport(chemin, {
        methode: 'POST',
        entetes: { ...JSON_ENVOYE, ...(jeton ? porteur(jeton) : {}) },
        corps: JSON.stringify(corps),
      });
      return lireJson(reponse.texte) ?? {};
    } catch {
      return null;
    }
  }

  rejoindre(code: string, appareil: string): Promise<ReponseJson | null> {
    return this.poster('/api/wifi/rejoindre', { code: code.trim(), device_label: appareil });
  }

  async sel(identifiant: string): Promise<ReponseJson | null> {
    const cle = encodeURIComponent(identifiant.trim().toLowerCase());
    try {
      const reponse = await this.m_transport(`/api/wifi/salt?identifiant=${cle}`, { methode: 'GET', entetes: {} });
      return lireJson(reponse.texte) ?? {};
    } catch {
      return null;
    }
  }

  /** The token is stored before anything else looks at the answer, so a reload keeps the session. */
  async connexion(corps: Record<string, string>): Promise<ReponseJson | null> {
    const reponse = await this.poster('/api/wifi/login', corps);
    if (reponse?.ok === true && typeof reponse.token === 'string' && reponse.token !== '') {
      this.m_session.ecrire(CLE_JETON, reponse.token);
    }
    return reponse;
  }

  async lireInstantane(jeton: string): Promise<ResultatInstantane> {
    let reponse: ReponseHttp;
    try {
      reponse = await this.m_transport('/api/wifi/snapshot', { methode: 'GET', entetes: { ...JSON_ATTENDU, ...porteur(jeton) } });
    } catch {
      return { ok: false, revoque: false, erreur: ERREUR_RESEAU_INSTANTANE };
    }
    const corps = lireJson(reponse.texte);
    if (reponse.status === 401 || reponse.status === 403) {
      return { ok: false, revoque: true, erreur: texteDe(corps?.erreur) || ERREUR_SESSION_INSTANTANE };
    }
    // A half-read snapshot is no snapshot: the page stays offline rather than show a part of it.
    if (corps === null || corps.ok !== true) {
      return { ok: false, revoque: false, erreur: texteDe(corps?.erreur) || ERREUR_RESEAU_INSTANTANE };
    }
    return { ok: true, instantane: corps };
  }

  async envoyerMutation(jeton: string, mutation: Mutation, force = false): Promise<ResultatEnvoi> {
    let reponse: ReponseHttp;
    try {
      reponse = await this.m_transport('/api/wifi/mutate', {
        methode: 'POST',
        entetes: { ...JSON_ENVOYE, ...porteur(jeton) },
        corps: JSON.stringify({ ...mutation, force }),
      });
    } catch {
      return { ok: false, horsLigne: true, erreur: ERREUR_HORS_LIGNE };
    }
    const corps = lireJson(reponse.texte);
    const erreur = texteDe(corps?.erreur);
    if (reponse.status === 401) return { ok: false, revoque: true, erreur: erreur || ERREUR_REVOQUE_MUTATION };
    if (reponse.status === 403) return { ok: false, refuse: true, erreur: erreur || ERREUR_ROLE };
    if (reponse.status === 409) {
      const courant = corps?.current;
      const current = typeof courant === 'object' && courant !== null && !Array.isArray(courant) ? (courant as Record<string, unknown>) : null;
      return { ok: false, conflit: true, current, erreur: erreur || ERREUR_CONFLIT };
    }
    // A proxy page or a cut body: whether the server took it is unknown, so it is sent again later
    // (the same op_uuid is applied once).
    if (corps === null) return { ok: false, horsLigne: true, erreur: ERREUR_HORS_LIGNE };
    if (corps.ok === true) return { ok: true, reponse: corps };
    return { ok: false, refuse: true, erreur };
  }

  /** The token goes first: a failed logout still leaves this browser signed out. */
  async terminerSession(): Promise<void> {
    const jeton = this.jeton;
    this.oublierJeton();
    if (jeton === '') return;
    await this.poster('/api/wifi/logout', {}, jeton);
  }

  async info(): Promise<ReponseHttp | null> {
    try {
      return await this.m_transport('/api/wifi/info', { methode: 'GET', entetes: { ...JSON_ATTENDU } });
    } catch {
      return null;
    }
  }
}

/** The page's own fetch: same origin, never from the cache. */
export function transportFetch(base = ''): TransportHttp {
  return async (chemin, requete) => {
    const reponse = await fetch(base + chemin, {
      method: requete.methode,
      headers: requete.entetes,
      body: requete.corps ?? null,
      cache: 'no-store',
      credentials: 'omit',
    });
    const texte = await reponse.text();
    return { status: reponse.status, typeContenu: reponse.headers.get('content-type') ?? '', texte };
  };
}
