// Consistency of the catalogue: every key it names exists, every sample fits its fields, formulas
// only read what is there when they run, and the samples compute to the garage's known figures.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from './modules';
import { recalculerChamps } from './regles';
import type { DefinitionModule, FormuleCalcul } from './types';

const TYPES_NUMERIQUES = new Set(['entier', 'montant', 'calcule']);

function clesLues(formule: FormuleCalcul): string[] {
  switch (formule.op) {
    case 'champ':
      return [formule.cle];
    case 'produit':
      return formule.facteurs.flatMap(clesLues);
    case 'difference':
      return [...clesLues(formule.de), ...clesLues(formule.moins)];
    case 'auMoinsZero':
      return clesLues(formule.de);
  }
}

const cles = (module: DefinitionModule) => module.champs.map((c) => c.cle);

describe('catalogue', () => {
  it('lists module1 to module5 in order, each with its own table', () => {
    expect(CATALOGUE.map((m) => m.id)).toEqual(['module1', 'module2', 'module3', 'module4', 'module5']);
    expect(new Set(CATALOGUE.map((m) => m.table)).size).toBe(CATALOGUE.length);
  });

  it('has the expected number of key figures, computed fields and samples per module', () => {
    expect(CATALOGUE.map((m) => m.indicateurs.length)).toEqual([4, 3, 3, 2, 3]);
    expect(CATALOGUE.map((m) => m.champs.filter((c) => c.type === 'calcule').length)).toEqual([2, 1, 1, 0, 0]);
    expect(CATALOGUE.map((m) => m.exemples.length)).toEqual([3, 3, 3, 3, 3]);
  });

  it('names icons that exist in the icon set', () => {
    const icones = Object.keys(import.meta.glob('../../../assets/icones/*.svg'));
    for (const module of CATALOGUE) expect(icones, module.id).toContain(`../../../assets/icones/${module.icone}.svg`);
  });
});

describe.each(CATALOGUE.map((m) => [m.id, m] as const))('%s', (_id, module) => {
  const champ = (cle: string) => module.champs.find((c) => c.cle === cle);

  it('has unique field keys and one status field, named statut, that filters and KPIs read', () => {
    expect(new Set(cles(module)).size).toBe(module.champs.length);
    expect(module.champs.filter((c) => c.type === 'statut').map((c) => c.cle)).toEqual(['statut']);
  });

  it('gives options to choice fields only, and formulas to computed fields only', () => {
    for (const c of module.champs) {
      const aChoix = c.type === 'select' || c.type === 'statut';
      expect(aChoix ? (c.options?.length ?? 0) > 0 : c.options === undefined, `${c.cle} options`).toBe(true);
      expect(c.type === 'calcule', `${c.cle} formula`).toBe(c.calcule !== undefined);
      if (c.type === 'calcule') expect(c.obligatoire, `${c.cle} cannot be typed in`).toBeUndefined();
    }
  });

  it('names its own fields in columns, default sort and key figures', () => {
    for (const cle of [...module.colonnes, module.triDefaut.colonne]) expect(cles(module)).toContain(cle);
    expect(module.colonnes.length).toBeGreaterThan(0);
    for (const { libelle, formule } of module.indicateurs) {
      if (formule.genre === 'somme') expect(TYPES_NUMERIQUES.has(champ(formule.champ)?.type ?? ''), libelle).toBe(true);
      if (formule.genre === 'compteStatut') expect(champ('statut')?.options, libelle).toContain(formule.statut);
    }
  });

  it('lets a formula read only plain fields or computed fields placed before it', () => {
    module.champs.forEach((c, position) => {
      if (!c.calcule) return;
      for (const lu of clesLues(c.calcule)) {
        const index = cles(module).indexOf(lu);
        const source = module.champs[index];
        expect(source, `${c.cle} reads ${lu}`).toBeDefined();
        expect(TYPES_NUMERIQUES.has(source?.type ?? ''), `${c.cle} reads ${lu}`).toBe(true);
        if (source?.type === 'calcule') expect(index, `${c.cle} reads ${lu}`).toBeLessThan(position);
      }
    });
  });

  it('declares samples with every required field, known keys only, and options from the lists', () => {
    module.exemples.forEach((exemple, i) => {
      for (const [cle, valeur] of Object.entries(exemple)) {
        const c = champ(cle);
        expect(c, `sample ${i}: ${cle}`).toBeDefined();
        expect(c?.type, `sample ${i}: ${cle} is computed by the store`).not.toBe('calcule');
        if (c?.options) expect(c.options, `sample ${i}: ${cle}`).toContain(valeur);
        if (c && TYPES_NUMERIQUES.has(c.type)) expect(typeof valeur, `sample ${i}: ${cle}`).toBe('number');
        if (c?.type === 'date') expect(valeur, `sample ${i}: ${cle}`).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
      }
      for (const c of module.champs) {
        if (c.obligatoire) expect(exemple, `sample ${i}`).toHaveProperty(c.cle);
      }
    });
  });

  it('has exactly one signable A4 document', () => {
    expect(module.documents).toHaveLength(1);
    expect(module.documents[0]).toMatchObject({ format: 'A4', signable: true });
  });
});

describe('sample records, once computed', () => {
  it.each([
    ['module1', 'montant_total', [42000, 38000, 14500]],
    ['module1', 'reste_a_payer', [17000, 0, 0]],
    ['module2', 'marge_unitaire', [14000, 13000, 5500]],
    ['module3', 'valeur_stock', [174000, 22000, 56000]],
  ])('%s %s', (id, cle, attendus) => {
    const module = CATALOGUE.find((m) => m.id === id);
    if (!module) throw new Error(id);
    expect(module.exemples.map((e) => recalculerChamps(module, e)[cle])).toEqual(attendus);
  });
});
