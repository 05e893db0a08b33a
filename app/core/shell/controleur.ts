// The shell's state for the life of the window and the operations the screens call: navigation
// (through the pure rules of navigation.ts), counts, samples and the journal. No DOM: the view
// subscribes and renders; every rule here runs in tests on a fake store.
import { CATALOGUE } from '../catalogue/modules';
import { effacerExemples, genererExemples } from '../store/exemples';
import type { Magasin } from '../store/magasin';
import {
  listerJournalRecent,
  verifierChaineJournal,
  type EntreeJournal,
} from '../../security/journal/journal';
import { messageVerification } from '../../security/journal/ecranJournal';
import { compterModules, type ComptesModules } from './comptesModules';
import { demarrer, type DependancesDemarrage } from './demarrage';
import type { IdEcran } from './ecrans';
import {
  TOUS_LES_DROITS,
  continuerSaisie,
  creerEtatNavigation,
  demandeRetour,
  entrainerSurFormulaire,
  ouvrirEcran,
  ouvrirModule,
  quitterModeFormation,
  quitterSansEnregistrer,
  signalerEspaceModifie,
  signalerVueEspace,
  type ContexteRetour,
  type Droits,
  type EffetNavigation,
  type EtatNavigation,
  type ResultatNavigation,
  type VueEspace,
} from './navigation';

/** Who acts while no account exists yet (before the owner is set up). */
export const UTILISATEUR_PAR_DEFAUT = 'proprietaire';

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
  structure: unknown;
  etatWifi: unknown;
  journal: readonly EntreeJournal[];
  /** Outcome of the last chain verification, kept until the next one. */
  verificationJournal: string | null;
  /** Message of the last action, shown in the screen's notice area. */
  notice: { texte: string; erreur: boolean } | null;
  /** An operation is running: its buttons wait. */
  occupe: boolean;
}

export interface DependancesCoquille extends DependancesDemarrage {
  defilerEnHaut?: () => void;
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
  structure: undefined,
  etatWifi: null,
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

  constructor(private readonly m_deps: DependancesCoquille) {}

  get etat(): EtatCoquille {
    return this.m_etat;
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
    this.modifier({
      pret: true,
      modeCollaborateur: d.modeCollaborateur,
      comptesModules: d.comptesModules,
      identifiantAppareil: d.identifiantAppareil,
      structure: d.structure,
      etatWifi: d.etatWifi,
    });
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
    return this.appliquer(demandeRetour(this.m_etat.navigation, contexte));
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
  private async action(travail: (magasin: Magasin) => Promise<string | null>): Promise<void> {
    const magasin = this.m_magasin;
    if (!magasin || this.m_etat.occupe) return;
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
    });
  }
}
