// A CSV text turned into the records an import saves: headings matched to the module's fields,
// cells read by field type, then computed fields and automatic values as a new record gets them.
// Pure: the clock comes in, nothing is saved here.
import { evaluerFormule, valeurAuto, valeurNumerique } from '../../../domain/catalogue/regles';
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { cellulesCsv, lignesCsv, separateurCsv } from './lecture';
import { MESSAGE_IMPORT_SANS_COLONNE, MESSAGE_IMPORT_SANS_DONNEES } from './textes';

export type LectureCsv =
  | { readonly ok: true; readonly enregistrements: EnregistrementMetier[] }
  | { readonly ok: false; readonly message: string };

/** Column of the file that fills a field. */
export interface ColonneReconnue {
  readonly champ: DefinitionChamp;
  readonly index: number;
}

/**
 * A heading names a field by its key or its label, in any letter case, and nothing looser: a near
 * miss is ignored rather than guessed. When two columns name the same field the later one wins.
 */
export function colonnesReconnues(module: DefinitionModule, entetes: readonly string[]): ColonneReconnue[] {
  const parNom = new Map<string, DefinitionChamp>();
  for (const champ of module.champs) {
    parNom.set(champ.cle.toLowerCase(), champ);
    parNom.set(champ.libelle.toLowerCase(), champ);
  }
  const parChamp = new Map<DefinitionChamp, number>();
  entetes.forEach((entete, index) => {
    const champ = parNom.get(entete.toLowerCase());
    if (champ) parChamp.set(champ, index);
  });
  return [...parChamp].map(([champ, index]) => ({ champ, index }));
}

/**
 * Number fields take the figure whatever the spaces ("42 000" with no-break or narrow no-break
 * spaces) or decimal comma; anything else, an empty cell included, reads as 0 as it does in every
 * total. Other fields take the text as it is: no check, the list shows what came in.
 */
function valeurDeCellule(champ: DefinitionChamp, cellule: string): string | number {
  return champ.type === 'entier' || champ.type === 'montant' ? valeurNumerique(cellule) : cellule;
}

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || valeur === '';

/**
 * Computed fields in catalogue order, each seeing those before it, whatever the file said of them;
 * a field left empty with an automatic rule gets its value as a new record would (number, today).
 */
function completer(module: DefinitionModule, enregistrement: EnregistrementMetier, horloge: () => Date): void {
  let maintenant: Date | undefined;
  for (const champ of module.champs) {
    if (champ.calcule) enregistrement[champ.cle] = evaluerFormule(champ.calcule, enregistrement);
    else if (champ.auto && estVide(enregistrement[champ.cle])) {
      maintenant ??= horloge();
      enregistrement[champ.cle] = valeurAuto(champ.auto, maintenant);
    }
  }
}

/**
 * The records a CSV text holds for this module, or why there are none. The clock is read once per
 * record that needs an automatic value, as the form reads it once per new record.
 */
export function enregistrementsDepuisCsv(module: DefinitionModule, texte: string, horloge: () => Date): LectureCsv {
  const lignes = lignesCsv(texte);
  const [entete, ...donnees] = lignes;
  if (entete === undefined || donnees.length === 0) return { ok: false, message: MESSAGE_IMPORT_SANS_DONNEES };
  const separateur = separateurCsv(entete);
  const colonnes = colonnesReconnues(module, cellulesCsv(entete, separateur));
  if (colonnes.length === 0) return { ok: false, message: MESSAGE_IMPORT_SANS_COLONNE };
  const enregistrements = donnees.map((ligne) => {
    const cellules = cellulesCsv(ligne, separateur);
    const enregistrement: EnregistrementMetier = { est_exemple: false };
    for (const { champ, index } of colonnes) {
      const cellule = cellules[index];
      if (cellule !== undefined) enregistrement[champ.cle] = valeurDeCellule(champ, cellule);
    }
    completer(module, enregistrement, horloge);
    return enregistrement;
  });
  return { ok: true, enregistrements };
}
