// Training results in the store (table `formation`, one row per learner and module) and the count
// of practice records per module, whoever made them.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { Magasin } from '../../domain/store/magasin';
import { TABLE_FORMATION } from '../../domain/store/schema';
import type { ResultatFormation } from './evaluation';

const estResultat = (v: unknown): v is ResultatFormation =>
  typeof v === 'object' && v !== null && typeof (v as ResultatFormation).module_id === 'string' && typeof (v as ResultatFormation).note === 'number';

export async function lireResultats(magasin: Magasin, apprenant: string): Promise<ResultatFormation[]> {
  const lignes: unknown[] = await magasin.base.getAllFromIndex(TABLE_FORMATION, 'apprenant_id', apprenant);
  return lignes.filter(estResultat);
}

export async function ecrireResultat(magasin: Magasin, resultat: ResultatFormation): Promise<void> {
  await magasin.base.put(TABLE_FORMATION, resultat);
}

/** Practice records per module id, counted with a cursor so no table is read whole. */
export async function compterFichesFormation(magasin: Magasin): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  for (const module of CATALOGUE) {
    let n = 0;
    let curseur = await magasin.base.transaction(module.table).store.openCursor();
    while (curseur) {
      if ((curseur.value as { est_formation?: unknown }).est_formation === true) n += 1;
      curseur = await curseur.continue();
    }
    comptes[module.id] = n;
  }
  return comptes;
}
