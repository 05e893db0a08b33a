// Instant search and status filter of the module list. Runs on every keystroke over the whole
// table (up to ~100 000 records), so the text of each record is built once and only `includes` runs per key.
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { estAReapprovisionner, FILTRE_REAPPRO } from '../../alertes/reapprovisionnement';

/** Value of the status filter that lets every record through. */
export const TOUS = 'TOUS';

// The combining diacritic blocks rather than \p{M}: several times faster over a whole table, and
// it leaves alone the vowel signs of scripts where a mark is a letter, not an accent.
const DIACRITIQUES = /[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20ff\ufe20-\ufe2f]+/g;

export function normaliserTexte(texte: string): string {
  return texte.normalize('NFD').replace(DIACRITIQUES, '').toLowerCase().trim();
}

function enTexte(valeur: unknown): string {
  // An absent value must not become the searchable word "undefined".
  if (valeur === undefined || valeur === null) return '';
  if (typeof valeur === 'object') return JSON.stringify(valeur);
  return String(valeur);
}

/** Every value of the record, envelope included, so an id or a save date can be searched too. */
export function texteRecherche(e: Readonly<EnregistrementMetier>): string {
  return normaliserTexte(Object.values(e).map(enTexte).join(' '));
}

export interface IndexRecherche {
  texte(e: Readonly<EnregistrementMetier>): string;
}

/**
 * Caches the search text per record object. Records are never changed in place: every save or
 * reload hands out new objects, so an object's text cannot go stale, and a WeakMap lets dropped
 * records go with their text.
 */
export function creerIndexRecherche(): IndexRecherche {
  const cache = new WeakMap<Readonly<EnregistrementMetier>, string>();
  return {
    texte(e) {
      let texte = cache.get(e);
      if (texte === undefined) {
        texte = texteRecherche(e);
        cache.set(e, texte);
      }
      return texte;
    },
  };
}

/** The search texts of a whole load at once, for callers that prefer to build them up front. */
export function indexRecherche(
  records: readonly EnregistrementMetier[],
): Map<EnregistrementMetier, string> {
  return new Map(records.map((e) => [e, texteRecherche(e)]));
}

export function champStatut(module: DefinitionModule): DefinitionChamp | undefined {
  return module.champs.find((c) => c.type === 'statut');
}

/** "Tous" first, then the status options in catalogue order; empty when the module has no status. */
export function optionsFiltreStatut(module: DefinitionModule): { valeur: string; libelle: string }[] {
  const champ = champStatut(module);
  if (!champ) return [];
  return [{ valeur: TOUS, libelle: 'Tous' }, ...(champ.options ?? []).map((o) => ({ valeur: o, libelle: o }))];
}

/** The list's order before any column sort: last saved first, by the envelope's ISO text. */
export function ordreDeBase(records: readonly EnregistrementMetier[]): EnregistrementMetier[] {
  const cle = (e: EnregistrementMetier): string => (typeof e.modifie_le === 'string' ? e.modifie_le : '');
  return [...records].sort((a, b) => {
    const ka = cle(a);
    const kb = cle(b);
    return ka < kb ? 1 : ka > kb ? -1 : 0;
  });
}

export interface CritereListe {
  recherche: string;
  /** `TOUS`, one option of the module's status field, or the parts to buy again (`FILTRE_REAPPRO`). */
  filtreStatut: string;
}

/** Keeps the given order, so a list sorted once only needs filtering on each keystroke. */
export function filtrerEnregistrements<T extends Readonly<EnregistrementMetier>>(
  records: readonly T[],
  critere: CritereListe,
  module: DefinitionModule,
  index?: IndexRecherche,
): T[] {
  const statut = champStatut(module);
  const reappro = critere.filtreStatut === FILTRE_REAPPRO;
  const parStatut = statut !== undefined && critere.filtreStatut !== TOUS && !reappro;
  const aiguille = normaliserTexte(critere.recherche);
  if (!parStatut && !reappro && aiguille === '') return [...records];
  const texteDe = index ? (e: T) => index.texte(e) : texteRecherche;
  return records.filter(
    (e) =>
      (!reappro || estAReapprovisionner(e)) &&
      (!parStatut || enTexte(e[statut.cle]) === critere.filtreStatut) &&
      (aiguille === '' || texteDe(e).includes(aiguille)),
  );
}
