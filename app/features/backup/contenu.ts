// What a backup holds and what a restore does with it: the compact JSON of the application id, the
// export instant, the document settings and every module table in catalogue order; read back, the
// tables it holds (others are left alone) and the settings it carries. Messages and file name too.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { IDENTIFIANT_PAQUET } from '../../domain/identite';

export const TYPE_MEDIA_SAUVEGARDE = 'application/json';
export const ACCEPTE_SAUVEGARDE = 'application/json,.json';
export const ACTION_RESTAURATION = 'RESTAURATION_SAUVEGARDE';
export const CIBLE_RESTAURATION = 'base_locale';

export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_RESTAURATION_INVALIDE = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const MESSAGE_ECHEC_SAUVEGARDE = 'Échec de la sauvegarde.';

export const nomFichierSauvegarde = (ms: number) => `grl-sauvegarde-${ms}.talvik.json`;
export const messageSauvegardeCreee = (livraison: string) => `Sauvegarde chiffrée AES-256-GCM créée. ${livraison}`;
export const messageRestauration = (tables: number, lignes: number) =>
  `Sauvegarde restaurée : ${tables} module(s), ${lignes} fiche(s).`;
export const detailsJournalRestauration = (tables: number, lignes: number) => `tables=${tables};lignes=${lignes}`;

const encodeur = new TextEncoder();

/** The content's UTF-8 bytes; `tables` gives each module table's records as stored. */
export function octetsContenu(
  exporteLe: string,
  structure: unknown,
  tables: ReadonlyMap<string, readonly unknown[]>,
): Uint8Array<ArrayBuffer> {
  const contenu: Record<string, unknown> = { application: IDENTIFIANT_PAQUET, exporte_le: exporteLe, structure };
  for (const module of CATALOGUE) contenu[module.table] = tables.get(module.table) ?? [];
  return encodeur.encode(JSON.stringify(contenu));
}

export interface TableRestauree {
  table: string;
  enregistrements: readonly EnregistrementMetier[];
}

export interface PlanRestauration {
  tables: TableRestauree[];
  /** The document settings carried by the file, stored as they are. */
  structure: Record<string, unknown> | null;
  lignes: number;
}

const estObjet = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/**
 * The restore to do for a decrypted content. Throws when the bytes are not UTF-8 JSON of an object.
 * Records are not checked one by one: the store refuses what it cannot keep, and the restore's
 * single transaction then leaves every table as it was.
 */
export function planDepuisContenu(clair: Uint8Array): PlanRestauration {
  const valeur: unknown = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair));
  if (!estObjet(valeur)) throw new Error("le contenu n'est pas un objet");
  const tables: TableRestauree[] = [];
  let lignes = 0;
  for (const module of CATALOGUE) {
    const enregistrements = valeur[module.table];
    if (!Array.isArray(enregistrements)) continue;
    tables.push({ table: module.table, enregistrements: enregistrements as EnregistrementMetier[] });
    lignes += enregistrements.length;
  }
  const structure = estObjet(valeur['structure']) ? valeur['structure'] : null;
  return { tables, structure, lignes };
}
