// A collaborator's device in the shell: detection at start, the join screen's operations, the
// session (token in the session store), the shared view and its 4-second refresh, the mutation
// callback of the workspace, the offline queue and its replay, Wi-Fi conflicts and the 5-minute
// inactivity end. No DOM: the HTTP client, stores, clock and hashing are given.
import type { ContexteControleur } from '../../domain/actions/contexte';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import type { MagasinCles } from '../../platform/magasinCles';
import { LIMITES_COLLABORATEUR, NOTICES_FIN_SESSION_WIFI, creerVerrou, type Verrou } from '../accounts/verrou';
import { messageResolution, type ChoixConflit, type Conflit, type ResultatResolution } from '../sync/conflits';
import type { ClientWifi, Mutation, ReponseJson } from './client';
import {
  MESSAGES_REJOINDRE,
  REJOINDRE_INITIAL,
  corpsConnexion,
  infoInvitation,
  verifierCode,
  verifierDebut,
  verifierSuite,
  type EtatRejoindre,
  type Onglet,
  type OutilsHachage,
  type SaisieConnexion,
} from './connexion';
import type { Detection } from './detection';
import { ajouterAFile, construireVue, ecrireFile, lireFile, poserSurVue, sansEntreesDe, type VuePartagee } from './fileAttente';

export const PERIODE_RAFRAICHISSEMENT_MS = 4_000;

export const MESSAGES_COLLABORATEUR = {
  sessionInactive: 'Session Wi-Fi non active.',
  revoqueRafraichir: 'Votre session a été révoquée ou a expiré.',
  revoqueRejouer: 'Session révoquée ou expirée.',
  revoqueMutation: 'Session révoquée ou expirée par le Propriétaire.',
  horsLigne: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
  conflit: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
  refus: "Action refusée par l'appareil maître.",
  deconnecte: "Vous avez été déconnecté de l'équipe.",
} as const;

/** The account as the server shows it: no salt, no hash. */
export interface ComptePublic {
  id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
}

export interface EtatCollaborateur {
  detection: Detection | null;
  compte: ComptePublic | null;
  vue: VuePartagee | null;
  /** Grows with every new shared view, so the workspace on screen reloads. */
  versionVue: number;
  enLigne: boolean;
  enAttente: number;
  rejoindre: EtatRejoindre;
}

export const ETAT_COLLABORATEUR_INITIAL: EtatCollaborateur = {
  detection: null,
  compte: null,
  vue: null,
  versionVue: 0,
  enLigne: true,
  enAttente: 0,
  rejoindre: REJOINDRE_INITIAL,
};

export interface DemandeMutation {
  type: 'upsert' | 'delete';
  table: string;
  record?: EnregistrementMetier;
  id?: string;
  base_version?: number;
}

export interface ResultatMutation {
  ok: boolean;
  message: string;
  record?: EnregistrementMetier;
  horsLigne?: boolean;
  conflit?: boolean;
}

export interface DependancesCollaborateur {
  client: ClientWifi;
  preferences: MagasinCles;
  hachage: OutilsHachage;
  /** Device label sent at join and login. */
  appareil: string;
  uuid: () => string;
  horloge?: (() => Date) | undefined;
  /** The conflict dialog's queue. */
  ajouterConflits(conflits: readonly Conflit[]): void;
  /** A session opened (login or stored token): the shell takes the account and the settings. */
  surCompte(compte: ComptePublic, structure: unknown): void;
  /** A login from the join screen: the shell opens the home screen. */
  surConnexion(): Promise<void>;
  /** The session ended: the shell forgets the account; the join screen shows again. */
  surFin(): void;
  /** New settings from a snapshot. */
  surStructure(structure: unknown): void;
  /** New shared view: the shell recounts. */
  surVue(vue: VuePartagee): void;
}

type Contexte = ContexteControleur<{ collaborateur: EtatCollaborateur }>;

const texte = (v: unknown): string => (typeof v === 'string' ? v : '');

