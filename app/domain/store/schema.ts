// Shape of the local store: its name, version, and every table with its primary key and indexes.
// Module tables follow the catalogue, so a new module brings its table without code here.
import { CATALOGUE } from '../catalogue/modules';
import { IDENTITE } from '../identite';

export interface DefinitionTable {
  nom: string;
  cle: string;
  index: readonly string[];
}

/** "talvik_" + the package identifier with every non-alphanumeric character replaced by "_". */
export const NOM_BASE = `talvik_${IDENTITE.identifiantPaquet.replace(/[^A-Za-z0-9]/g, '_')}`;
export const VERSION_BASE = 1;

export const TABLE_COMPTES = 'comptes';
export const TABLE_PARAMETRES = 'parametres';
export const TABLE_JOURNAL = 'journal';
export const TABLE_META = 'meta';
export const TABLE_FORMATION = 'formation';

export const TABLES_SYSTEME: readonly DefinitionTable[] = [
  { nom: TABLE_COMPTES, cle: 'id', index: ['identifiant', 'role', 'actif'] },
  { nom: TABLE_PARAMETRES, cle: 'cle', index: [] },
  { nom: TABLE_JOURNAL, cle: 'id', index: ['horodatage', 'action', 'cible'] },
  { nom: TABLE_META, cle: 'cle', index: [] },
  { nom: TABLE_FORMATION, cle: 'id', index: ['apprenant_id', 'module_id', 'etat'] },
];

const INDEX_ENVELOPPE = ['cree_le', 'est_exemple', 'est_formation'] as const;

/** Envelope indexes, then the module's first four list columns, duplicates removed. */
export const TABLES_MODULES: readonly DefinitionTable[] = CATALOGUE.map((module) => ({
  nom: module.table,
  cle: 'id',
  index: [...new Set([...INDEX_ENVELOPPE, ...module.colonnes.slice(0, 4)])],
}));

export const TOUTES_LES_TABLES: readonly DefinitionTable[] = [...TABLES_SYSTEME, ...TABLES_MODULES];

export const TABLES_METIER: readonly string[] = TABLES_MODULES.map((t) => t.nom);

export function estTableMetier(table: string): boolean {
  return TABLES_METIER.includes(table);
}

/** Business record operations refuse other tables: a typo must not write into the journal. */
export function exigerTableMetier(table: string): void {
  if (!estTableMetier(table)) throw new Error(`Table inconnue : ${table}`);
}
