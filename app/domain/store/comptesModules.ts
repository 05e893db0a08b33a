// Records per module for the dashboard: practice records never count.
import { CATALOGUE } from '../catalogue/modules';
import { compterHorsFormation } from './enregistrements';
import type { Magasin } from './magasin';

export type ComptesModules = Readonly<Record<string, number>>;

export async function compterModules(magasin: Magasin): Promise<ComptesModules> {
  const comptes = await Promise.all(
    CATALOGUE.map(async (module) => [module.id, await compterHorsFormation(magasin, module.table)] as const),
  );
  return Object.fromEntries(comptes);
}

export function totalComptes(comptes: ComptesModules): number {
  return CATALOGUE.reduce((total, module) => total + (comptes[module.id] ?? 0), 0);
}
