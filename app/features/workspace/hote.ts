// What the module screen needs from the shell that shows it: the store and device preferences, the
// list memory, and the signals that keep the shell's navigation in step with the workspace.
import type { VueEspace } from '../../domain/navigation';
import type { Magasin } from '../../domain/store/magasin';
import type { MagasinCles } from '../../platform/magasinCles';
import type { ActionsDocuments } from '../documents/controleurDocuments';
import type { MemoireListe } from './liste/memoire';
import type { SourcePartagee } from './noyau';

export interface HoteEspace {
  readonly magasin: Magasin | null;
  readonly preferences: MagasinCles;
  /** Search, filter, sort and scroll of each module's list, for the life of the window. */
  readonly memoireListe: MemoireListe;
  /** Previews, PDF exports, printing and WhatsApp shares of the module's records. */
  readonly documents: ActionsDocuments;
  /** A collaborator's device: the main device's shared data and the mutation callback. */
  readonly sourcePartagee?: SourcePartagee | null;
  /** After a save or a deletion: the dashboard figures follow. */
  rafraichirComptes(): Promise<void>;
  signalerVueEspace(vue: VueEspace): void;
  signalerEspaceModifie(modifie: boolean): void;
  entrainerSurFormulaire(moduleId: string): void;
  /** The workspace on screen answers the back request first; the result unregisters it. */
  enregistrerEspace(prendLaDemande: () => boolean): () => void;
}
