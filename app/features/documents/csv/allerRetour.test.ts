// Export then import, for every module of the catalogue: what comes back is what was stored, field
// by field, numbers as numbers and texts as texts.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../../domain/catalogue/modules';
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { exemplesStockes } from '../../../domain/catalogue/testEnregistrements';
import { texteCsv } from './ecriture';
import { importerCsv } from './importation';

const valeursDesChamps = (module: DefinitionModule, e: Readonly<EnregistrementMetier>) =>
  Object.fromEntries(module.champs.map((champ) => [champ.cle, e[champ.cle]]));

describe('export then import', () => {
  it.each(CATALOGUE.map((module) => [module.id, module] as const))(
    '%s: every field of every sample comes back equal',
    async (_id, module) => {
      const stockes = exemplesStockes(module.id);
      const importes: EnregistrementMetier[] = [];
      const resultat = await importerCsv(module, texteCsv(module, stockes), (e) => Promise.resolve(importes.push(e) > 0));
      expect(resultat.importees).toBe(stockes.length);
      expect(importes.map((e) => valeursDesChamps(module, e))).toStrictEqual(stockes.map((e) => valeursDesChamps(module, e)));
      expect(stockes.every((e) => module.champs.every((champ) => e[champ.cle] !== undefined))).toBe(true);
    },
  );
});
