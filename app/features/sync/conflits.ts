// Conflicts between two versions of one record, whichever way they arrived (a package import, or a
// Wi-Fi version refusal on a collaborator's device): the waiting queue's rules and what the
// conflict dialog shows of the first one. Plain code, no store.
import { champDe, moduleParTable } from '../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../domain/catalogue/types';

export type SourceConflit = 'paquet' | 'wifi';
export type ChoixConflit = 'local' | 'distant';

export interface Conflit {
  table: string;
  id: string;
  /** The record as this device holds it. */
  local: EnregistrementMetier;
  /** The record as the other side holds it. */
  distant: EnregistrementMetier;
  source: SourceConflit;
}

export interface ResultatResolution {
  ok: boolean;
  message: string;
}

/** Settles one conflict; the main device and a collaborator's device each bring their own. */
export type ResolveurConflit = (conflit: Conflit, choix: ChoixConflit) => Promise<ResultatResolution>;

export const NOM_DIALOGUE_CONFLITS = 'Résolution de conflit de synchronisation';
export const TEXTE_DIALOGUE_CONFLITS =
  "Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.";
export const BOUTON_REPORTER = 'Reporter';
export const BOUTON_PRENDRE_DISTANTE = 'Prendre la version distante';
export const BOUTON_GARDER_LOCALE = 'Garder ma version locale';
export const ENTETE_CHAMP = 'Champ';

/** The envelope: what tells writes apart, not what the person typed. */
export const CHAMPS_NON_COMPARES: ReadonlySet<string> = new Set([
  'id',
  'op_uuid',
  'cree_le',
  'modifie_le',
  'version_enregistrement',
  'est_exemple',
  'est_formation',
]);

export const titreConflits = (restants: number): string =>
  `Conflit de synchronisation (${restants} ${restants > 1 ? 'restants' : 'restant'})`;

export const badgeConflit = (source: SourceConflit): string =>
  source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)';

/** "Module : <name> · Fiche <first 12 characters of the id>"; the table name for an unknown table. */
export function ligneModule(conflit: Conflit): string {
  const nom = moduleParTable(conflit.table)?.nom ?? conflit.table;
  return `Module : ${nom} · Fiche ${conflit.id.slice(0, 12)}`;
}

/** A stored version; a missing or unreadable one counts as 1, the version a record starts at. */
export function versionDe(e: EnregistrementMetier): number {
  const v = e.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

export const enteteLocale = (c: Conflit): string => `Ma version locale (v${versionDe(c.local)})`;
export const enteteDistante = (c: Conflit): string => `Version distante / Maître (v${versionDe(c.distant)})`;

export const VALEUR_ABSENTE = '—';

export function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return VALEUR_ABSENTE;
  if (typeof valeur === 'string') return valeur;
  if (typeof valeur === 'number' || typeof valeur === 'boolean') return String(valeur);
  return JSON.stringify(valeur);
}

export interface LigneConflit {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differe: boolean;
}

/**
 * One row per field, in the order the local record names them and then the remote one, the
 * envelope left out; the label from the catalogue, or the key for a field the module does not know.
 */
export function lignesConflit(conflit: Conflit): LigneConflit[] {
  const module = moduleParTable(conflit.table);
  const cles = new Set([...Object.keys(conflit.local), ...Object.keys(conflit.distant)]);
  const lignes: LigneConflit[] = [];
  for (const cle of cles) {
    if (CHAMPS_NON_COMPARES.has(cle)) continue;
    const local = texteValeur(conflit.local[cle]);
    const distant = texteValeur(conflit.distant[cle]);
    const libelle = (module && champDe(module, cle)?.libelle) ?? cle;
    lignes.push({ cle, libelle, local, distant, differe: local !== distant });
  }
  return lignes;
}

/** The queue without one conflict (the one settled), whatever happened to the queue meanwhile. */
export const sansConflit = (file: readonly Conflit[], conflit: Conflit): Conflit[] => file.filter((c) => c !== conflit);

/** The version a settled record is stored at: above both sides. */
export const versionResolue = (c: Conflit): number => Math.max(versionDe(c.local), versionDe(c.distant)) + 1;

export const messageResolution = (c: Conflit, choix: ChoixConflit): string =>
  `Conflit résolu sur ${c.id.slice(0, 10)} (${choix === 'local' ? 'version locale conservée' : 'version distante appliquée'}).`;
