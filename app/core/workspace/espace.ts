// State of the module workspace's list for one module: records, search, filter, sort, selection,
// deletion and messages. No DOM: the view subscribes and renders. Sorting runs when the records or
// the sort change, never on a keystroke: filtering keeps the sorted order, so typing only filters.
import type { DefinitionModule, EnregistrementMetier } from '../catalogue/types';
import { lireTous, supprimerEnregistrements } from '../store/enregistrements';
import type { Magasin } from '../store/magasin';
import type { Droits } from '../shell/navigation';
import {
  appliquerChoixAlignement,
  lireMiseEnPage,
  enregistrerMiseEnPage,
  porteePourCible,
  reinitialiserMiseEnPage,
  type CibleAlignement,
  type MiseEnPageCellule,
  type MiseEnPageTableau,
  type Portee,
} from '../../documents/settings/miseEnPage';
import { lireOrientation, memoriserOrientation, type Orientation } from '../../documents/settings/orientation';
import { champDe } from '../catalogue/recherche';
import type { MagasinCles } from '../../platform/magasinCles';
import {
  MESSAGE_SUPPRESSION_INTERDITE,
  basculerSelection,
  basculerTout,
  basculerTri,
  creerIndexRecherche,
  etapeRetourEspace,
  filtrerEnregistrements,
  libelleSelection,
  messageSuppression,
  ordreDeBase,
  triInitial,
  trierEnregistrements,
  type ContexteListe,
  type MemoireListe,
  type Tri,
} from './regles';

export interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

export interface EtatEspace {
  chargement: boolean;
  enregistrements: readonly EnregistrementMetier[];
  /** After sort and filter: what the table shows. */
  filtres: readonly EnregistrementMetier[];
  recherche: string;
  filtreStatut: string;
  tri: Tri;
  selection: readonly string[];
  message: { texte: string; erreur: boolean } | null;
  demandeSuppression: DemandeSuppression | null;
  outilsOuverts: boolean;
  /** Record whose action sheet is open. */
  feuilleActions: string | null;
  occupe: boolean;
  /** Orientation of list documents, and whether it was changed in this workspace. */
  orientationListe: Orientation;
  orientationListeChangee: boolean;
  /** The alignment bar is open: the wide table shows in every layout and clicks pick targets. */
  modeAlignement: boolean;
  miseEnPage: MiseEnPageTableau;
  cible: CibleAlignement | null;
  portee: Portee;
}

export interface DependancesEspace {
  magasin: Magasin;
  module: DefinitionModule;
  utilisateur: string;
  droits: Droits;
  modeFormation: boolean;
  memoire: MemoireListe;
  /** Device preferences: orientations and table layouts. */
  preferences: MagasinCles;
  /** After a deletion: the shell refreshes its counts. */
  surDonneesChangees: () => void;
}

const TOUS = 'TOUS';

export class EspaceTravail {
  private m_etat: EtatEspace;
  private readonly m_abonnes = new Set<(etat: EtatEspace) => void>();
  private m_tries: readonly EnregistrementMetier[] = [];
  private readonly m_index = creerIndexRecherche();

  constructor(private readonly m_deps: DependancesEspace) {
    const memoire = m_deps.memoire.lire(m_deps.module.id);
    this.m_etat = {
      chargement: true,
      enregistrements: [],
      filtres: [],
      recherche: memoire?.recherche ?? '',
      filtreStatut: memoire?.filtreStatut ?? TOUS,
      tri: triInitial(m_deps.module, memoire),
      selection: [],
      message: null,
      demandeSuppression: null,
      outilsOuverts: false,
      feuilleActions: null,
      occupe: false,
      orientationListe: lireOrientation(m_deps.preferences, 'liste'),
      orientationListeChangee: false,
      modeAlignement: false,
      miseEnPage: lireMiseEnPage(m_deps.preferences, m_deps.module.id),
      cible: null,
      portee: 'cellule',
    };
  }

  get etat(): EtatEspace {
    return this.m_etat;
  }

  /** Scroll position the list had when this module was last left. */
  get defilementInitial(): number {
    return this.m_deps.memoire.lire(this.m_deps.module.id)?.scrollY ?? 0;
  }

  get module(): DefinitionModule {
    return this.m_deps.module;
  }