export function comptePublic(valeur: unknown): ComptePublic | null {
  if (typeof valeur !== 'object' || valeur === null) return null;
  const c = valeur as Record<string, unknown>;
  const identifiant = texte(c.identifiant);
  if (identifiant === '') return null;
  return { id: texte(c.id), identifiant, nom_complet: texte(c.nom_complet) || identifiant, role: texte(c.role) || 'lecteur' };
}

export class ControleurCollaborateur {
  private readonly m_verrou: Verrou;
  /** One refresh or replay at a time: the timer skips a turn while one is still waiting. */
  private m_echange: Promise<void> | null = null;
  /** Revision and queue the shared view was built from: an unchanged turn leaves the lists alone. */
  private m_sourceVue = '';

  constructor(
    private readonly m_ctx: Contexte,
    private readonly m_deps: DependancesCollaborateur,
  ) {
    this.m_verrou = creerVerrou({
      maintenant: () => this.maintenant(),
      limites: LIMITES_COLLABORATEUR,
      verrouille: true,
      surVerrouillageAutomatique: (cause) => void this.terminer(NOTICES_FIN_SESSION_WIFI[cause]),
    });
  }

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  get client(): ClientWifi {
    return this.m_deps.client;
  }

  get etat(): EtatCollaborateur {
    return this.m_ctx.etat().collaborateur;
  }

  private modifier(changement: Partial<EtatCollaborateur>): void {
    this.m_ctx.modifier({ collaborateur: { ...this.etat, ...changement } });
  }

  private modifierRejoindre(changement: Partial<EtatRejoindre>): void {
    this.modifier({ rejoindre: { ...this.etat.rejoindre, ...changement } });
  }

  get sessionOuverte(): boolean {
    return this.etat.compte !== null && this.m_deps.client.jeton !== '';
  }

  // --- start ---

  /** After detection: a stored token is tried at once; a refused one is forgotten with its message. */
  async demarrer(detection: Detection): Promise<void> {
    this.modifier({ detection, enAttente: lireFile(this.m_deps.preferences).length });
    const jeton = this.m_deps.client.jeton;
    if (jeton === '') return;
    const lu = await this.m_deps.client.lireInstantane(jeton);
    if (!lu.ok) {
      this.m_deps.client.oublierJeton();
      this.modifierRejoindre({ erreur: lu.erreur });
      return;
    }
    this.adopterInstantane(lu.instantane, true);
  }

  /** Takes a snapshot's account, settings and tables; the queue is laid over the tables. */
  private adopterInstantane(instantane: ReponseJson, ouvrir: boolean): void {
    const compte = comptePublic(instantane.compte) ?? this.etat.compte;
    if ('structure' in instantane) this.m_deps.surStructure(instantane.structure);
    if (compte && (ouvrir || compte.role !== this.etat.compte?.role || compte.identifiant !== this.etat.compte?.identifiant)) {
      this.m_verrou.deverrouiller();
      this.m_deps.surCompte(compte, instantane.structure);
    }
    this.modifier({ compte, enLigne: true });
    if (!('tables' in instantane)) return;
    const file = lireFile(this.m_deps.preferences);
    const source = `${String(instantane.revision)}|${file.map((m) => m.op_uuid).join(',')}`;
    if (typeof instantane.revision === 'number' && source === this.m_sourceVue && this.etat.vue !== null) return;
    this.m_sourceVue = source;
    this.poserVue(construireVue(instantane.tables, file));
  }

  private poserVue(vue: VuePartagee): void {
    this.modifier({ vue, versionVue: this.etat.versionVue + 1, enAttente: lireFile(this.m_deps.preferences).length });
    this.m_deps.surVue(vue);
  }

  // --- join screen ---

  ouvrirOnglet(onglet: Onglet): void {
    if (onglet === 'code') this.modifierRejoindre({ onglet, erreur: null });
    else this.modifierRejoindre({ onglet, erreur: null, sel: '', codeRejoint: '', aMotDePasse: true, premierAcces: false });
  }

  /** Typing another identifier without a redeemed code: the salt belonged to the old one. */
  identifiantModifie(): void {
    const r = this.etat.rejoindre;
    if (r.codeRejoint === '' && r.sel !== '') this.modifierRejoindre({ sel: '', aMotDePasse: true, premierAcces: false });
  }

