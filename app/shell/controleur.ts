// The shell's state for the life of the window and the operations the screens call: navigation
// (through the pure rules of navigation.ts), counts, samples and the journal. No DOM: the view
// subscribes and renders; every rule here runs in tests on a fake store.
import { CATALOGUE } from '../domain/catalogue/modules';
import { fermerSelecteurDate, selecteurDateOuvert } from '../ui/champDate/selecteurOuvert';
import { creerMemoireListe } from '../features/workspace/liste/regles';
import { dispositionDe, estDispositionTelephone, type Disposition, type MesuresFenetre } from './frame/disposition';
import type { ActionMenu } from './frame/menus';
import {
  basculerTheme,
  ecrireAffichage,
  ecrireTheme,
  lireAffichage,
  lireTheme,
  retablirAffichage,
  variablesAffichage,
  type Theme,
  type ValeursAffichage,
  type VariablesAffichage,
} from '../features/settings/preferencesAffichage';
import { structureDepuis, type Structure } from '../domain/structure/structure';
import {
  MESSAGE_RECOMMANDATIONS,
  ORIENTATIONS_PAR_DEFAUT,
  lireOrientations,
  memoriserOrientation,
  messageOrientation,
  retablirRecommandations,
  type GenreDocument,
  type Orientation,
  type Orientations,
} from '../domain/documents/orientation';
import { enregistrerStructure } from '../domain/structure/parametresStructure';
import { importerVisuel, type ChampDrapeau, type ChampImage } from '../features/settings/visuels';
import type { OutilsImage } from '../platform/images';
import { creerMagasinMemoire, type MagasinCles } from '../platform/magasinCles';
import { fermerSession, lireComptes, lireSessionUid, comptesDepuis, ouvrirSession, type Compte, type OutilsSecrets } from '../features/accounts/comptes';
import { decisionDemarrage } from '../features/accounts/demarrage';
import {
  SAISIE_ASSISTANT_INITIALE,
  creerProprietaire,
  ecrireBrouillonAssistant,
  lireBrouillonAssistant,
  terminerAssistant,
  type SaisieAssistant,
} from '../features/accounts/assistant';
import { verifierDeverrouillage } from '../features/accounts/deverrouillage';
import {
  creerCollaborateur,
  reactiverCollaborateur,
  revoquerCollaborateur,
  type FormulaireCollaborateur,
  type ResultatCompte,
} from '../features/accounts/collaborateurs';
import { RAISONS_VERROUILLAGE, creerVerrou, type CauseVerrouillage, type Verrou } from '../features/accounts/verrou';
import { preferencesAuChangementDeCompte } from '../features/settings/preferencesAffichage';
import { effacerExemples, genererExemples } from '../domain/store/exemples';
import type { Magasin } from '../domain/store/magasin';
import {
  listerJournalRecent,
  verifierChaineJournal,
  type EntreeJournal,
} from '../domain/store/journal';
import { messageVerification } from '../features/journal/ecranJournal';
import { compterModules, type ComptesModules } from '../domain/store/comptesModules';
import { demarrer, type DependancesDemarrage } from './demarrage';
import type { IdEcran } from './ecrans';
import { basculerTiroir, continuerSaisie, creerEtatNavigation, deverrouiller as deverrouillerNavigation, fermerTiroirs, demandeRetour, entrainerSurFormulaire, ouvrirEcran, ouvrirModule, quitterModeFormation, quitterSansEnregistrer, signalerEspaceModifie, signalerVueEspace, type ContexteRetour, type EffetNavigation, type EtatNavigation, type ResultatNavigation, type VueEspace } from './navigation';
import { droitsDuRole } from '../domain/droits';
import { TOUS_LES_DROITS, type Droits } from '../domain/droits';

/** Who acts while no account exists yet (before the owner is set up). */
export const UTILISATEUR_PAR_DEFAUT = 'proprietaire';
export const MESSAGE_ACTION_REFUSEE = "Votre rôle ne permet pas cette action.";

