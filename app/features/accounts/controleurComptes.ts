// State and operations of the accounts on the main device: the owner set-up, the unlock screen, the
// session lock (manual, inactivity, background) and the collaborator accounts of the team screen.
// The shell gives it the store and the shared state, and learns when a session opens or locks.
import type { DescriptionAction } from '../../domain/actions/action';
import type { ContexteControleur } from '../../domain/actions/contexte';
import { MESSAGE_ACTION_REFUSEE, droitsDuRole } from '../../domain/droits';
import type { Structure } from '../../domain/structure/structure';
import type { Magasin } from '../../domain/store/magasin';
import type { MagasinCles } from '../../platform/magasinCles';
import type { Invitation } from '../team/invitations';
import {
  SAISIE_ASSISTANT_INITIALE,
  creerProprietaire,
  ecrireBrouillonAssistant,
  lireBrouillonAssistant,
  terminerAssistant,
  type SaisieAssistant,
} from './assistant';
import {
  creerCollaborateur,
  reactiverCollaborateur,
  revoquerCollaborateur,
  type FormulaireCollaborateur,
  type ResultatCompte,
} from './collaborateurs';
import {
  comptesDepuis,
  fermerSession,
  lireLignesComptes,
  lireSessionUid,
  ouvrirSession,
  type Compte,
  type OutilsSecrets,
} from './comptes';
import { decisionDemarrage } from './demarrage';
import { verifierDeverrouillage, type IssueDeverrouillage } from './deverrouillage';
import { RAISONS_VERROUILLAGE, creerVerrou, type CauseVerrouillage, type Verrou } from './verrou';

export interface EtatComptes {
  /** The accounts that can be read; `lignesComptes` counts every row of the table. */
  comptes: readonly Compte[];
  /** Rows of `comptes`, unreadable ones included: the set-up shows only while there is none. */
  lignesComptes: number;
  compteCourant: Compte | null;
  /** The unlock screen is shown, with its reason. */
  verrouille: boolean;
  raisonVerrou: string;
  /** Message of the set-up, unlock or team screen. */
  messageAcces: string | null;
  saisieAssistant: SaisieAssistant;
}

export const ETAT_COMPTES_INITIAL: EtatComptes = {
  comptes: [],
  lignesComptes: 0,
  compteCourant: null,
  verrouille: false,
  raisonVerrou: '',
  messageAcces: null,
  saisieAssistant: { ...SAISIE_ASSISTANT_INITIALE },
};

/** Creating, revoking and reactivating collaborators: the team screen's right. */
export const ACTION_GERER_EQUIPE = {
  id: 'gererEquipe',
  libelle: 'Équipe & Wi-Fi',
  icone: 'equipe',
  droit: 'peutGererEquipe',
  appareilPrincipalSeulement: true,
} as const satisfies DescriptionAction;

export interface DependancesComptes {
  preferences: MagasinCles;
  /** Session store: the unlocked account survives a reload, not a closed window. */
  session: MagasinCles;
  /** PIN and password hashing, salts. */
  secrets: OutilsSecrets;
  uuid: () => string;
  horloge?: (() => Date) | undefined;
  /** The start sequence is over (the lock watches nothing before). */
  pret(): boolean;
  /** An account became current: the shell applies its preferences. */
  surCompteOuvert(compte: Compte): void;
  /** The set-up or the unlock screen let the user in. */
  surDeverrouille(): Promise<void>;
  /** The session just locked: the shell closes what was open over the frame. */
  surVerrouille(): void;
  /** The set-up stored the organisation's identity. */
  surStructure(structure: Structure): void;
  /** Makes a new collaborator's invitation, and shows it once stored with the account. */
  invitations?: InvitationsComptes | undefined;
}

export interface InvitationsComptes {
  nouvelle(compte: Compte): Invitation;
  adopter(invitation: Invitation, liste: readonly Invitation[]): Promise<void>;
}

export class ControleurComptes {
  private readonly m_verrou: Verrou;

  constructor(
    private readonly m_ctx: ContexteControleur<EtatComptes>,
    private readonly m_deps: DependancesComptes,
  ) {
    this.m_verrou = creerVerrou({
      maintenant: () => this.maintenant(),
      surVerrouillageAutomatique: (cause) => this.verrouillerPour(cause),
    });
  }

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  /** After the store opened: set-up, the account named by the session key, or the unlock screen. */
  demarrer(lignes: readonly unknown[]): void {
    const decision = decisionDemarrage(lignes, lireSessionUid(this.m_deps.session));
    this.m_ctx.modifier({
      comptes: comptesDepuis(lignes),
      lignesComptes: lignes.length,
      saisieAssistant: lireBrouillonAssistant(this.m_deps.preferences),
      verrouille: decision.vue === 'deverrouillage',
      raisonVerrou: decision.vue === 'deverrouillage' ? decision.raison : '',
    });
    if (decision.vue === 'application') this.devenirCourant(decision.compte);
  }

