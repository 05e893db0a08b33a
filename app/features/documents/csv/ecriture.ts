// The CSV file the system writes for a module's list: one heading line of field labels, one line
// per record with its stored values, UTF-8 with a byte order mark, ";" between cells, CR LF between
// lines. A spreadsheet set to French opens it straight away: ";" because "," is the decimal comma
// there, and the byte order mark so the accents are not read as Latin-1.
import { dateLocaleJJMMAAAA } from '../../../domain/catalogue/regles';
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';

export const TYPE_MEDIA_CSV = 'text/csv;charset=utf-8';
export const SEPARATEUR_CSV = ';';
export const FIN_DE_LIGNE_CSV = '\r\n';
export const MARQUE_ORDRE_OCTETS = '\uFEFF';

const A_PROTEGER = /[;"\r\n]/;

/**
 * Plain decimal notation with a point and no grouping, so the figure reads back as the same number.
 * String() is exactly that except above 1e21 and below 1e-6, where it writes an exponent.
 */
function nombreDecimal(nombre: number): string {
  if (!Number.isFinite(nombre)) return '';
  const texte = String(nombre);
  return texte.includes('e') ? nombre.toLocaleString('en-US', { useGrouping: false, maximumFractionDigits: 20 }) : texte;
}

function texteDeValeur(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  if (typeof valeur === 'number') return nombreDecimal(valeur);
  if (typeof valeur === 'boolean' || typeof valeur === 'bigint') return String(valeur);
  // Missing, or a shape no catalogue field stores: an empty cell rather than "[object Object]".
  return '';
}

/** One cell: the value as stored, quoted only when it holds ";", a double quote or a line break. */
export function celluleCsv(valeur: unknown): string {
  const texte = texteDeValeur(valeur);
  return A_PROTEGER.test(texte) ? `"${texte.replaceAll('"', '""')}"` : texte;
}

/**
 * The whole file as text, byte order mark first. Every catalogue field is a column, computed ones
 * and notes included, in catalogue order; the envelope (id, versions, instants, flags) is left out
 * because an import makes new records anyway. Records keep the order they are given in.
 */
export function texteCsv(module: DefinitionModule, enregistrements: readonly Readonly<EnregistrementMetier>[]): string {
  const lignes = [module.champs.map((champ) => celluleCsv(champ.libelle)).join(SEPARATEUR_CSV)];
  for (const enregistrement of enregistrements) {
    lignes.push(module.champs.map((champ) => celluleCsv(enregistrement[champ.cle])).join(SEPARATEUR_CSV));
  }
  return MARQUE_ORDRE_OCTETS + lignes.join(FIN_DE_LIGNE_CSV);
}

/** "<module id>-JJ-MM-AAAA.csv" with the garage's local date, not UTC's. */
export function nomFichierCsv(moduleId: string, maintenant: Date): string {
  return `${moduleId}-${dateLocaleJJMMAAAA(maintenant).replaceAll('/', '-')}.csv`;
}