export interface EtatCoquille {
  pret: boolean;
  /** Why the start failed; the loading view shows it instead of the frame. */
  echec: string | null;
  modeCollaborateur: boolean;
  utilisateur: string;
  droits: Droits;
  navigation: EtatNavigation;
  comptesModules: ComptesModules;
  identifiantAppareil: string;
  structure: Structure;
  etatWifi: unknown;
  theme: Theme;
  affichage: ValeursAffichage;
  disposition: Disposition;
  barreLateraleRepliee: boolean;
  orientations: Orientations;
  comptes: readonly Compte[];
  compteCourant: Compte | null;
  /** The unlock screen is shown, with its reason. */
  verrouille: boolean;
  raisonVerrou: string;
  /** Message of the set-up, unlock or team screen. */
  messageAcces: string | null;
  saisieAssistant: SaisieAssistant;
  journal: readonly EntreeJournal[];
  /** Outcome of the last chain verification, kept until the next one. */
  verificationJournal: string | null;
  /** Message of the last action, shown in the screen's notice area. */
  notice: { texte: string; erreur: boolean } | null;
  /** An operation is running: its buttons wait. */
  occupe: boolean;
}

export interface DependancesCoquille extends DependancesDemarrage {
  preferences: MagasinCles;
  defilerEnHaut?: () => void;
  /** Puts the theme and the form display variables on the document root. */
  appliquerTheme?: (theme: Theme) => void;
  appliquerAffichage?: (variables: VariablesAffichage) => void;
  /** Reading and scaling imported images (the browser's own decoders). */
  outilsImage?: OutilsImage<File>;
  /** PIN and password hashing, salts. */
  secrets: OutilsSecrets;
  /** Session store: the unlocked account survives a reload, not a closed window. */
  session?: MagasinCles;
  horloge?: () => Date;
}

const ETAT_INITIAL: EtatCoquille = {
  pret: false,
  echec: null,
  modeCollaborateur: false,
  utilisateur: UTILISATEUR_PAR_DEFAUT,
  droits: TOUS_LES_DROITS,
  navigation: creerEtatNavigation(CATALOGUE[0].id),
  comptesModules: {},
  identifiantAppareil: '',
  structure: structureDepuis(undefined),
  etatWifi: null,
  theme: 'clair',
  affichage: { hauteurChampPx: 44, espacementLibellePx: 8 },
  disposition: 'large',
  barreLateraleRepliee: false,
  orientations: { ...ORIENTATIONS_PAR_DEFAUT },
  comptes: [],
  compteCourant: null,
  verrouille: false,
  raisonVerrou: '',
  messageAcces: null,
  saisieAssistant: { ...SAISIE_ASSISTANT_INITIALE },
  journal: [],
  verificationJournal: null,
  notice: null,
  occupe: false,
};

const texteErreur = (raison: unknown) => (raison instanceof Error ? raison.message : String(raison));

export class ControleurCoquille {
  private m_etat: EtatCoquille = ETAT_INITIAL;
  private m_magasin: Magasin | null = null;
  private readonly m_abonnes = new Set<(etat: EtatCoquille) => void>();
  // Counts may be asked by several screens and timers: only the latest answer is kept.
  private m_demandeComptes = 0;
  /** Search, filter, sort and scroll of each module's list, for the life of the window. */
  readonly memoireListe = creerMemoireListe();
  /** The workspace on screen answers the back request first. */
  private m_espacePrendLaDemande: (() => boolean) | null = null;

  private readonly m_session: MagasinCles;
  private readonly m_verrou: Verrou;

  constructor(private readonly m_deps: DependancesCoquille) {
    this.m_session = m_deps.session ?? creerMagasinMemoire();
    this.m_verrou = creerVerrou({
      maintenant: () => this.maintenant(),
      surVerrouillageAutomatique: (cause) => this.verrouillerPour(cause),
    });
    // The theme shows on the loading view already, so it is read before the store opens.
    this.m_etat = {
      ...this.m_etat,
      theme: lireTheme(m_deps.preferences),
      orientations: lireOrientations(m_deps.preferences),
    };
    m_deps.appliquerTheme?.(this.m_etat.theme);
    this.lireAffichage();
  }

  get etat(): EtatCoquille {
    return this.m_etat;
  }

  get magasin(): Magasin | null {
    return this.m_magasin;
  }

