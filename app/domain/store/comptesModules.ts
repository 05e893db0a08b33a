// Records per module for the dashboard: practice records never count. The dashboard's figures are
// made from the same read: a whole table is the slow part (about a second for 10,000 records on a
// small machine), so it is read once for both.
import { CATALOGUE } from '../catalogue/modules';
import type { EnregistrementMetier } from '../catalogue/types';
import { lireTous } from './enregistrements';
import type { Magasin } from './magasin';

export type ComptesModules = Readonly<Record<string, number>>;
/** Table name → its records, practice ones left out. */
export type TablesModules = Readonly<Record<string, readonly EnregistrementMetier[]>>;

export async function lireModules(magasin: Magasin): Promise<{ comptes: ComptesModules; tables: TablesModules }> {
  const lus = await Promise.all(
    CATALOGUE.map(async (module) => [module, (await lireTous(magasin, module.table)).filter((e) => e.est_formation !== true)] as const),
  );
  return {
    comptes: Object.fromEntries(lus.map(([module, records]) => [module.id, records.length])),
    tables: Object.fromEntries(lus.map(([module, records]) => [module.table, records])),
  };
}

export async function compterModules(magasin: Magasin): Promise<ComptesModules> {
  return (await lireModules(magasin)).comptes;
}

export function totalComptes(comptes: ComptesModules): number {
  return CATALOGUE.reduce((total, module) => total + (comptes[module.id] ?? 0), 0);
}
