// Start sequence of the shell: runs the start steps in order, then says which mode the UI runs in.
// A failed step becomes a message on screen, never an uncaught error.
import { NOM_APPLICATION } from '../catalogue/identite';

export const TEXTE_CHARGEMENT = `Chargement de ${NOM_APPLICATION}...`;

/** `principal`: the desktop window with its host; `navigateur`: the same device in a browser tab. */
export type ModeApplication = 'principal' | 'navigateur';

export type EtatCoquille =
  | { etape: 'chargement' }
  | { etape: 'prete'; mode: ModeApplication }
  | { etape: 'echec'; message: string };

export const ETAT_CHARGEMENT: EtatCoquille = { etape: 'chargement' };

export interface EtapeDemarrage {
  /** Said in the failure message, so a person can tell support what did not start. */
  nom: string;
  executer(): Promise<void>;
}

export interface DependancesDemarrage {
  hotePresent(): boolean;
  etapes: readonly EtapeDemarrage[];
}

export async function demarrerCoquille(deps: DependancesDemarrage): Promise<EtatCoquille> {
  for (const etape of deps.etapes) {
    try {
      await etape.executer();
    } catch (raison) {
      const detail = raison instanceof Error ? raison.message : String(raison);
      return { etape: 'echec', message: `${NOM_APPLICATION} n'a pas pu démarrer (${etape.nom}) : ${detail}` };
    }
  }
  return { etape: 'prete', mode: deps.hotePresent() ? 'principal' : 'navigateur' };
}
