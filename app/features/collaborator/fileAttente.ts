// The offline queue of a collaborator's device (preferences store, oldest first, one entry per
// op_uuid) and the shared view: the snapshot's module tables with the queued changes laid over them.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import type { MagasinCles } from '../../platform/magasinCles';
import type { Mutation } from './client';

export const CLE_FILE = 'talvik-wifi-offline-queue';

export type VuePartagee = Readonly<Record<string, readonly EnregistrementMetier[]>>;

const estObjet = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function estMutation(v: unknown): v is Mutation {
  return (
    estObjet(v) &&
    typeof v.op_uuid === 'string' &&
    v.op_uuid !== '' &&
    (v.type === 'upsert' || v.type === 'delete') &&
    typeof v.table === 'string'
  );
}

/** An unreadable queue reads as empty; an unreadable entry is skipped, the others kept. */
export function lireFile(preferences: MagasinCles): Mutation[] {
  const texte = preferences.lire(CLE_FILE);
  if (texte === null) return [];
  try {
    const valeur: unknown = JSON.parse(texte);
    return Array.isArray(valeur) ? valeur.filter(estMutation) : [];
  } catch {
    return [];
  }
}

export function ecrireFile(preferences: MagasinCles, file: readonly Mutation[]): void {
  if (file.length === 0) preferences.supprimer(CLE_FILE);
  else preferences.ecrire(CLE_FILE, JSON.stringify(file));
}

/** The same operation queued again takes the old entry's place at the end. */
export function ajouterAFile(file: readonly Mutation[], mutation: Mutation): Mutation[] {
  return [...file.filter((m) => m.op_uuid !== mutation.op_uuid), mutation];
}

/** What the conflict dialog drops once a record is settled: every queued change of that record. */
export function sansEntreesDe(file: readonly Mutation[], table: string, id: string): Mutation[] {
  return file.filter((m) => m.table !== table || (m.type === 'upsert' ? String(m.record?.id ?? '') : (m.id ?? '')) !== id);
}

/** An upsert replaces the record with the same id, or goes first in the list; a delete removes it. */
export function appliquerMutation(
  liste: readonly EnregistrementMetier[],
  mutation: Mutation,
): readonly EnregistrementMetier[] {
  if (mutation.type === 'upsert' && mutation.record) {
    const record = mutation.record as EnregistrementMetier;
    const index = liste.findIndex((e) => e.id === record.id);
    if (index < 0) return [record, ...liste];
    const copie = [...liste];
    copie[index] = record;
    return copie;
  }
  if (mutation.type === 'delete' && mutation.id) return liste.filter((e) => e.id !== mutation.id);
  return liste;
}

export function poserSurVue(vue: VuePartagee, mutation: Mutation): VuePartagee {
  if (!(mutation.table in vue)) return vue;
  return { ...vue, [mutation.table]: appliquerMutation(vue[mutation.table] ?? [], mutation) };
}

/** The five module tables of a snapshot (empty when missing), then the queue over them in order. */
export function construireVue(tables: unknown, file: readonly Mutation[]): VuePartagee {
  const source = estObjet(tables) ? tables : {};
  let vue: VuePartagee = {};
  for (const module of CATALOGUE) {
    const liste = source[module.table];
    vue = { ...vue, [module.table]: Array.isArray(liste) ? (liste.filter(estObjet) as EnregistrementMetier[]) : [] };
  }
  for (const mutation of file) vue = poserSurVue(vue, mutation);
  return vue;
}

/** Counts of the dashboard, from the shared view (practice records never come from the server). */
export function compterVue(vue: VuePartagee): Record<string, number> {
  const comptes: Record<string, number> = {};
  for (const module of CATALOGUE) comptes[module.id] = (vue[module.table] ?? []).filter((e) => e.est_formation !== true).length;
  return comptes;
}
