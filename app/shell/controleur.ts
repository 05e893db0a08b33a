// The shell's state for the life of the window, composed of the features' controllers (accounts and
// lock, settings, journal), each owning its slice of the state and its operations; the shell keeps
// navigation (through the pure rules of navigation.ts), layout, counts and the start. No DOM: the
// view subscribes and renders; every rule here runs in tests on a fake store.
import type { ContexteControleur, EtatCommun } from '../domain/actions/contexte';
import { actionPermise } from '../domain/actions/action';
import { CATALOGUE } from '../domain/catalogue/modules';
import { ORIENTATIONS_PAR_DEFAUT } from '../domain/documents/orientation';
import { TOUS_LES_DROITS } from '../domain/droits';
import type { VueEspace } from '../domain/navigation';
import { lireModules, type ComptesModules } from '../domain/store/comptesModules';
import type { Magasin } from '../domain/store/magasin';
import { UTILISATEUR_PAR_DEFAUT } from '../domain/structure/parametresStructure';
import { structureDepuis } from '../domain/structure/structure';
import type { OutilsImage } from '../platform/images';
import { creerMagasinMemoire, type MagasinCles } from '../platform/magasinCles';
import { ControleurComptes, ETAT_COMPTES_INITIAL, type EtatComptes } from '../features/accounts/controleurComptes';
import {
  ControleurSauvegarde,
  ETAT_SAUVEGARDE_INITIAL,
  type EtatSauvegarde,
} from '../features/backup/controleurSauvegarde';
import type { OutilsSecrets } from '../features/accounts/comptes';
import {
  ControleurDocuments,
  ETAT_DOCUMENTS_INITIAL,
  type DependancesDocuments,
  type EtatDocuments,
} from '../features/documents/controleurDocuments';
import { ControleurJournal, ETAT_JOURNAL_INITIAL, type EtatJournal } from '../features/journal/controleurJournal';
import { ControleurTableau, ETAT_TABLEAU_INITIAL, type EtatTableau } from '../features/dashboard/controleurTableau';
import {
  ControleurSauvegardeAuto,
  ETAT_SAUVEGARDE_AUTO_INITIAL,
  type EtatSauvegardeAuto,
} from '../features/autoBackup/controleurSauvegardeAuto';
import type { HoteSauvegardesAuto } from '../features/autoBackup/hote';
import { lireTous } from '../domain/store/enregistrements';
import { ControleurPartage, ETAT_PARTAGE_INITIAL, type EtatPartage } from '../features/sharing/controleurPartage';
import { creerHotePartage, lireEtatServeur, type HotePartage } from '../features/sharing/hotePartage';
import { comptesAjustes } from '../features/sharing/echange';
import { ClientWifi, type TransportHttp } from '../features/collaborator/client';
import {
  ControleurCollaborateur,
  ETAT_COLLABORATEUR_INITIAL,
  type ComptePublic,
  type EtatCollaborateur,
} from '../features/collaborator/controleurCollaborateur';
import { detecter, type PageObservee } from '../features/collaborator/detection';
import { compterVue } from '../features/collaborator/fileAttente';
import { droitsDuRole } from '../domain/droits';
import { ControleurParametres, type EtatParametres } from '../features/settings/controleurParametres';
import { ETAT_CONFLITS_INITIAL, type EtatConflits } from '../features/sync/controleurConflits';
import { ControleurSync, type EtatSync } from '../features/sync/controleurSync';
import {
  ControleurInvitations,
  ETAT_INVITATIONS_INITIAL,
  type DependancesInvitations,
  type EtatInvitations,
} from '../features/team/controleurInvitations';
import { ControleurFormation, ETAT_FORMATION_INITIAL, type EtatFormation } from '../features/training/controleurFormation';
import type { ImagesEmetteur } from '../features/training/compositionTitre';
import { VISUELS_EMETTEUR } from '../features/training/emetteur';
import { imageEnDonnees } from '../platform/imageDistante';
import { NOM_APPLICATION } from '../domain/identite';
import type { Theme, VariablesAffichage } from '../features/settings/preferencesAffichage';
import type { HoteEspace } from '../features/workspace/hote';
import type { SourcePartagee } from '../features/workspace/noyau';
import type { ControleVerrou } from '../features/accounts/brancherVerrou';
import { creerMemoireListe } from '../features/workspace/liste/memoire';
import { fermerSelecteurDate, selecteurDateOuvert } from '../ui/champDate/selecteurOuvert';
import { ACTIONS_COQUILLE, type IdActionCoquille } from './actions';
import { demarrer, type DependancesDemarrage } from './demarrage';
import type { IdEcran } from './ecrans';
import { dispositionDe, estDispositionTelephone, type Disposition, type MesuresFenetre } from './frame/disposition';
import type { ActionMenu } from './frame/menus';
import {
  basculerTiroir,
  continuerSaisie,
  creerEtatNavigation,
  deverrouiller as deverrouillerNavigation,
  demandeRetour,
  entrainerSurFormulaire,
  fermerTiroirs,
  ouvrirEcran,
  ouvrirModule,
  quitterModeFormation,
  quitterSansEnregistrer,
  signalerEspaceModifie,
  signalerVueEspace,
  type ContexteRetour,
  type EffetNavigation,
  type EtatNavigation,
  type ResultatNavigation,
} from './navigation';

