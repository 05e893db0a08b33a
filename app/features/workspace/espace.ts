// State of one module's workspace: its records, search, filter, sort, selection, deletion and
// messages, with the form and record view (saisie.ts) and the list tools (outilsListe.ts) working
// on the same state. No DOM: the view subscribes and renders. Sorting runs when the records or the
// sort change, never on a keystroke: filtering keeps the sorted order, so typing only filters.
import type { DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import type { CibleAlignement, MiseEnPageCellule, Portee } from '../../domain/documents/miseEnPage';
import { lireMiseEnPage } from '../../domain/documents/miseEnPage';
import { lireOrientation, type Orientation } from '../../domain/documents/orientation';
import type { VueEspace } from '../../domain/navigation';
import { lireTous, supprimerEnregistrements } from '../../domain/store/enregistrements';
import type { ContexteListe } from './liste/memoire';
import { TOUS, creerIndexRecherche, filtrerEnregistrements, ordreDeBase } from './liste/recherche';
import { etapeRetourEspace } from './liste/retour';
import { basculerSelection, basculerTout } from './liste/selection';
import {
  MESSAGE_SUPPRESSION_INTERDITE,
  libelleCetteFiche,
  libelleSelection,
  messageSuppression,
} from './liste/textes';
import { basculerTri, triInitial, trierEnregistrements } from './liste/tri';
import { sourcePartagee, texteErreur, type DependancesEspace, type EtatEspace, type NoyauEspace } from './noyau';
import * as documents from './documentsEspace';
import * as outils from './outilsListe';
import * as saisie from './saisie';

export type { DemandeSuppression, DependancesEspace, EtatEspace } from './noyau';

export class EspaceTravail {
  private m_etat: EtatEspace;
  private readonly m_abonnes = new Set<(etat: EtatEspace) => void>();
  private m_tries: readonly EnregistrementMetier[] = [];
  private readonly m_index = creerIndexRecherche();
  private readonly m_noyau: NoyauEspace;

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
      orientationFiche: lireOrientation(m_deps.preferences, 'fiche'),
      modeAlignement: false,
      miseEnPage: lireMiseEnPage(m_deps.preferences, m_deps.module.id),
      cible: null,
      portee: 'cellule',
    };
    this.m_noyau = {
      deps: m_deps,
      etat: () => this.m_etat,
      modifier: (changement) => this.modifier(changement),
      memoriser: (scrollY) => this.memoriser(scrollY),
      allerVers: (vue, changement) => this.allerVers(vue, changement),
      marquerModifie: (modifie) => this.marquerModifie(modifie),
      charger: () => this.charger(),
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

  private filtrer(): readonly EnregistrementMetier[] {
    const { recherche, filtreStatut } = this.m_etat;
    return filtrerEnregistrements(this.m_tries, { recherche, filtreStatut }, this.m_deps.module, this.m_index);
  }

  private retrier(): void {
    this.m_tries = trierEnregistrements(ordreDeBase(this.m_etat.enregistrements), this.m_etat.tri, this.m_deps.module);
  }

  // --- list ---

  /** All records of the module's table made in the current mode (practice or real). */
  async charger(): Promise<void> {
    try {
      const partage = sourcePartagee(this.m_deps);
      const tous = partage ? partage.lire(this.m_deps.module.table) : await lireTous(this.m_deps.magasin, this.m_deps.module.table);
      const enregistrements = tous.filter((e) => (e.est_formation === true) === this.m_deps.modeFormation);
      this.m_etat = { ...this.m_etat, enregistrements };
      this.retrier();
      this.modifier({ chargement: false, filtres: this.filtrer() });
      this.prechaufferRecherche(enregistrements);
    } catch (raison) {
      this.modifier({ chargement: false, message: { texte: `Lecture impossible : ${texteErreur(raison)}`, erreur: true } });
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

  private refiltrer(changement: Partial<EtatEspace>): void {
    this.m_etat = { ...this.m_etat, ...changement };
    this.modifier({ filtres: this.filtrer() });
    this.memoriser();
  }

  majRecherche(recherche: string): void {
    this.refiltrer({ recherche });
  }

  majFiltreStatut(filtreStatut: string): void {
    this.refiltrer({ filtreStatut });
  }

  effacerFiltres(): void {
    this.refiltrer({ recherche: '', filtreStatut: TOUS });
  }

  trierPar(colonne: string): void {
    this.m_etat = { ...this.m_etat, tri: basculerTri(this.m_etat.tri, colonne) };
    this.retrier();
    this.refiltrer({});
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

  fermerOutils(): void {
    if (this.m_etat.outilsOuverts) this.modifier({ outilsOuverts: false });
  }

  ouvrirFeuilleActions(id: string | null): void {
    this.modifier({ feuilleActions: id });
  }

  /** The action sheet and the tools drop-down belong to the phone layout: leaving it closes them. */
  majTelephone(telephone: boolean): void {
    if (telephone || (this.m_etat.feuilleActions === null && !this.m_etat.outilsOuverts)) return;
    this.modifier({ feuilleActions: null, outilsOuverts: false });
  }

  effacerMessage(): void {
    this.modifier({ message: null });
  }

  /** Kept when leaving, so coming back finds the same scroll position. */
  retenirDefilement(scrollY: number): void {
    this.memoriser(scrollY);
  }

  // --- tools: orientation and alignment ---

  choisirOrientationListe(orientation: Orientation): void {
    outils.choisirOrientationListe(this.m_noyau, orientation);
  }

  basculerAlignement(): void {
    outils.basculerAlignement(this.m_noyau);
  }

  choisirCible(cible: CibleAlignement, ouvrir = false): void {
    outils.choisirCible(this.m_noyau, cible, ouvrir);
  }

  choisirPortee(portee: Portee): void {
    outils.choisirPortee(this.m_noyau, portee);
  }

  appliquerAlignement(membres: MiseEnPageCellule): void {
    outils.appliquerAlignement(this.m_noyau, membres);
  }

  reinitialiserAlignement(): void {
    outils.reinitialiserAlignement(this.m_noyau);
  }

  // --- documents and CSV ---

  apercuListe = (): void => documents.apercuListe(this.m_noyau);
  ficheVierge = (): Promise<void> => documents.ficheVierge(this.m_noyau);
  exporterSelection = (): Promise<void> => documents.exporterSelection(this.m_noyau);
  exporterCsv = (): Promise<void> => documents.exporterCsvListe(this.m_noyau);
  importerCsv = (octets: ArrayBuffer | Uint8Array): Promise<void> => documents.importerCsv(this.m_noyau, octets);
  choisirOrientationFiche = (o: Orientation): void => documents.choisirOrientationFiche(this.m_noyau, o);
  apercuFiche = (e: EnregistrementMetier): void => documents.apercuFiche(this.m_noyau, e);
  exporterFiche = (e: EnregistrementMetier): Promise<void> => documents.exporterFiche(this.m_noyau, e);
  imprimerFiche = (e: EnregistrementMetier): Promise<void> => documents.imprimerFiche(this.m_noyau, e);
  partagerFiche = (e: EnregistrementMetier): Promise<void> => documents.partagerFiche(this.m_noyau, e);

  // --- form and record view ---

  nouveauFormulaire(scrollY = 0): void {
    saisie.nouveauFormulaire(this.m_noyau, scrollY);
  }

  modifierEnregistrement(e: EnregistrementMetier, scrollY = 0): void {
    saisie.modifierEnregistrement(this.m_noyau, e, scrollY);
  }

  ouvrirFiche(e: EnregistrementMetier, scrollY = 0): void {
    saisie.ouvrirFiche(this.m_noyau, e, scrollY);
  }

  changerChamp(cle: string, valeur: unknown): void {
    saisie.changerChamp(this.m_noyau, cle, valeur);
  }

  entrainerSurFormulaire(): void {
    this.m_deps.surEntrainer?.(this.m_deps.module.id);
  }

  enregistrer(): Promise<boolean> {
    return saisie.enregistrer(this.m_noyau);
  }

  async enregistrerEtQuitter(): Promise<void> {
    await saisie.enregistrer(this.m_noyau);
  }

  quitterVue(): void {
    saisie.quitterVue(this.m_noyau);
  }

  fermerDialogueQuitter(): void {
    this.modifier({ dialogueQuitterOuvert: false });
  }

  /** Leaves without saving; a new record's draft stays for the next "+". */
  abandonner(): void {
    saisie.revenirALaListe(this.m_noyau);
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
      const partage = sourcePartagee(this.m_deps);
      if (partage) {
        // One delete per record; the first refusal stops the rest and is shown as it came.
        for (const id of demande.ids) {
          const resultat = await partage.muter({ type: 'delete', table: this.m_deps.module.table, id });
          if (!resultat.ok) throw new Error(resultat.message);
        }
      } else {
        await supprimerEnregistrements(this.m_deps.magasin, this.m_deps.module.table, demande.ids, this.m_deps.utilisateur);
      }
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
      this.modifier({
        demandeSuppression: null,
        message: { texte: `Suppression impossible : ${texteErreur(raison)}`, erreur: true },
      });
    } finally {
      this.modifier({ occupe: false });
    }
  }

  // --- back request ---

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
}