  async validerCode(code: string): Promise<void> {
    if (this.etat.rejoindre.occupe) return;
    this.modifierRejoindre({ info: null, erreur: null });
    const refus = verifierCode(code);
    if (refus) {
      this.modifierRejoindre({ erreur: refus });
      return;
    }
    this.modifierRejoindre({ occupe: true });
    try {
      const reponse = await this.m_deps.client.rejoindre(code, this.m_deps.appareil);
      if (reponse === null) {
        this.modifierRejoindre({ erreur: MESSAGES_REJOINDRE.reseauCode });
        return;
      }
      const identifiant = texte(reponse.identifiant);
      if (reponse.ok !== true || identifiant === '' || typeof reponse.sel_hex !== 'string') {
        this.modifierRejoindre({ erreur: texte(reponse.erreur) || MESSAGES_REJOINDRE.codeRefuse });
        return;
      }
      const nom = texte(reponse.nom_complet) || identifiant;
      const premierAcces = reponse.premier_acces === true;
      this.modifierRejoindre({
        identifiant,
        nom,
        sel: reponse.sel_hex,
        aMotDePasse: reponse.a_mot_de_passe === true,
        premierAcces,
        codeRejoint: code.trim(),
        info: infoInvitation(nom, premierAcces),
        onglet: 'connexion',
      });
    } finally {
      this.modifierRejoindre({ occupe: false });
    }
  }

  async seConnecter(saisie: SaisieConnexion): Promise<void> {
    if (this.etat.rejoindre.occupe) return;
    this.modifierRejoindre({ erreur: null });
    const refus = verifierDebut(saisie);
    if (refus) {
      this.modifierRejoindre({ erreur: refus });
      return;
    }
    this.modifierRejoindre({ occupe: true });
    try {
      if (this.etat.rejoindre.sel === '') {
        const sel = await this.m_deps.client.sel(saisie.identifiant);
        if (sel === null) {
          this.modifierRejoindre({ erreur: MESSAGES_REJOINDRE.reseauConnexion });
          return;
        }
        if (sel.ok !== true || typeof sel.sel_hex !== 'string') {
          this.modifierRejoindre({ erreur: texte(sel.erreur) || MESSAGES_REJOINDRE.compteIntrouvable });
          return;
        }
        const premierAcces = sel.premier_acces === true;
        this.modifierRejoindre({ sel: sel.sel_hex, aMotDePasse: sel.a_mot_de_passe === true, premierAcces });
        if (premierAcces && (saisie.nouveauMotDePasse === '' || saisie.nouveauPin === '')) {
          this.modifierRejoindre({ erreur: MESSAGES_REJOINDRE.premierAccesDetecte });
          return;
        }
      }
      const r = this.etat.rejoindre;
      const refusSuite = verifierSuite(saisie, r);
      if (refusSuite) {
        this.modifierRejoindre({ erreur: refusSuite });
        return;
      }
      const corps = await corpsConnexion(saisie, r, this.m_deps.appareil, this.m_deps.hachage);
      const reponse = await this.m_deps.client.connexion(corps);
      if (reponse === null) {
        this.modifierRejoindre({ erreur: MESSAGES_REJOINDRE.reseauConnexion });
        return;
      }
      const compte = comptePublic(reponse.compte);
      if (reponse.ok !== true || typeof reponse.token !== 'string' || reponse.token === '' || compte === null) {
        this.modifierRejoindre({ erreur: texte(reponse.erreur) || MESSAGES_REJOINDRE.connexionRefusee });
        return;
      }
      this.modifier({ compte, rejoindre: REJOINDRE_INITIAL });
      this.m_verrou.deverrouiller();
      this.m_deps.surCompte(compte, reponse.structure);
      await this.m_deps.surConnexion();
      await this.rafraichir();
    } finally {
      this.modifierRejoindre({ occupe: false });
    }
  }

  // --- session end ---

  /** Back to the join screen with a message; the queue stays for the next session. */
  private oublierSession(message: string): void {
    this.m_deps.client.oublierJeton();
    this.m_sourceVue = '';
    this.m_verrou.verrouiller('manuel');
    this.modifier({ compte: null, vue: null, rejoindre: { ...REJOINDRE_INITIAL, erreur: message } });
    this.m_deps.surFin();
  }

