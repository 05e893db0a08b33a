// The main device's Wi-Fi sharing: the toggle of the Équipe screen's first card, the session table's
// revocation, and the host exchange (take the collaborators' changes, write them into the store,
// take the accounts and invitations the server changed, publish), every 2 s while sharing is on,
// whatever the screen and even while the window is locked, and soon after every write to the data
// collaborators see.
import type { DescriptionAction } from '../../domain/actions/action';
import { actionPermise } from '../../domain/actions/action';
import { texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { MESSAGE_ACTION_REFUSEE } from '../../domain/droits';
import { ecouterEcritures } from '../../domain/store/ecritures';
import { ajouterEntreeJournal } from '../../domain/store/journal';
import type { Magasin } from '../../domain/store/magasin';
import { TABLE_COMPTES, TABLE_META, TABLE_PARAMETRES, TABLES_METIER } from '../../domain/store/schema';
import { UTILISATEUR_PAR_DEFAUT } from '../../domain/structure/parametresStructure';
import { appliquerComptesServeur, appliquerMutations } from './echange';
import { ETAT_SERVEUR_INITIAL, type EtatServeurWifi, type HotePartage, type SessionWifi } from './hotePartage';
import { PublicationInstantane, type MemoireInstantane } from './instantane';
import { messageDemarrage, nomAppareil, MESSAGES_PARTAGE } from './textesPartage';

export const INTERVALLE_ECHANGE_MS = 2000;
/** Writes arriving together (an import, a restore) make one exchange. */
export const DELAI_ECHANGE_APRES_ECRITURE_MS = 250;

export const ACTION_PARTAGE_WIFI = {
  id: 'partageWifi',
  libelle: 'Activer le partage Wi-Fi local',
  icone: 'equipe',
  droit: 'peutGererEquipe',
  appareilPrincipalSeulement: true,
} as const satisfies DescriptionAction;

export interface MessagePartage {
  texte: string;
  erreur: boolean;
}

export interface EtatPartage {
  serveurWifi: EtatServeurWifi;
  messagePartage: MessagePartage | null;
}

export const ETAT_PARTAGE_INITIAL: EtatPartage = {
  serveurWifi: ETAT_SERVEUR_INITIAL,
  messagePartage: null,
};

export interface Minuterie {
  repeter(travail: () => void, ms: number): () => void;
  plusTard(travail: () => void, ms: number): () => void;
}

export const MINUTERIE_NAVIGATEUR: Minuterie = {
  repeter: (travail, ms) => {
    const id = setInterval(travail, ms);
    return () => clearInterval(id);
  },
  plusTard: (travail, ms) => {
    const id = setTimeout(travail, ms);
    return () => clearTimeout(id);
  },
};

export interface DependancesPartage {
  hote: HotePartage;
  /** The settings and the invitation list held in memory. */
  memoire(): MemoireInstantane;
  /** The current invitation's link, shown on the server's base address. */
  rebaser(base: string): void;
  /** `invitations_maj`: the list the server changed replaces the stored one. */
  remplacerInvitations(valeur: unknown): Promise<void>;
  /** The shell's account list, read again after the server's accounts were written. */
  relireComptes(): Promise<void>;
  /**
   * The module counts after collaborators' changes were written: the shared records each table
   * gained or lost (counting them again would read every table at every exchange).
   */
  ajusterComptesModules(ecarts: ReadonlyMap<string, number>): void;
  minuterie?: Minuterie | undefined;
}

const TABLES_PUBLIEES = new Set([...TABLES_METIER, TABLE_COMPTES, TABLE_PARAMETRES, TABLE_META]);
const ACTION_DEMARRAGE = 'DEMARRAGE_WIFI_LOCAL';
const ACTION_ARRET = 'ARRET_WIFI_LOCAL';
const ACTION_REVOCATION = 'REVOCATION_APPAREIL_WIFI';

export class ControleurPartage {
  private readonly m_publication = new PublicationInstantane();
  private readonly m_minuterie: Minuterie;
  private m_arreterMinuterie: (() => void) | null = null;
  private m_arreterEcoute: (() => void) | null = null;
  private m_annulerDemande: (() => void) | null = null;
  /** An exchange is running; another one waits for it (one more run, however many were asked). */
  private m_occupe = false;
  private m_relancer = false;
  /** The exchange writes into the store itself: those writes ask for nothing. */
  private m_ecritureInterne = false;
  private m_enCours: Promise<void> = Promise.resolve();

  constructor(
    private readonly m_ctx: ContexteControleur<EtatPartage>,
    private readonly m_deps: DependancesPartage,
  ) {
    this.m_minuterie = m_deps.minuterie ?? MINUTERIE_NAVIGATEUR;
  }

  private get actif(): boolean {
    return this.m_ctx.etat().serveurWifi.actif;
  }

  /** The server's base address while sharing is on, else "". */
  urlBase(): string {
    const etat = this.m_ctx.etat().serveurWifi;
    return etat.actif ? etat.url_base : '';
  }

  /** The status read at start. A server already running (the page was reloaded) is taken up again. */
  demarrer(etatLu: EtatServeurWifi): void {
    this.m_ctx.modifier({ serveurWifi: etatLu });
    if (etatLu.actif && this.m_deps.hote.present && !this.m_ctx.etat().modeCollaborateur) {
      this.m_publication.oublier();
      this.suivre();
      this.demanderEchange(0);
    }
  }

  private utilisateurJournal(): string {
    return this.m_ctx.etat().utilisateur || UTILISATEUR_PAR_DEFAUT;
  }

  private annoncer(texte: string, erreur = false): void {
    this.m_ctx.modifier({ messagePartage: { texte, erreur } });
  }

  /** The card's button: starts or stops the server. */
  async basculer(): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || etat.occupe) return;
    if (!actionPermise(ACTION_PARTAGE_WIFI, etat.droits, etat.modeCollaborateur)) {
      this.annoncer(MESSAGE_ACTION_REFUSEE, true);
      return;
    }
    this.m_ctx.modifier({ occupe: true, messagePartage: null });
    try {
      if (etat.serveurWifi.actif) await this.arreter(magasin);
      else await this.lancer(magasin);
    } catch (raison) {
      this.annoncer(MESSAGES_PARTAGE.echecBascule + texteErreur(raison), true);
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  private async lancer(magasin: Magasin): Promise<void> {
    // Any exchange still running ends before the whole snapshot is built and sent.
    await this.m_enCours;
    const publication = await this.m_publication.construire(magasin, this.m_deps.memoire(), true);
    const statut = await this.m_deps.hote.demarrer(publication.texte);
    publication.valider();
    this.m_ctx.modifier({ serveurWifi: statut });
    if (statut.url_base !== '') this.m_deps.rebaser(statut.url_base);
    if (statut.actif) this.suivre();
    await ajouterEntreeJournal(magasin, this.utilisateurJournal(), ACTION_DEMARRAGE, statut.url_base, 'actif');
    this.annoncer(messageDemarrage(statut.url_base));
  }

  private async arreter(magasin: Magasin): Promise<void> {
    await this.m_deps.hote.arreter();
    this.cesserSuivi();
    this.m_ctx.modifier({ serveurWifi: { ...ETAT_SERVEUR_INITIAL, sessions: [] } });
    await ajouterEntreeJournal(magasin, this.utilisateurJournal(), ACTION_ARRET, 'serveur_lan', 'arrete');
    this.annoncer(MESSAGES_PARTAGE.arret);
  }

  /** "Révoquer cet appareil". A refusal of the host shows nothing and journals nothing. */
  async revoquer(session: SessionWifi): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || !actionPermise(ACTION_PARTAGE_WIFI, etat.droits, etat.modeCollaborateur)) return;
    try {
      await this.m_deps.hote.revoquer(session.token);
    } catch {
      return;
    }
    const nom = nomAppareil(session);
    const serveur = this.m_ctx.etat().serveurWifi;
    this.m_ctx.modifier({
      serveurWifi: { ...serveur, sessions: serveur.sessions.filter((s) => s.token !== session.token) },
    });
    try {
      await ajouterEntreeJournal(magasin, this.utilisateurJournal(), ACTION_REVOCATION, nom, session.token.slice(0, 10));
    } finally {
      this.annoncer(MESSAGES_PARTAGE.revocation(nom));
    }
  }

  // --- the exchange ---

  private suivre(): void {
    this.cesserSuivi();
    this.relancerMinuterie();
    const magasin = this.m_ctx.magasin();
    if (magasin) {
      this.m_arreterEcoute = ecouterEcritures(magasin, (tables) => {
        if (this.m_ecritureInterne || !tables.some((t) => TABLES_PUBLIEES.has(t))) return;
        // New settings or invitations restart the 2-second rhythm from now.
        if (tables.includes(TABLE_PARAMETRES) || tables.includes(TABLE_META)) this.relancerMinuterie();
        this.demanderEchange(DELAI_ECHANGE_APRES_ECRITURE_MS);
      });
    }
  }

  private relancerMinuterie(): void {
    this.m_arreterMinuterie?.();
    this.m_arreterMinuterie = this.m_minuterie.repeter(() => this.demanderEchange(0), INTERVALLE_ECHANGE_MS);
  }

  private cesserSuivi(): void {
    this.m_arreterMinuterie?.();
    this.m_arreterMinuterie = null;
    this.m_arreterEcoute?.();
    this.m_arreterEcoute = null;
    this.m_annulerDemande?.();
    this.m_annulerDemande = null;
  }

  /** Stops the timer and the listening for good (the window goes away, tests end). */
  fermer(): void {
    this.cesserSuivi();
  }

  /**
   * An exchange soon: at once (`0`) or after a short wait that gathers writes made together. Asked
   * while one runs, it runs once more right after.
   */
  demanderEchange(delaiMs = 0): void {
    if (!this.actif) return;
    if (this.m_occupe) {
      this.m_relancer = true;
      return;
    }
    if (delaiMs <= 0) {
      this.m_annulerDemande?.();
      this.m_annulerDemande = null;
      void this.echanger();
      return;
    }
    if (this.m_annulerDemande) return;
    this.m_annulerDemande = this.m_minuterie.plusTard(() => {
      this.m_annulerDemande = null;
      void this.echanger();
    }, delaiMs);
  }

  /** Resolves once no exchange runs, including the ones asked for meanwhile. */
  async attendreEchanges(): Promise<void> {
    while (this.m_occupe) await this.m_enCours;
  }

  /** One host exchange; silent on failure (the next one starts over). Resolves when it is over. */
  echanger(): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || !etat.serveurWifi.actif || !this.m_deps.hote.present || etat.modeCollaborateur) return Promise.resolve();
    if (this.m_occupe) {
      this.m_relancer = true;
      return this.m_enCours;
    }
    this.m_occupe = true;
    this.m_enCours = this.executerEchange(magasin).finally(() => {
      this.m_occupe = false;
      if (this.m_relancer) {
        this.m_relancer = false;
        this.demanderEchange(0);
      }
    });
    return this.m_enCours;
  }

  private async executerEchange(magasin: Magasin): Promise<void> {
    try {
      const tirage = await this.m_deps.hote.tirer();
      this.m_ecritureInterne = true;
      try {
        const bilan = await appliquerMutations(magasin, tirage.mutations);
        this.m_publication.forcerEnregistrements(bilan.tables);
        if (tirage.comptes_maj && tirage.comptes_maj.length > 0) {
          await appliquerComptesServeur(magasin, tirage.comptes_maj);
          await this.m_deps.relireComptes();
        }
        if (tirage.invitations_maj) await this.m_deps.remplacerInvitations(tirage.invitations_maj);
        if (bilan.ecarts.size > 0) this.m_deps.ajusterComptesModules(bilan.ecarts);
      } finally {
        this.m_ecritureInterne = false;
      }
      const serveur = this.m_ctx.etat().serveurWifi;
      if (serveur.actif) {
        this.m_ctx.modifier({
          serveurWifi: {
            ...serveur,
            sessions: tirage.sessions ?? serveur.sessions,
            revision: tirage.revision ?? serveur.revision,
          },
        });
      }
      const publication = await this.m_publication.construire(magasin, this.m_deps.memoire());
      const reponse = await this.m_deps.hote.publier(publication.texte);
      if (reponse.ok) publication.valider();
      else this.m_publication.oublier();
    } catch {
      // Silent: what was written stays written; the next exchange starts over.
    }
  }
}
