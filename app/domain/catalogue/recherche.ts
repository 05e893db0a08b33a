// Look-ups in the catalogue by module id, by store table and by field key.
import { CATALOGUE } from './modules';
import type { DefinitionChamp, DefinitionModule } from './types';

/** An unknown id (an old link, a stale preference) lands on the first module rather than nowhere. */
export function trouverModule(id: string): DefinitionModule {
  return CATALOGUE.find((m) => m.id === id) ?? CATALOGUE[0];
}

/** No fallback here: a table name comes from stored or received data, and a wrong guess would file records under the wrong module. */
export function moduleParTable(table: string): DefinitionModule | undefined {
  return CATALOGUE.find((m) => m.table === table);
}

export function champDe(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}