  /** "Déconnexion", and the inactivity and background ends. */
  async terminer(message: string = MESSAGES_COLLABORATEUR.deconnecte): Promise<void> {
    const fin = this.m_deps.client.terminerSession();
    this.oublierSession(message);
    await fin;
  }

  // --- refresh and replay ---

  private async rafraichirMaintenant(): Promise<void> {
    const jeton = this.m_deps.client.jeton;
    if (jeton === '') return;
    const lu = await this.m_deps.client.lireInstantane(jeton);
    if (!lu.ok) {
      if (lu.revoque) this.oublierSession(lu.erreur || MESSAGES_COLLABORATEUR.revoqueRafraichir);
      else this.modifier({ enLigne: false });
      return;
    }
    this.adopterInstantane(lu.instantane, false);
  }

  private async rejouerMaintenant(): Promise<void> {
    const jeton = this.m_deps.client.jeton;
    if (jeton === '') return;
    const file = lireFile(this.m_deps.preferences);
    const parties = new Set<string>();
    let arretReseau = false;
    for (const mutation of file) {
      const envoi = await this.m_deps.client.envoyerMutation(jeton, mutation);
      if (!envoi.ok && 'revoque' in envoi) {
        this.retirerDeFile(parties);
        this.oublierSession(envoi.erreur || MESSAGES_COLLABORATEUR.revoqueRejouer);
        return;
      }
      if (!envoi.ok && 'horsLigne' in envoi) {
        this.modifier({ enLigne: false });
        arretReseau = true;
        break;
      }
      if (!envoi.ok && 'conflit' in envoi && envoi.current && mutation.type === 'upsert' && mutation.record) {
        this.m_deps.ajouterConflits([conflitDe(mutation, mutation.record, envoi.current)]);
      }
      parties.add(mutation.op_uuid);
    }
    this.retirerDeFile(parties);
    if (!arretReseau) await this.rafraichirMaintenant();
  }

  /**
   * Removes the settled entries from the queue as stored now, not as read before the replay: a change
   * saved offline while the replay waited must stay.
   */
  private retirerDeFile(parties: ReadonlySet<string>): void {
    if (parties.size === 0) return;
    const restante = lireFile(this.m_deps.preferences).filter((m) => !parties.has(m.op_uuid));
    ecrireFile(this.m_deps.preferences, restante);
    this.modifier({ enAttente: restante.length });
  }

  private echanger(travail: () => Promise<void>): Promise<void> {
    if (this.m_echange) return this.m_echange;
    this.m_echange = travail().finally(() => {
      this.m_echange = null;
    });
    return this.m_echange;
  }

  rafraichir(): Promise<void> {
    return this.echanger(() => this.rafraichirMaintenant());
  }

  /** The 4-second turn and "Synchroniser": the queue first when it holds anything. */
  synchroniser(): Promise<void> {
    if (!this.sessionOuverte) return Promise.resolve();
    return this.echanger(() =>
      lireFile(this.m_deps.preferences).length > 0 ? this.rejouerMaintenant() : this.rafraichirMaintenant(),
    );
  }

  // --- the workspace's mutations ---

  lireTable(table: string): readonly EnregistrementMetier[] {
    return this.etat.vue?.[table] ?? [];
  }