  abonner(auditeur: (etat: EtatEspace) => void): () => void {
    this.m_abonnes.add(auditeur);
    return () => this.m_abonnes.delete(auditeur);
  }

  private modifier(changement: Partial<EtatEspace>): void {
    this.m_etat = { ...this.m_etat, ...changement };
    for (const auditeur of this.m_abonnes) auditeur(this.m_etat);
  }

  private memoriser(scrollY = 0): void {
    const contexte: ContexteListe = {
      recherche: this.m_etat.recherche,
      filtreStatut: this.m_etat.filtreStatut,
      triColonne: this.m_etat.tri.colonne,
      triSens: this.m_etat.tri.sens,
      scrollY,
    };
    this.m_deps.memoire.ecrire(this.m_deps.module.id, contexte);
  }

  private filtrer(): readonly EnregistrementMetier[] {
    const { recherche, filtreStatut } = this.m_etat;
    return filtrerEnregistrements(this.m_tries, { recherche, filtreStatut }, this.m_deps.module, this.m_index);
  }

  private retrier(): void {
    this.m_tries = trierEnregistrements(ordreDeBase(this.m_etat.enregistrements), this.m_etat.tri, this.m_deps.module);
  }

  /** All records of the module's table made in the current mode (practice or real). */
  async charger(): Promise<void> {
    try {
      const tous = await lireTous(this.m_deps.magasin, this.m_deps.module.table);
      const enregistrements = tous.filter((e) => (e.est_formation === true) === this.m_deps.modeFormation);
      this.m_etat = { ...this.m_etat, enregistrements };
      this.retrier();
      this.modifier({ chargement: false, filtres: this.filtrer() });
      this.prechaufferRecherche(enregistrements);
    } catch (raison) {
      this.modifier({ chargement: false, message: { texte: `Lecture impossible : ${texte(raison)}`, erreur: true } });
    }
  }

  /**
   * Builds the search text of every record in small slices between frames, so the first
   * keystroke on a large module does not pay for all of it at once.
   */
  private prechaufferRecherche(enregistrements: readonly EnregistrementMetier[]): void {
    const tranche = 2000;
    let debut = 0;
    const suite = () => {
      if (this.m_etat.enregistrements !== enregistrements) return; // reloaded meanwhile
      for (const e of enregistrements.slice(debut, debut + tranche)) this.m_index.texte(e);
      debut += tranche;
      if (debut < enregistrements.length) setTimeout(suite, 0);
    };
    setTimeout(suite, 0);
  }

  majRecherche(recherche: string): void {
    this.m_etat = { ...this.m_etat, recherche };
    this.modifier({ filtres: this.filtrer() });
    this.memoriser();
  }

  majFiltreStatut(filtreStatut: string): void {
    this.m_etat = { ...this.m_etat, filtreStatut };
    this.modifier({ filtres: this.filtrer() });
    this.memoriser();
  }

  effacerFiltres(): void {
    this.m_etat = { ...this.m_etat, recherche: '', filtreStatut: TOUS };
    this.modifier({ filtres: this.filtrer() });
    this.memoriser();
  }

  trierPar(colonne: string): void {
    this.m_etat = { ...this.m_etat, tri: basculerTri(this.m_etat.tri, colonne) };
    this.retrier();
    this.modifier({ filtres: this.filtrer() });
    this.memoriser();
  }

  basculerSelection(id: string): void {
    this.modifier({ selection: basculerSelection(this.m_etat.selection, id) });
  }

  basculerTout(): void {
    const ids = this.m_etat.filtres.map((e) => String(e.id));
    this.modifier({ selection: basculerTout(this.m_etat.selection, ids) });
  }

  basculerOutils(): void {
    this.modifier({ outilsOuverts: !this.m_etat.outilsOuverts });
  }

  ouvrirFeuilleActions(id: string | null): void {
    this.modifier({ feuilleActions: id });
  }

  effacerMessage(): void {
    this.modifier({ message: null });
  }

  // --- tools: orientation and alignment ---

  choisirOrientationListe(orientation: Orientation): void {
    memoriserOrientation(this.m_deps.preferences, 'liste', orientation);
    this.modifier({ orientationListe: orientation, orientationListeChangee: true, outilsOuverts: false });
  }