/** What the shell itself owns of the state; the features own the rest. */
export interface EtatShell {
  pret: boolean;
  /** Why the start failed; the loading view shows it instead of the frame. */
  echec: string | null;
  navigation: EtatNavigation;
  comptesModules: ComptesModules;
  identifiantAppareil: string;
  etatWifi: unknown;
  disposition: Disposition;
  barreLateraleRepliee: boolean;
}

export type EtatCoquille = EtatCommun & EtatShell & EtatComptes & EtatParametres & EtatJournal & EtatDocuments & EtatInvitations & EtatFormation & EtatConflits & EtatSauvegarde & { collaborateur: EtatCollaborateur } & EtatPartage & EtatTableau & EtatSauvegardeAuto;

/** What a collaborator's device needs of the page: the Wi-Fi API, the page's address and marker. */
export interface DependancesCollaborateurPage {
  transport: TransportHttp;
  page: () => PageObservee;
  /** The device label sent at join and login. */
  appareil: string;
}

/** What the documents need of the page: the PDF worker, the file delivery, printing, links. */
export type OutilsDocuments = Pick<DependancesDocuments, 'genererPdf' | 'livrer' | 'imprimer' | 'ouverture'>;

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
  documents: OutilsDocuments;
  /** The clipboard, and the address invitation links start with (the Wi-Fi server's while sharing). */
  invitations?: Partial<Pick<DependancesInvitations, 'copier' | 'adresseBase'>>;
  /** The certificates' pictures; fetched from the app's files when not given. */
  imagesEmetteur?: () => Promise<ImagesEmetteur>;
  /** The Wi-Fi server's commands on the main device; without it, a browser's stand-ins. */
  hotePartage?: HotePartage;
  /** Present where the page may be served by a main device's Wi-Fi server. */
  collaborateur?: DependancesCollaborateurPage;
  /** The automatic backups' folder through the host; without it they are not offered. */
  hoteSauvegardesAuto?: HoteSauvegardesAuto | null;
  /** The desktop window waits at closing for the page's hook; a browser tab cannot. */
  fermetureAttendue?: boolean;
}

/** The issuer's logo, signature and stamp, fetched from the app's own files. */
async function chargerImagesEmetteur(): Promise<ImagesEmetteur> {
  const [logo, signature, cachet] = await Promise.all(
    [VISUELS_EMETTEUR.logo, VISUELS_EMETTEUR.signature, VISUELS_EMETTEUR.cachet].map(imageEnDonnees),
  );
  return { logo: logo!, signature: signature!, cachet: cachet! };
}

/** Scheme, host and port the page is served from. */
const adresseDeLaPage = () =>
  typeof location === 'undefined' ? '' : `${location.protocol}//${location.host}`;

