// State of the module workspace's list for one module: records, search, filter, sort, selection,
// deletion and messages. No DOM: the view subscribes and renders. Sorting runs when the records or
// the sort change, never on a keystroke: filtering keeps the sorted order, so typing only filters.
import type { DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import { lireTous, sauvegarderEnregistrement, supprimerEnregistrements } from '../../domain/store/enregistrements';
import { recalculerChamps } from '../../domain/catalogue/regles';
import {
  MESSAGE_CREATION,
  MESSAGE_ECHEC_ENREGISTREMENT,
  MESSAGE_MODIFICATION,
  REFUS_CREATION,
  REFUS_ENREGISTREMENT,
  REFUS_MODIFICATION,
  cleBrouillon,
  effacerBrouillon,
  ecrireBrouillon,
  enregistrementDepuisFormulaire,
  lireBrouillon,
  validerFormulaire,
  valeursEdition,
  valeursNouvelles,
} from './formulaire/regles';
import type { Magasin } from '../../domain/store/magasin';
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
} from '../../domain/documents/miseEnPage';
import { lireOrientation, memoriserOrientation, type Orientation } from '../../domain/documents/orientation';
import { champDe } from '../../domain/catalogue/recherche';
import type { MagasinCles } from '../../platform/magasinCles';
import {
  MESSAGE_SUPPRESSION_INTERDITE,
  basculerSelection,
  basculerTout,
  basculerTri,
  creerIndexRecherche,
  etapeRetourEspace,
  filtrerEnregistrements,
  libelleCetteFiche,
  libelleSelection,
  messageSuppression,
  ordreDeBase,
  triInitial,
  trierEnregistrements,
  type ContexteListe,
  type MemoireListe,
  type Tri,
} from './liste/regles';
import { type Droits } from '../../domain/droits';

export interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

export interface EtatEspace {
  vue: VueEspace;
  /** Form values by field key (and `id` when editing). */
  valeurs: Record<string, unknown>;
  idEdite: string | null;
  versionBase: number | null;
  erreurs: Record<string, string>;
  modifie: boolean;
  dialogueQuitterOuvert: boolean;
  /** The record shown in the record view. */
  ficheAffichee: EnregistrementMetier | null;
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
  /** After a save or a deletion: the shell refreshes its counts. */
  surDonneesChangees: () => void;
  /** The shell follows the view (bottom bar, guard) and the unsaved-changes flag. */
  surVue?: (vue: VueEspace) => void;
  surModifie?: (modifie: boolean) => void;
  /** "Train on this form": the shell switches training mode on for this module. */
  surEntrainer?: (moduleId: string) => void;
  horloge?: () => Date;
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
      vue: 'liste',
      valeurs: {},
      idEdite: null,
      versionBase: null,
      erreurs: {},
      modifie: false,
      dialogueQuitterOuvert: false,
      ficheAffichee: null,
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

  // --- form and record view ---

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  private allerVers(vue: VueEspace, changement: Partial<EtatEspace> = {}): void {
    const avant = this.m_etat.vue;
    this.modifier({ ...changement, vue });
    if (vue !== avant) this.m_deps.surVue?.(vue);
  }

  private marquerModifie(modifie: boolean): void {
    if (modifie === this.m_etat.modifie) return;
    this.modifier({ modifie });
    this.m_deps.surModifie?.(modifie);
  }

  private get cleBrouillon(): string {
    return cleBrouillon(this.m_deps.module.id, this.m_deps.modeFormation);
  }

  nouveauFormulaire(scrollY = 0): void {
    if (!this.m_deps.droits.peutEcrire) {
      this.modifier({ message: { texte: REFUS_CREATION, erreur: true } });
      return;
    }
    this.memoriser(scrollY);
    const brouillon = lireBrouillon(this.m_deps.preferences, this.cleBrouillon);
    const valeurs = valeursNouvelles(this.m_deps.module, brouillon, this.maintenant());
    this.allerVers('formulaire', {
      valeurs,
      idEdite: null,
      versionBase: null,
      erreurs: {},
      dialogueQuitterOuvert: false,
      outilsOuverts: false,
      feuilleActions: null,
      message: null,
    });
    this.marquerModifie(false);
  }

  modifierEnregistrement(e: EnregistrementMetier, scrollY = 0): void {
    if (!this.m_deps.droits.peutEcrire) {
      this.modifier({ message: { texte: REFUS_MODIFICATION, erreur: true } });
      return;
    }
    this.memoriser(scrollY);
    const version = Number(e.version_enregistrement);
    this.allerVers('formulaire', {
      valeurs: valeursEdition(this.m_deps.module, e),
      idEdite: String(e.id),
      versionBase: Number.isFinite(version) && version > 0 ? version : 1,
      erreurs: {},
      dialogueQuitterOuvert: false,
      feuilleActions: null,
      message: null,
    });
    this.marquerModifie(false);
  }