  get preferences(): MagasinCles {
    return this.m_deps.preferences;
  }

  /** The workspace registers while it is shown; the returned function unregisters it. */
  enregistrerEspace(prendLaDemande: () => boolean): () => void {
    this.m_espacePrendLaDemande = prendLaDemande;
    return () => {
      if (this.m_espacePrendLaDemande === prendLaDemande) this.m_espacePrendLaDemande = null;
    };
  }

  abonner(auditeur: (etat: EtatCoquille) => void): () => void {
    this.m_abonnes.add(auditeur);
    return () => this.m_abonnes.delete(auditeur);
  }

  private modifier(changement: Partial<EtatCoquille>): void {
    this.m_etat = { ...this.m_etat, ...changement };
    for (const auditeur of this.m_abonnes) auditeur(this.m_etat);
  }

  async demarrer(): Promise<void> {
    const resultat = await demarrer(this.m_deps);
    if (!resultat.ok) {
      this.modifier({ echec: resultat.message });
      return;
    }
    const d = resultat.donnees;
    this.m_magasin = d.magasin;
    const comptes = comptesDepuis(d.comptes);
    const decision = decisionDemarrage(comptes, lireSessionUid(this.m_session));
    this.modifier({
      comptes,
      saisieAssistant: lireBrouillonAssistant(this.m_deps.preferences),
      verrouille: decision.vue === 'deverrouillage',
      raisonVerrou: decision.vue === 'deverrouillage' ? decision.raison : '',
    });
    if (decision.vue === 'application') this.devenirCourant(decision.compte);
    this.modifier({
      pret: true,
      modeCollaborateur: d.modeCollaborateur,
      comptesModules: d.comptesModules,
      identifiantAppareil: d.identifiantAppareil,
      structure: structureDepuis(d.structure),
      etatWifi: d.etatWifi,
    });
  }

  // --- accounts, set-up, unlock and lock ---

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  /** An account becomes current: its rights, its theme and display values, its session key. */
  private devenirCourant(compte: Compte): void {
    ouvrirSession(this.m_session, compte);
    const preferences = preferencesAuChangementDeCompte(this.m_deps.preferences, compte.id, this.telephone);
    this.m_deps.appliquerTheme?.(preferences.theme);
    this.m_deps.appliquerAffichage?.(variablesAffichage(preferences.affichage));
    this.m_verrou.deverrouiller();
    this.modifier({
      compteCourant: compte,
      utilisateur: compte.identifiant,
      droits: droitsDuRole(compte.role),
      theme: preferences.theme,
      affichage: preferences.affichage,
      verrouille: false,
      raisonVerrou: '',
      messageAcces: null,
    });
  }

  majBrouillonAssistant(saisie: SaisieAssistant): void {
    ecrireBrouillonAssistant(this.m_deps.preferences, saisie);
  }

  async terminerAssistant(saisie: SaisieAssistant): Promise<void> {
    const magasin = this.m_magasin;
    if (!magasin || this.m_etat.occupe) return;
    this.modifier({ occupe: true, messageAcces: null });
    try {
      const resultat = await creerProprietaire(magasin, saisie, { ...this.m_deps.secrets, uuid: this.m_deps.uuid });
      if (!resultat.ok) {
        this.modifier({ messageAcces: resultat.message });
        return;
      }
      terminerAssistant(this.m_session, this.m_deps.preferences, resultat.compte);
      this.modifier({ comptes: [resultat.compte], structure: resultat.structure });
      this.devenirCourant(resultat.compte);
      await this.appliquer(deverrouillerNavigation(this.m_etat.navigation));
    } finally {
      this.modifier({ occupe: false });
    }
  }

  /** Answers whether the session opened; a wrong PIN leaves the screen with its message. */
  async deverrouiller(identifiant: string, pin: string): Promise<boolean> {
    if (this.m_etat.occupe) return false;
    this.modifier({ occupe: true, messageAcces: null });
    try {
      const resultat = await verifierDeverrouillage(this.m_etat.comptes, identifiant, pin, this.m_deps.secrets);
      if (!resultat.ok) {
        this.modifier({ messageAcces: resultat.message });
        return false;
      }
      this.devenirCourant(resultat.compte);
      await this.appliquer(deverrouillerNavigation(this.m_etat.navigation));
      return true;
    } finally {
      this.modifier({ occupe: false });
    }
  }