  async muter(demande: DemandeMutation): Promise<ResultatMutation> {
    const jeton = this.m_deps.client.jeton;
    if (jeton === '') return { ok: false, message: MESSAGES_COLLABORATEUR.sessionInactive };
    const opRecord = texte(demande.record?.op_uuid);
    const mutation: Mutation = {
      op_uuid: opRecord || this.m_deps.uuid(),
      type: demande.type,
      table: demande.table,
      ...(demande.record ? { record: demande.record } : {}),
      ...(demande.id !== undefined ? { id: demande.id } : {}),
      ...(demande.base_version !== undefined ? { base_version: demande.base_version } : {}),
      cree_le: this.maintenant().toISOString(),
    };
    const envoi = await this.m_deps.client.envoyerMutation(jeton, mutation);
    if (envoi.ok) {
      const stocke = envoi.reponse.record;
      const record = typeof stocke === 'object' && stocke !== null ? (stocke as EnregistrementMetier) : demande.record;
      // Shown at once, whatever refresh is already on its way.
      this.modifier({ enLigne: true });
      if (this.etat.vue) this.poserVue(poserSurVue(this.etat.vue, record ? { ...mutation, record } : mutation));
      await this.rafraichir();
      return { ok: true, message: '', ...(record ? { record } : {}) };
    }
    if ('revoque' in envoi) {
      const message = envoi.erreur || MESSAGES_COLLABORATEUR.revoqueMutation;
      this.oublierSession(message);
      return { ok: false, message };
    }
    if ('horsLigne' in envoi) {
      const file = ajouterAFile(lireFile(this.m_deps.preferences), mutation);
      ecrireFile(this.m_deps.preferences, file);
      this.modifier({ enLigne: false });
      if (this.etat.vue) this.poserVue(poserSurVue(this.etat.vue, mutation));
      else this.modifier({ enAttente: file.length });
      return { ok: true, horsLigne: true, message: MESSAGES_COLLABORATEUR.horsLigne, ...(demande.record ? { record: demande.record } : {}) };
    }
    if ('conflit' in envoi) {
      if (envoi.current && demande.record) {
        this.m_deps.ajouterConflits([conflitDe(mutation, demande.record, envoi.current)]);
        return { ok: false, conflit: true, message: MESSAGES_COLLABORATEUR.conflit };
      }
      return { ok: false, conflit: true, message: envoi.erreur };
    }
    return { ok: false, message: envoi.erreur || MESSAGES_COLLABORATEUR.refus };
  }

  /**
   * The conflict dialog's choice on a collaborator's device: the local version goes as a forced
   * upsert above the main device's version; either way the queued changes of that record go and the
   * shared data is read again.
   */
  async resoudreConflit(conflit: Conflit, choix: ChoixConflit): Promise<ResultatResolution> {
    const jeton = this.m_deps.client.jeton;
    if (jeton === '') return { ok: false, message: MESSAGES_COLLABORATEUR.sessionInactive };
    if (choix === 'local') {
      const version = Number(conflit.distant.version_enregistrement);
      const mutation: Mutation = {
        op_uuid: this.m_deps.uuid(),
        type: 'upsert',
        table: conflit.table,
        record: { ...conflit.local, id: conflit.id },
        ...(Number.isInteger(version) && version >= 0 ? { base_version: version } : {}),
        cree_le: this.maintenant().toISOString(),
      };
      const envoi = await this.m_deps.client.envoyerMutation(jeton, mutation, true);
      if (!envoi.ok) {
        if ('revoque' in envoi) this.oublierSession(envoi.erreur);
        // Nothing is dropped: the conflict stays in the dialog until the choice reaches the server.
        return { ok: false, message: envoi.erreur };
      }
    }
    const file = sansEntreesDe(lireFile(this.m_deps.preferences), conflit.table, conflit.id);
    ecrireFile(this.m_deps.preferences, file);
    this.modifier({ enAttente: file.length });
    await this.rafraichir();
    return { ok: true, message: messageResolution(conflit, choix) };
  }

  // --- inactivity (5 minutes without input or in the background) ---

  noterActivite(): void {
    if (this.sessionOuverte) this.m_verrou.activite();
  }

  controlerVerrou(): void {
    if (this.sessionOuverte) this.m_verrou.controler();
  }

  noterFenetreCachee(): void {
    if (this.sessionOuverte) this.m_verrou.fenetreCachee();
  }

  noterFenetreVisible(): void {
    if (this.sessionOuverte) this.m_verrou.fenetreVisible();
  }
}

function conflitDe(mutation: Mutation, local: Record<string, unknown>, distant: Record<string, unknown>): Conflit {
  return {
    id: String(local.id ?? ''),
    table: mutation.table,
    local: local as EnregistrementMetier,
    distant: distant as EnregistrementMetier,
    source: 'wifi',
  };
}