  ouvrirFiche(e: EnregistrementMetier, scrollY = 0): void {
    this.memoriser(scrollY);
    this.allerVers('fiche', { ficheAffichee: e, feuilleActions: null, message: null });
  }

  /** Computed fields follow every change; a new record's draft is kept as the user types. */
  changerChamp(cle: string, valeur: unknown): void {
    const valeurs = recalculerChamps(this.m_deps.module, { ...this.m_etat.valeurs, [cle]: valeur });
    this.modifier({ valeurs });
    this.marquerModifie(true);
    if (this.m_etat.idEdite === null) ecrireBrouillon(this.m_deps.preferences, this.cleBrouillon, valeurs);
  }

  entrainerSurFormulaire(): void {
    this.m_deps.surEntrainer?.(this.m_deps.module.id);
  }

  /** Answers whether the record was stored; the form stays open with its errors otherwise. */
  async enregistrer(): Promise<boolean> {
    if (this.m_etat.occupe) return false;
    if (!this.m_deps.droits.peutEcrire) {
      this.modifier({ message: { texte: REFUS_ENREGISTREMENT, erreur: true } });
      return false;
    }
    const erreurs = validerFormulaire(this.m_deps.module, this.m_etat.valeurs);
    if (Object.keys(erreurs).length > 0) {
      this.modifier({ erreurs, dialogueQuitterOuvert: false });
      return false;
    }
    const edition = this.m_etat.idEdite !== null;
    const donnees = enregistrementDepuisFormulaire(this.m_deps.module, this.m_etat.valeurs, this.m_etat.idEdite);
    this.modifier({ occupe: true, erreurs: {} });
    try {
      const enregistre = await sauvegarderEnregistrement(
        this.m_deps.magasin,
        this.m_deps.module.table,
        donnees,
        this.m_deps.utilisateur,
        this.m_deps.modeFormation,
      );
      if (!edition) effacerBrouillon(this.m_deps.preferences, this.cleBrouillon);
      this.marquerModifie(false);
      this.allerVers('liste', {
        idEdite: null,
        versionBase: null,
        dialogueQuitterOuvert: false,
        ficheAffichee: enregistre,
        message: { texte: edition ? MESSAGE_MODIFICATION : MESSAGE_CREATION, erreur: false },
      });
      await this.charger();
      this.m_deps.surDonneesChangees();
      return true;
    } catch (raison) {
      this.modifier({
        dialogueQuitterOuvert: false,
        message: { texte: `${MESSAGE_ECHEC_ENREGISTREMENT} ${texte(raison)}`.trim(), erreur: true },
      });
      return false;
    } finally {
      this.modifier({ occupe: false });
    }
  }

  /** "Retour", "Annuler", "Fermer": a modified form asks first. */
  quitterVue(): void {
    if (this.m_etat.vue === 'formulaire' && this.m_etat.modifie) {
      this.modifier({ dialogueQuitterOuvert: true });
      return;
    }
    this.revenirALaListe();
  }

  fermerDialogueQuitter(): void {
    this.modifier({ dialogueQuitterOuvert: false });
  }

  /** Leaves without saving; a new record's draft stays for the next "+". */
  abandonner(): void {
    this.revenirALaListe();
  }

  async enregistrerEtQuitter(): Promise<void> {
    await this.enregistrer();
  }

  private revenirALaListe(): void {
    this.marquerModifie(false);
    this.allerVers('liste', { idEdite: null, versionBase: null, erreurs: {}, dialogueQuitterOuvert: false });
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

  demanderSuppressionFiche(): void {
    const fiche = this.m_etat.ficheAffichee;
    if (fiche) this.demanderSuppression([String(fiche.id)], libelleCetteFiche(this.m_deps.module));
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
      const fiche = this.m_etat.ficheAffichee;
      if (this.m_etat.vue === 'fiche' && fiche && demande.ids.includes(String(fiche.id))) {
        this.allerVers('liste', { ficheAffichee: null });
      }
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
      dialogueFormulaireOuvert: this.m_etat.dialogueQuitterOuvert,
      outilsOuverts: this.m_etat.outilsOuverts,
      demandeSuppression: this.m_etat.demandeSuppression !== null,
      apercuOuvert: false,
      vue: this.m_etat.vue,
    });
    switch (etape) {
      case 'fermerDialogueFormulaire':
        this.fermerDialogueQuitter();
        return true;
      case 'quitterVue':
        this.quitterVue();
        return true;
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