  /** The header's padlock and the drawers' lock entries. */
  verrouiller(): void {
    this.m_verrou.verrouiller('manuel');
    this.verrouillerPour('manuel');
  }

  private verrouillerPour(cause: CauseVerrouillage): void {
    if (this.m_etat.verrouille || this.m_etat.comptes.length === 0) return;
    fermerSession(this.m_session);
    this.modifier({
      verrouille: true,
      raisonVerrou: RAISONS_VERROUILLAGE[cause],
      messageAcces: null,
      navigation: fermerTiroirs(this.m_etat.navigation),
    });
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

  private get sessionOuverte(): boolean {
    return this.m_etat.pret && this.m_etat.compteCourant !== null && !this.m_etat.verrouille;
  }

  private async relireComptes(): Promise<void> {
    if (!this.m_magasin) return;
    this.modifier({ comptes: await lireComptes(this.m_magasin) });
  }

  private async actionCompte(travail: (magasin: Magasin) => Promise<ResultatCompte>): Promise<boolean> {
    const magasin = this.m_magasin;
    if (!magasin || this.m_etat.occupe) return false;
    if (!this.m_etat.droits.peutGererEquipe) {
      this.modifier({ messageAcces: MESSAGE_ACTION_REFUSEE });
      return false;
    }
    this.modifier({ occupe: true, messageAcces: null });
    try {
      const resultat = await travail(magasin);
      if (resultat.message !== '') this.modifier({ messageAcces: resultat.message });
      await this.relireComptes();
      return resultat.ok;
    } finally {
      this.modifier({ occupe: false });
    }
  }

  creerCollaborateur(formulaire: FormulaireCollaborateur): Promise<boolean> {
    return this.actionCompte((magasin) =>
      creerCollaborateur(magasin, formulaire, this.m_etat.utilisateur, { ...this.m_deps.secrets, uuid: this.m_deps.uuid }),
    );
  }

  revoquerCollaborateur(compte: Compte): Promise<boolean> {
    return this.actionCompte((magasin) => revoquerCollaborateur(magasin, compte.id, this.m_etat.utilisateur));
  }

  reactiverCollaborateur(compte: Compte): Promise<boolean> {
    return this.actionCompte((magasin) => reactiverCollaborateur(magasin, compte.id, this.m_etat.utilisateur));
  }

  // --- frame: theme, display values, layout ---

  private get telephone(): boolean {
    return this.m_etat.disposition === 'telephone';
  }

  private appliquerAffichage(valeurs: ValeursAffichage): void {
    this.modifier({ affichage: valeurs });
    this.m_deps.appliquerAffichage?.(variablesAffichage(valeurs));
  }

  private lireAffichage(): void {
    this.appliquerAffichage(lireAffichage(this.m_deps.preferences, this.telephone, this.m_etat.compteCourant?.id));
  }

  basculerTheme(): void {
    const theme = basculerTheme(this.m_etat.theme);
    ecrireTheme(this.m_deps.preferences, theme, this.m_etat.compteCourant?.id);
    this.m_deps.appliquerTheme?.(theme);
    this.modifier({ theme });
  }

  definirAffichage(valeurs: ValeursAffichage): void {
    this.appliquerAffichage(
      ecrireAffichage(this.m_deps.preferences, valeurs, this.telephone, this.m_etat.compteCourant?.id),
    );
  }

  retablirAffichage(): void {
    this.appliquerAffichage(retablirAffichage(this.m_deps.preferences, this.telephone, this.m_etat.compteCourant?.id));
  }

  /** Measured at start and on every resize; the display values follow the phone layout. */
  majDisposition(mesures: MesuresFenetre): void {
    const disposition: Disposition = estDispositionTelephone(mesures) ? 'telephone' : dispositionDe(mesures.largeur);
    if (disposition === this.m_etat.disposition) return;
    const telephoneAvant = this.telephone;
    this.modifier({ disposition });
    if (this.telephone !== telephoneAvant) this.lireAffichage();
  }

  basculerBarreLaterale(): void {
    this.modifier({ barreLateraleRepliee: !this.m_etat.barreLateraleRepliee });
  }

  basculerTiroir(tiroir: 'modules' | 'plus'): void {
    this.modifier({ navigation: basculerTiroir(this.m_etat.navigation, tiroir) });
  }

  fermerTiroirs(): void {
    this.modifier({ navigation: fermerTiroirs(this.m_etat.navigation) });
  }

  effacerNotice(): void {
    this.modifier({ notice: null });
  }

  /** What a menu entry asks for, whichever menu it sits in. */
  async executerActionMenu(action: ActionMenu): Promise<void> {
    switch (action.type) {
      case 'accueil':
        return this.ouvrirEcran('accueil', true);
      case 'module':
        return this.ouvrirModule(action.moduleId);
      case 'ecran':
        return this.ouvrirEcran(action.ecran);
      case 'theme':
        this.basculerTheme();
        return this.fermerTiroirs();
      case 'tiroirPlus':
        return this.basculerTiroir('plus');
      case 'verrouiller':
        return this.verrouiller();
    }
  }

  // --- navigation ---

  private appliquer(resultat: ResultatNavigation): Promise<void> {
    this.modifier({ navigation: resultat.etat, notice: null });
    return this.executerEffets(resultat.effets);
  }

  private async executerEffets(effets: readonly EffetNavigation[]): Promise<void> {
    for (const effet of effets) {
      switch (effet.type) {
        case 'defilerEnHaut':
          this.m_deps.defilerEnHaut?.();
          break;
        case 'rafraichirComptes':
          await this.rafraichirComptes();
          break;
        case 'chargerJournal':
          await this.chargerJournal(effet.nombre);
          break;
        case 'fermerSelecteurDate':
          fermerSelecteurDate();
          break;
        case 'rechargerComptes':
          await this.relireComptes();
          break;
        case 'rechargerOrientations':
          this.modifier({ orientations: lireOrientations(this.m_deps.preferences) });
          break;
        default:
          // Reloads of screens that do not exist yet (team, orientation, overlays).
          break;
      }
    }
  }

  ouvrirModule(moduleId: string): Promise<void> {
    return this.appliquer(ouvrirModule(this.m_etat.navigation, moduleId));
  }

  ouvrirEcran(ecran: IdEcran, reinitialiser = false): Promise<void> {
    const { navigation, droits, modeCollaborateur } = this.m_etat;
    return this.appliquer(ouvrirEcran(navigation, ecran, reinitialiser, droits, modeCollaborateur));
  }

  retour(contexte: ContexteRetour = {}): Promise<void> {
    const complet: ContexteRetour = {
      selecteurDateOuvert: selecteurDateOuvert(),
      espacePrendLaDemande: this.m_espacePrendLaDemande ?? undefined,
      ...contexte,
    };
    return this.appliquer(demandeRetour(this.m_etat.navigation, complet));
  }

  continuerSaisie(): void {
    this.modifier({ navigation: continuerSaisie(this.m_etat.navigation) });
  }

  quitterSansEnregistrer(): Promise<void> {
    return this.appliquer(quitterSansEnregistrer(this.m_etat.navigation));
  }

  signalerEspaceModifie(modifie: boolean): void {
    this.modifier({ navigation: signalerEspaceModifie(this.m_etat.navigation, modifie) });
  }

  signalerVueEspace(vue: VueEspace): void {
    this.modifier({ navigation: signalerVueEspace(this.m_etat.navigation, vue) });
  }

  /** The workspace's "train on this form": practice records only, on that form's module. */
  entrainerSurFormulaire(moduleId: string): void {
    this.modifier({ navigation: entrainerSurFormulaire(this.m_etat.navigation, moduleId) });
  }

  quitterModeFormation(): void {
    this.modifier({ navigation: quitterModeFormation(this.m_etat.navigation) });
  }

  // --- data ---

  async rafraichirComptes(): Promise<void> {
    if (!this.m_magasin) return;
    const demande = ++this.m_demandeComptes;
    const comptes = await compterModules(this.m_magasin);
    if (demande === this.m_demandeComptes) this.modifier({ comptesModules: comptes });
  }

  private async chargerJournal(nombre: number): Promise<void> {
    if (!this.m_magasin) return;
    try {
      this.modifier({ journal: await listerJournalRecent(this.m_magasin, nombre) });
    } catch (raison) {
      this.modifier({ notice: { texte: `Journal illisible : ${texteErreur(raison)}`, erreur: true } });
    }
  }

  /** Runs one user action with its buttons held; its message (if any) becomes the notice. */
  private async action(
    travail: (magasin: Magasin) => Promise<string | null>,
    droit: keyof Droits = 'peutEcrire',
  ): Promise<void> {
    const magasin = this.m_magasin;
    if (!magasin || this.m_etat.occupe) return;
    // The button is hidden without the right; an action that still gets here is refused.
    if (!this.m_etat.droits[droit]) {
      this.modifier({ notice: { texte: MESSAGE_ACTION_REFUSEE, erreur: true } });
      return;
    }
    this.modifier({ occupe: true, notice: null });
    try {
      const message = await travail(magasin);
      if (message !== null) this.modifier({ notice: { texte: message, erreur: false } });
    } catch (raison) {
      this.modifier({ notice: { texte: texteErreur(raison), erreur: true } });
    } finally {
      this.modifier({ occupe: false });
    }
  }

  genererExemples(): Promise<void> {
    return this.action(async (magasin) => {
      const n = await genererExemples(magasin, this.m_etat.utilisateur);
      await this.rafraichirComptes();
      return `${n} exemples créés.`;
    });
  }

  /** The dashboard's button for an empty store: same generation, no message. */
  chargerExemples(): Promise<void> {
    return this.action(async (magasin) => {
      await genererExemples(magasin, this.m_etat.utilisateur);
      await this.rafraichirComptes();
      return null;
    });
  }

  // --- document settings ---

  /** Edits of the identity card apply to the current copy at once; storing waits for the button. */
  modifierStructure(structure: Structure): void {
    this.modifier({ structure });
  }

  enregistrerStructure(structure: Structure, message?: string): Promise<void> {
    return this.action(async (magasin) => {
      const resultat = await enregistrerStructure(magasin, structure, this.m_etat.utilisateur, message);
      if (!resultat.ok) throw new Error(resultat.message);
      this.modifier({ structure: resultat.structure });
      return resultat.message;
    }, 'peutGererParametres');
  }

  importerVisuel(champImage: ChampImage, champDrapeau: ChampDrapeau, fichier: File): Promise<void> {
    const outils = this.m_deps.outilsImage;
    if (!outils) return Promise.resolve();
    return this.action(async (magasin) => {
      const lu = await importerVisuel(this.m_etat.structure, champImage, champDrapeau, fichier, outils);
      if (!lu.ok) throw new Error(lu.message);
      const resultat = await enregistrerStructure(magasin, lu.structure, this.m_etat.utilisateur, lu.message);
      if (!resultat.ok) throw new Error(resultat.message);
      this.modifier({ structure: resultat.structure });
      return resultat.message;
    }, 'peutGererParametres');
  }

  choisirOrientation(genre: GenreDocument, orientation: Orientation): void {
    const orientations = memoriserOrientation(this.m_deps.preferences, genre, orientation);
    this.modifier({ orientations, notice: { texte: messageOrientation(genre, orientation), erreur: false } });
  }

  retablirOrientations(): void {
    const orientations = retablirRecommandations(this.m_deps.preferences);
    this.modifier({ orientations, notice: { texte: MESSAGE_RECOMMANDATIONS, erreur: false } });
  }

  effacerExemples(): Promise<void> {
    return this.action(async (magasin) => {
      const n = await effacerExemples(magasin, this.m_etat.utilisateur);
      await this.rafraichirComptes();
      return `${n} exemples supprimés (vos fiches réelles sont préservées).`;
    });
  }

  verifierJournal(): Promise<void> {
    return this.action(async (magasin) => {
      // The outcome has its own box above the table, kept until the next verification.
      this.modifier({ verificationJournal: messageVerification(await verifierChaineJournal(magasin)) });
      return null;
    }, 'peutVoirAudit');
  }
}