const ETAT_INITIAL: EtatCoquille = {
  utilisateur: UTILISATEUR_PAR_DEFAUT,
  droits: TOUS_LES_DROITS,
  modeCollaborateur: false,
  notice: null,
  occupe: false,
  pret: false,
  echec: null,
  navigation: creerEtatNavigation(CATALOGUE[0].id),
  comptesModules: {},
  identifiantAppareil: '',
  etatWifi: null,
  disposition: 'large',
  barreLateraleRepliee: false,
  ...ETAT_COMPTES_INITIAL,
  structure: structureDepuis(undefined),
  theme: 'clair',
  affichage: { hauteurChampPx: 44, espacementLibellePx: 8 },
  orientations: { ...ORIENTATIONS_PAR_DEFAUT },
  ...ETAT_JOURNAL_INITIAL,
  ...ETAT_DOCUMENTS_INITIAL,
  ...ETAT_INVITATIONS_INITIAL,
  ...ETAT_FORMATION_INITIAL,
  ...ETAT_SAUVEGARDE_INITIAL,
  ...ETAT_CONFLITS_INITIAL,
  ...ETAT_PARTAGE_INITIAL,
  ...ETAT_TABLEAU_INITIAL,
  ...ETAT_SAUVEGARDE_AUTO_INITIAL,
  collaborateur: ETAT_COLLABORATEUR_INITIAL,
};

export class ControleurCoquille implements HoteEspace {
  private m_etat: EtatCoquille = ETAT_INITIAL;
  private m_magasin: Magasin | null = null;
  private readonly m_abonnes = new Set<(etat: EtatCoquille) => void>();
  // Counts may be asked by several screens and timers: only the latest answer is kept.
  private m_demandeComptes = 0;
  /** Search, filter, sort and scroll of each module's list, for the life of the window. */
  readonly memoireListe = creerMemoireListe();
  /** The workspace on screen answers the back request first. */
  private m_espacePrendLaDemande: (() => boolean) | null = null;

  readonly comptes: ControleurComptes;
  readonly parametres: ControleurParametres;
  readonly journal: ControleurJournal;
  readonly documents: ControleurDocuments;
  /** Team invitations: the current one, the stored list, the check by hand. */
  readonly invitations: ControleurInvitations;
  /** The training screen: evaluations, results, certificates and the diploma. */
  readonly formation: ControleurFormation;
  readonly sauvegarde: ControleurSauvegarde;
  /** Synchronisation packages and the conflict queue shown over every screen. */
  readonly sync: ControleurSync;
  /** The main device's Wi-Fi sharing: server toggle, sessions, the 2-second host exchange. */
  readonly partageWifi: ControleurPartage;
  /** A collaborator's device: join screen, session, shared view, offline queue. */
  readonly collaborateur: ControleurCollaborateur;
  /** The owner's dashboard cards and charts, and the "Créances clients" view. */
  readonly tableau: ControleurTableau;
  /** Encrypted backups written on their own, at closing or every few hours, and checked. */
  readonly sauvegardeAuto: ControleurSauvegardeAuto;