  /** Opening without a target aims at the first cell of the first row, when there is one. */
  basculerAlignement(): void {
    if (this.m_etat.modeAlignement) {
      this.modifier({ modeAlignement: false, outilsOuverts: false });
      return;
    }
    let { cible, portee } = this.m_etat;
    const premier = this.m_etat.filtres[0];
    const colonne = this.m_deps.module.colonnes[0];
    if (!cible && premier && colonne) {
      cible = {
        idEnregistrement: String(premier.id),
        cleChamp: colonne,
        libelleColonne: champDe(this.m_deps.module, colonne)?.libelle ?? colonne,
        ligne: 1,
      };
      portee = 'cellule';
    }
    this.modifier({ modeAlignement: true, cible, portee, outilsOuverts: false });
  }

  /** A header aims at its column, a body cell at itself; a double click also opens the bar. */
  choisirCible(cible: CibleAlignement, ouvrir = false): void {
    this.modifier({ cible, portee: porteePourCible(cible), modeAlignement: this.m_etat.modeAlignement || ouvrir });
  }

  choisirPortee(portee: Portee): void {
    this.modifier({ portee });
  }

  appliquerAlignement(membres: MiseEnPageCellule): void {
    const { miseEnPage, cible, portee } = this.m_etat;
    const nouvelle = appliquerChoixAlignement(miseEnPage, cible, portee, membres);
    this.modifier({ miseEnPage: enregistrerMiseEnPage(this.m_deps.preferences, this.m_deps.module.id, nouvelle) });
  }

  reinitialiserAlignement(): void {
    this.modifier({ miseEnPage: reinitialiserMiseEnPage(this.m_deps.preferences, this.m_deps.module.id) });
  }

  // --- deletion ---

  demanderSuppression(ids: readonly string[], libelle: string): void {
    if (!this.m_deps.droits.peutSupprimer) {
      this.modifier({ message: { texte: MESSAGE_SUPPRESSION_INTERDITE, erreur: true } });
      return;
    }
    if (ids.length === 0) return;
    this.modifier({ demandeSuppression: { ids: [...ids], libelle }, feuilleActions: null, outilsOuverts: false });
  }

  demanderSuppressionSelection(): void {
    const { selection } = this.m_etat;
    this.demanderSuppression(selection, libelleSelection(selection.length));
  }

  annulerSuppression(): void {
    this.modifier({ demandeSuppression: null });
  }

  async confirmerSuppression(): Promise<void> {
    const demande = this.m_etat.demandeSuppression;
    if (!demande || this.m_etat.occupe) return;
    this.modifier({ occupe: true });
    try {
      await supprimerEnregistrements(this.m_deps.magasin, this.m_deps.module.table, demande.ids, this.m_deps.utilisateur);
      const restants = this.m_etat.selection.filter((id) => !demande.ids.includes(id));
      this.modifier({ demandeSuppression: null, selection: restants });
      await this.charger();
      this.m_deps.surDonneesChangees();
      this.modifier({ message: { texte: messageSuppression(demande.ids.length), erreur: false } });
    } catch (raison) {
      this.modifier({ demandeSuppression: null, message: { texte: `Suppression impossible : ${texte(raison)}`, erreur: true } });
    } finally {
      this.modifier({ occupe: false });
    }
  }

  /** The shell offers the back request here first; true when the workspace took it. */
  prendreRetour(): boolean {
    const etape = etapeRetourEspace({
      dialogueFormulaireOuvert: false,
      outilsOuverts: this.m_etat.outilsOuverts,
      demandeSuppression: this.m_etat.demandeSuppression !== null,
      apercuOuvert: false,
      vue: 'liste',
    });
    switch (etape) {
      case 'fermerOutils':
        this.modifier({ outilsOuverts: false });
        return true;
      case 'annulerSuppression':
        this.annulerSuppression();
        return true;
      default:
        if (this.m_etat.feuilleActions !== null) {
          this.ouvrirFeuilleActions(null);
          return true;
        }
        return false;
    }
  }

  /** Kept when leaving, so coming back finds the same scroll position. */
  retenirDefilement(scrollY: number): void {
    this.memoriser(scrollY);
  }
}

function texte(raison: unknown): string {
  return raison instanceof Error ? raison.message : String(raison);
}
