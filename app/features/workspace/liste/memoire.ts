// List context memory: search, filter, sort and scroll per module, for the life of the window, so
// leaving a module and coming back finds the list as it was left.
import type { SensTri } from '../../../domain/catalogue/types';

export interface ContexteListe {
  recherche: string;
  filtreStatut: string;
  triColonne: string;
  triSens: SensTri;
  scrollY: number;
}

export interface MemoireListe {
  lire(moduleId: string): ContexteListe | undefined;
  ecrire(moduleId: string, contexte: ContexteListe): void;
}

export function creerMemoireListe(): MemoireListe {
  const contextes = new Map<string, ContexteListe>();
  return {
    // Copies both ways: a caller changing its object afterwards must not rewrite the memory.
    lire: (moduleId) => {
      const contexte = contextes.get(moduleId);
      return contexte ? { ...contexte } : undefined;
    },
    ecrire: (moduleId, contexte) => {
      contextes.set(moduleId, { ...contexte });
    },
  };
}