  constructor(private readonly m_deps: DependancesCoquille) {
    this.comptes = new ControleurComptes(this.contexte<EtatComptes>(), {
      preferences: m_deps.preferences,
      session: m_deps.session ?? creerMagasinMemoire(),
      secrets: m_deps.secrets,
      uuid: m_deps.uuid,
      horloge: m_deps.horloge,
      pret: () => this.m_etat.pret,
      surCompteOuvert: (compte) => this.parametres.adopterCompte(compte.id),
      surDeverrouille: () => this.appliquer(deverrouillerNavigation(this.m_etat.navigation)),
      surVerrouille: () => this.modifier({ navigation: fermerTiroirs(this.m_etat.navigation) }),
      surStructure: (structure) => this.modifier({ structure }),
      invitations: {
        nouvelle: (compte) => this.invitations.nouvelleInvitation(compte),
        adopter: (invitation, liste) => this.invitations.adopter(invitation, liste),
      },
    });
    this.parametres = new ControleurParametres(this.contexte<EtatParametres>(), {
      preferences: m_deps.preferences,
      appliquerTheme: m_deps.appliquerTheme,
      appliquerAffichage: m_deps.appliquerAffichage,
      outilsImage: m_deps.outilsImage,
      telephone: () => this.telephone,
      compteId: () => this.m_etat.compteCourant?.id,
      rafraichirComptes: () => this.rafraichirComptes(),
    });
    this.journal = new ControleurJournal(this.contexte<EtatJournal>());
    this.documents = new ControleurDocuments(this.contexte<EtatDocuments>(), {
      ...m_deps.documents,
      preferences: m_deps.preferences,
      structure: () => this.m_etat.structure,
      horloge: m_deps.horloge,
    });
    this.invitations = new ControleurInvitations(this.contexte<EtatInvitations>(), {
      adresseBase: m_deps.invitations?.adresseBase ?? (() => this.partageWifi.urlBase() || adresseDeLaPage()),
      surListeModifiee: async () => this.partageWifi.demanderEchange(0),
      copier: m_deps.invitations?.copier ?? (() => Promise.reject(new Error('presse-papiers absent'))),
      application: NOM_APPLICATION,
      proprietaire: () => this.m_etat.compteCourant?.nom_complet ?? '',
      annoncer: (texte) => this.modifier({ messageAcces: texte }),
      ouverture: m_deps.documents.ouverture,
      horloge: m_deps.horloge,
    });
    this.formation = new ControleurFormation(this.contexte<EtatFormation>(), {
      apprenant: () => this.m_etat.compteCourant?.nom_complet ?? this.m_etat.utilisateur,
      horloge: m_deps.horloge,
      genererPdf: (page) => m_deps.documents.genererPdf(page),
      livrer: m_deps.documents.livrer,
      imagesEmetteur: m_deps.imagesEmetteur ?? chargerImagesEmetteur,
    });
    this.sync = new ControleurSync(this.contexte<EtatSync>(), {
      livrer: m_deps.documents.livrer,
      identifiantAppareil: () => this.m_etat.identifiantAppareil,
      rafraichirComptes: () => this.rafraichirComptes(),
    });
    this.sauvegarde = new ControleurSauvegarde(this.contexte<EtatSauvegarde & Pick<EtatParametres, 'structure'>>(), {
      rafraichirComptes: () => this.rafraichirComptes(),
    });
    this.collaborateur = new ControleurCollaborateur(this.contexte<{ collaborateur: EtatCollaborateur }>(), {
      client: new ClientWifi(m_deps.collaborateur?.transport ?? (() => Promise.reject(new Error('hors réseau'))), m_deps.session ?? creerMagasinMemoire()),
      preferences: m_deps.preferences,
      hachage: m_deps.secrets,
      appareil: m_deps.collaborateur?.appareil ?? '',
      uuid: m_deps.uuid,
      horloge: m_deps.horloge,
      ajouterConflits: (conflits) => this.sync.conflits.ajouter(conflits),
      surCompte: (compte, structure) => this.ouvrirCompteCollaborateur(compte, structure),
      surConnexion: () => this.ouvrirEcran('accueil', true),
      surFin: () => this.modifier({ compteCourant: null, droits: TOUS_LES_DROITS, navigation: fermerTiroirs(this.m_etat.navigation) }),
      surStructure: (structure) => this.modifier({ structure: structureDepuis(structure) }),
      surVue: (vue) => this.modifier({ comptesModules: compterVue(vue) }),
    });
    this.partageWifi = new ControleurPartage(this.contexte<EtatPartage>(), {
      hote: m_deps.hotePartage ?? creerHotePartage(undefined, adresseDeLaPage),
      memoire: () => ({ structure: this.m_etat.structure, invitations: this.m_etat.invitations }),
      rebaser: (base) => this.invitations.rebaser(base),
      remplacerInvitations: (valeur) => this.invitations.remplacerListe(valeur),
      relireComptes: () => this.comptes.relireComptes(),
      ajusterComptesModules: (ecarts) => this.modifier({ comptesModules: comptesAjustes(this.m_etat.comptesModules, ecarts) }),
    });
    this.tableau = new ControleurTableau(this.contexte<EtatTableau>(), {
      genererPdf: (page, options) => m_deps.documents.genererPdf(page, options),
      livrer: m_deps.documents.livrer,
      ouverture: m_deps.documents.ouverture,
      preferences: m_deps.preferences,
      structure: () => this.m_etat.structure,
      horloge: m_deps.horloge,
      lireTable: (table) => this.lireTableMetier(table),
    });
    this.sauvegardeAuto = new ControleurSauvegardeAuto(this.contexte<EtatSauvegardeAuto>(), {
      preferences: m_deps.preferences,
      hote: m_deps.hoteSauvegardesAuto ?? null,
      fermetureGeree: m_deps.fermetureAttendue ?? false,
      horloge: m_deps.horloge,
    });
    this.m_etat = { ...this.m_etat, ...this.parametres.etatInitial(), ...this.tableau.etatInitial() };
    this.parametres.lireAffichage();
  }

