// Test fixtures: a module's catalogue samples as the store keeps them (computed fields, envelope).
import { recalculerChamps } from './regles';
import { trouverModule } from './recherche';
import type { EnregistrementMetier } from './types';

/** Sample n is saved at minute n of 29/11/2026 08:00 UTC, so the last one is the newest. */
export function exemplesStockes(moduleId: string): EnregistrementMetier[] {
  const module = trouverModule(moduleId);
  return module.exemples.map((exemple, i) => {
    const instant = `2026-11-29T08:0${i + 1}:00.000Z`;
    return {
      ...recalculerChamps(module, { ...exemple }),
      id: `ex-${moduleId}-${i + 1}`,
      op_uuid: `op-ex-${moduleId}-${i + 1}`,
      version_enregistrement: 1,
      cree_le: instant,
      modifie_le: instant,
      est_exemple: true,
      est_formation: false,
    };
  });
}

/** A record of the user's own, built from a sample so every field is filled. */
export function enregistrementReel(moduleId: string, id: string, champs: EnregistrementMetier): EnregistrementMetier {
  const [modele] = exemplesStockes(moduleId);
  return { ...modele, ...champs, id, op_uuid: `op-${id}`, est_exemple: false };
}
