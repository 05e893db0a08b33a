// The shape of a module workspace shared by its controller and the helpers it delegates to (the
// form and the list tools): state, dependencies, and the few internal moves they all need.
import type { DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import type { CibleAlignement, MiseEnPageTableau, Portee } from '../../domain/documents/miseEnPage';
import type { Orientation } from '../../domain/documents/orientation';
import type { Droits } from '../../domain/droits';
import type { VueEspace } from '../../domain/navigation';
import type { Magasin } from '../../domain/store/magasin';
import type { MagasinCles } from '../../platform/magasinCles';
import type { ActionsDocuments } from '../documents/controleurDocuments';
import type { LivreurFichier } from '../documents/csv/exportation';
import type { MemoireListe } from './liste/memoire';
import type { Tri } from './liste/tri';

export interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

export interface MessageEspace {
  texte: string;
  erreur: boolean;
}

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
  message: MessageEspace | null;
  demandeSuppression: DemandeSuppression | null;
  outilsOuverts: boolean;
  /** Record whose action sheet is open. */
  feuilleActions: string | null;
  occupe: boolean;
  /** Orientation of list documents, and whether it was changed in this workspace. */
  orientationListe: Orientation;
  orientationListeChangee: boolean;
  /** Orientation of record sheets (record view). */
  orientationFiche: Orientation;
  /** The alignment bar is open: the wide table shows in every layout and clicks pick targets. */
  modeAlignement: boolean;
  miseEnPage: MiseEnPageTableau;
  cible: CibleAlignement | null;
  portee: Portee;
}

/** A change sent to the main device on a collaborator's device, and its answer. */
export interface DemandeMutationPartagee {
  type: 'upsert' | 'delete';
  table: string;
  record?: EnregistrementMetier;
  id?: string;
  base_version?: number;
}

export interface ResultatMutationPartagee {
  ok: boolean;
  message: string;
  record?: EnregistrementMetier;
  horsLigne?: boolean;
  conflit?: boolean;
}

/**
 * On a collaborator's device the workspace lists the main device's shared data and sends every
 * change through the mutation callback instead of the local store (practice records excepted).
 */
export interface SourcePartagee {
  /** Changes with every new shared view. */
  version: number;
  lire(table: string): readonly EnregistrementMetier[];
  muter(demande: DemandeMutationPartagee): Promise<ResultatMutationPartagee>;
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
  /** Previews, PDFs, printing and WhatsApp shares; absent, those buttons do nothing. */
  documents?: ActionsDocuments;
  /** Hands a CSV file to the person (the host saves it, else the browser downloads it). */
  livrer?: LivreurFichier;
  /** A collaborator's device: the shared data and the mutation callback. */
  partage?: SourcePartagee | null;
}

/** Real records on a collaborator's device go through the main device; practice ones stay local. */
export const sourcePartagee = (deps: DependancesEspace): SourcePartagee | null =>
  deps.modeFormation ? null : (deps.partage ?? null);

/** What the workspace's helpers may reach of it. */
export interface NoyauEspace {
  readonly deps: DependancesEspace;
  etat(): EtatEspace;
  modifier(changement: Partial<EtatEspace>): void;
  /** Keeps search, filter, sort and scroll for the next visit of this module. */
  memoriser(scrollY?: number): void;
  allerVers(vue: VueEspace, changement?: Partial<EtatEspace>): void;
  marquerModifie(modifie: boolean): void;
  charger(): Promise<void>;
}

export function texteErreur(raison: unknown): string {
  return raison instanceof Error ? raison.message : String(raison);
}