  /** The collaborator's account becomes the one acting: its rights, its name in the frame. */
  private ouvrirCompteCollaborateur(compte: ComptePublic, structure: unknown): void {
    this.modifier({
      compteCourant: {
        id: compte.id,
        identifiant: compte.identifiant,
        nom_affiche: compte.nom_complet,
        nom_complet: compte.nom_complet,
        role: compte.role,
        sel_hex: '',
        pin_hash_hex: '',
        actif: true,
        cree_le: '',
      },
      utilisateur: compte.identifiant,
      droits: droitsDuRole(compte.role),
      verrouille: false,
      structure: structureDepuis(structure),
    });
  }

  /** The padlock and the lock entries: a lock on the main device, the end of the Wi-Fi session on a collaborator's. */
  verrouiller(): void {
    if (this.m_etat.modeCollaborateur) void this.collaborateur.terminer();
    else this.comptes.verrouiller();
  }

  /** Input, visibility and the 15-second check go to whichever watcher this device runs. */
  get verrou(): ControleVerrou {
    const cible = () => (this.m_etat.modeCollaborateur ? this.collaborateur : this.comptes);
    return {
      noterActivite: () => cible().noterActivite(),
      noterFenetreCachee: () => cible().noterFenetreCachee(),
      noterFenetreVisible: () => cible().noterFenetreVisible(),
      controlerVerrou: () => cible().controlerVerrou(),
    };
  }

  /** The shared view and the mutation callback, for the workspace on a collaborator's device. */
  get sourcePartagee(): SourcePartagee | null {
    if (!this.m_etat.modeCollaborateur) return null;
    return {
      version: this.m_etat.collaborateur.versionVue,
      lire: (table) => this.collaborateur.lireTable(table),
      muter: (demande) => this.collaborateur.muter(demande),
    };
  }

  /** A feature's view of the shell: its slice and the common part of the state, and the store. */
  private contexte<E>(): ContexteControleur<E> {
    return {
      etat: () => this.m_etat as unknown as Readonly<EtatCommun & E>,
      modifier: (changement) => this.modifier(changement as Partial<EtatCoquille>),
      magasin: () => this.m_magasin,
    };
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
    const page = this.m_deps.collaborateur;
    const detection = page ? await detecter(page.page(), () => this.collaborateur.client.info()) : null;
    const resultat = await demarrer(detection ? { ...this.m_deps, estCollaborateur: () => detection.estSecondaire } : this.m_deps);
    if (!resultat.ok) {
      this.modifier({ echec: resultat.message });
      return;
    }
    const d = resultat.donnees;
    this.m_magasin = d.magasin;
    this.comptes.demarrer(d.comptes);
    this.invitations.demarrer(d.invitations);
    this.modifier({
      pret: true,
      modeCollaborateur: d.modeCollaborateur,
      comptesModules: d.comptesModules,
      identifiantAppareil: d.identifiantAppareil,
      structure: structureDepuis(d.structure),
      etatWifi: d.etatWifi,
    });
    if (!d.modeCollaborateur) this.partageWifi.demarrer(lireEtatServeur(d.etatWifi));
    this.sauvegardeAuto.demarrer(!d.modeCollaborateur);
    if (d.modeCollaborateur) void this.tableau.charger();
    else this.tableau.calculerDepuis(d.tablesModules);
    if (d.modeCollaborateur && detection) {
      this.sync.conflits.definirResolveur((conflit, choix) => this.collaborateur.resoudreConflit(conflit, choix));
      await this.collaborateur.demarrer(detection);
    }
  }

