// The fifteen sample records of the catalogue: generated once each (an existing id is never
// overwritten), erased without tombstones, each operation leaving one journal entry.
import { CATALOGUE } from '../catalogue/modules';
import { recalculerChamps } from '../catalogue/regles';
import type { EnregistrementMetier } from '../catalogue/types';
import { ajouterEntreeJournal } from './journal';
import { noterEcriture } from './ecritures';
import { instant, type Magasin } from './magasin';

export const idExemple = (moduleId: string, n: number) => `ex-${moduleId}-${n}`;

/** Creates the samples that are missing; answers how many were created. */
export async function genererExemples(magasin: Magasin, utilisateur: string): Promise<number> {
  const maintenant = instant(magasin);
  let crees = 0;
  for (const module of CATALOGUE) {
    for (const [index, exemple] of module.exemples.entries()) {
      const id = idExemple(module.id, index + 1);
      // Record by record: a failure stops here and no journal entry is written.
      if ((await magasin.base.getKey(module.table, id)) !== undefined) continue;
      const enregistrement: EnregistrementMetier = {
        ...recalculerChamps(module, { ...exemple }),
        id,
        op_uuid: `op-${id}`,
        version_enregistrement: 1,
        cree_le: maintenant,
        modifie_le: maintenant,
        est_exemple: true,
        est_formation: false,
      };
      try {
        await magasin.base.put(module.table, enregistrement);
      } finally {
        noterEcriture(magasin, [module.table]);
      }
      crees += 1;
    }
  }
  await ajouterEntreeJournal(magasin, utilisateur, 'GENERATION_EXEMPLES', 'tous_modules', `nb=${crees}`);
  return crees;
}

/** Deletes every record flagged as a sample; edited samples (flag false) are the user's own. */
export async function effacerExemples(magasin: Magasin, utilisateur: string): Promise<number> {
  let effaces = 0;
  for (const module of CATALOGUE) {
    const tx = magasin.base.transaction(module.table, 'readwrite');
    let curseur = await tx.store.openCursor();
    while (curseur) {
      if ((curseur.value as EnregistrementMetier).est_exemple === true) {
        await curseur.delete();
        effaces += 1;
      }
      curseur = await curseur.continue();
    }
    await tx.done.finally(() => noterEcriture(magasin, [module.table]));
  }
  await ajouterEntreeJournal(magasin, utilisateur, 'EFFACEMENT_EXEMPLES', 'tous_modules', `nb=${effaces}`);
  return effaces;
}