  /** An account becomes current: its rights, its theme and display values, its session key. */
  private devenirCourant(compte: Compte): void {
    ouvrirSession(this.m_deps.session, compte);
    this.m_verrou.deverrouiller();
    this.m_ctx.modifier({
      compteCourant: compte,
      utilisateur: compte.identifiant,
      droits: droitsDuRole(compte.role),
      verrouille: false,
      raisonVerrou: '',
      messageAcces: null,
    });
    this.m_deps.surCompteOuvert(compte);
  }

  // --- set-up and unlock ---

  majBrouillonAssistant(saisie: SaisieAssistant): void {
    ecrireBrouillonAssistant(this.m_deps.preferences, saisie);
  }

  async terminerAssistant(saisie: SaisieAssistant): Promise<void> {
    const magasin = this.m_ctx.magasin();
    if (!magasin || this.m_ctx.etat().occupe) return;
    this.m_ctx.modifier({ occupe: true, messageAcces: null });
    try {
      const outils = { ...this.m_deps.secrets, uuid: this.m_deps.uuid };
      const resultat = await creerProprietaire(magasin, saisie, outils);
      if (!resultat.ok) {
        this.m_ctx.modifier({ messageAcces: resultat.message });
        return;
      }
      terminerAssistant(this.m_deps.session, this.m_deps.preferences, resultat.compte);
      this.m_ctx.modifier({ comptes: [resultat.compte], lignesComptes: 1 });
      this.m_deps.surStructure(resultat.structure);
      this.devenirCourant(resultat.compte);
      await this.m_deps.surDeverrouille();
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  /** Whether the session opened, and whether the screen empties its PIN (after a wrong PIN only). */
  async deverrouiller(identifiant: string, pin: string): Promise<IssueDeverrouillage> {
    if (this.m_ctx.etat().occupe) return { accepte: false, viderPin: false };
    this.m_ctx.modifier({ occupe: true, messageAcces: null });
    try {
      const resultat = await verifierDeverrouillage(this.m_ctx.etat().comptes, identifiant, pin, this.m_deps.secrets);
      if (!resultat.ok) {
        this.m_ctx.modifier({ messageAcces: resultat.message });
        return { accepte: false, viderPin: resultat.viderPin };
      }
      this.devenirCourant(resultat.compte);
      await this.m_deps.surDeverrouille();
      return { accepte: true, viderPin: false };
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  // --- lock ---

  /** The header's padlock and the drawers' lock entries. */
  verrouiller(): void {
    this.m_verrou.verrouiller('manuel');
    this.verrouillerPour('manuel');
  }

  private verrouillerPour(cause: CauseVerrouillage): void {
    const etat = this.m_ctx.etat();
    if (etat.verrouille || etat.lignesComptes === 0) return;
    fermerSession(this.m_deps.session);
    this.m_ctx.modifier({ verrouille: true, raisonVerrou: RAISONS_VERROUILLAGE[cause], messageAcces: null });
    this.m_deps.surVerrouille();
  }

  private get sessionOuverte(): boolean {
    const etat = this.m_ctx.etat();
    return this.m_deps.pret() && etat.compteCourant !== null && !etat.verrouille;
  }

  /** Input, timer and visibility events of the window, while a session is open. */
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

  // --- collaborators (team screen) ---

  async relireComptes(): Promise<void> {
    const magasin = this.m_ctx.magasin();
    if (!magasin) return;
    const lignes = await lireLignesComptes(magasin);
    this.m_ctx.modifier({ comptes: comptesDepuis(lignes), lignesComptes: lignes.length });
  }

  private async actionCompte(travail: (magasin: Magasin) => Promise<ResultatCompte>): Promise<boolean> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || etat.occupe) return false;
    if (!etat.droits[ACTION_GERER_EQUIPE.droit]) {
      this.m_ctx.modifier({ messageAcces: MESSAGE_ACTION_REFUSEE });
      return false;
    }
    this.m_ctx.modifier({ occupe: true, messageAcces: null });
    try {
      const resultat = await travail(magasin);
      if (resultat.message !== '') this.m_ctx.modifier({ messageAcces: resultat.message });
      await this.relireComptes();
      return resultat.ok;
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  creerCollaborateur(formulaire: FormulaireCollaborateur): Promise<boolean> {
    const invitations = this.m_deps.invitations;
    const outils = {
      ...this.m_deps.secrets,
      uuid: this.m_deps.uuid,
      ...(invitations ? { inviter: (compte: Compte) => invitations.nouvelle(compte) } : {}),
    };
    return this.actionCompte(async (magasin) => {
      const resultat = await creerCollaborateur(magasin, formulaire, this.m_ctx.etat().utilisateur, outils);
      if (resultat.ok && resultat.invitation && invitations) {
        await invitations.adopter(resultat.invitation.invitation, resultat.invitation.liste);
      }
      return resultat;
    });
  }

  revoquerCollaborateur(compte: Compte): Promise<boolean> {
    return this.actionCompte((magasin) => revoquerCollaborateur(magasin, compte.id, this.m_ctx.etat().utilisateur));
  }

  reactiverCollaborateur(compte: Compte): Promise<boolean> {
    return this.actionCompte((magasin) => reactiverCollaborateur(magasin, compte.id, this.m_ctx.etat().utilisateur));
  }
}