  // --- layout ---

  private get telephone(): boolean {
    return this.m_etat.disposition === 'telephone';
  }

  /** Measured at start and on every resize; the display values follow the phone layout. */
  majDisposition(mesures: MesuresFenetre): void {
    const disposition: Disposition = estDispositionTelephone(mesures) ? 'telephone' : dispositionDe(mesures.largeur);
    if (disposition === this.m_etat.disposition) return;
    const telephoneAvant = this.telephone;
    this.modifier({ disposition });
    if (this.telephone !== telephoneAvant) this.parametres.lireAffichage();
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

  /** A frame button or menu entry, read from the action table; refused without its right. */
  async executerAction(id: IdActionCoquille): Promise<void> {
    const action = ACTIONS_COQUILLE[id];
    if (!actionPermise(action, this.m_etat.droits, this.m_etat.modeCollaborateur)) return;
    await action.executer(this);
  }

  /** What a menu entry asks for, whichever menu it sits in. */
  executerEntree(action: ActionMenu): Promise<void> {
    return action.type === 'module' ? this.ouvrirModule(action.moduleId) : this.executerAction(action.id);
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
          await this.journal.charger(effet.nombre);
          break;
        case 'fermerSelecteurDate':
          fermerSelecteurDate();
          break;
        case 'rechargerComptes':
          await this.comptes.relireComptes();
          break;
        case 'rechargerOrientations':
          this.parametres.rechargerOrientations();
          break;
        case 'fermerDialogueSauvegarde':
          this.sauvegarde.fermerSiOuvert();
          break;
        case 'viderConflits':
          this.sync.conflits.reporter();
          break;
        default:
          // Reloads of screens that do not exist yet (backup dialog).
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

  /** An open A4 viewer takes the back request before anything else on the screen. */
  retour(contexte: ContexteRetour = {}): Promise<void> {
    if (this.documents.fermerApercuSiOuvert() || this.sauvegardeAuto.fermerSiOuvert()) return Promise.resolve();
    const complet: ContexteRetour = {
      selecteurDateOuvert: selecteurDateOuvert(),
      dialogueSauvegardeOuvert: this.m_etat.dialogueSauvegarde !== null,
      espacePrendLaDemande: this.m_espacePrendLaDemande ?? undefined,
      conflitsEnAttente: this.sync.conflits.enAttente,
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
    const vue = this.m_etat.modeCollaborateur ? this.m_etat.collaborateur.vue : null;
    if (vue) {
      this.modifier({ comptesModules: compterVue(vue) });
      await this.tableau.charger();
      return;
    }
    if (!this.m_magasin) return;
    const demande = ++this.m_demandeComptes;
    const { comptes, tables } = await lireModules(this.m_magasin);
    if (demande !== this.m_demandeComptes) return;
    this.modifier({ comptesModules: comptes });
    this.tableau.calculerDepuis(tables);
  }

  /** A business table as the dashboard reads it: the shared view on a collaborator's device, practice records left out. */
  private async lireTableMetier(table: string) {
    if (this.m_etat.modeCollaborateur) return this.collaborateur.lireTable(table);
    if (!this.m_magasin) return [];
    return (await lireTous(this.m_magasin, table)).filter((e) => e.est_formation !== true);
  }
}
