// A garage on a fake store and the backup controller over it, for the backup's tests: four records
// in every module, an owner account, tombstones, invitations and stored settings.
import { vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { droitsDuRole } from '../../domain/droits';
import { ecrireMeta, ecrireParametre, placerEnregistrements } from '../../domain/store/acces';
import type { Magasin } from '../../domain/store/magasin';
import { TOUTES_LES_TABLES } from '../../domain/store/schema';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { structureDepuis, type Structure } from '../../domain/structure/structure';
import {
  ControleurSauvegarde,
  ETAT_SAUVEGARDE_INITIAL,
  sourceDepuisFichier, type EtatSauvegarde, type LivrerOctets } from './controleurSauvegarde';

export const ITERATIONS = 1000;
export const PHRASE = 'garage-2026';
export const [T1, T2, T3] = CATALOGUE.map((m) => m.table) as [string, string, string];
export const INSTANT = new Date('2026-12-01T10:00:00.000Z');

export const fiches = (prefixe: string, n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: `${prefixe}-${i + 1}`,
    op_uuid: `op-${prefixe}-${i + 1}`,
    version_enregistrement: 1,
    cree_le: '2026-11-01T08:00:00.000Z',
    modifie_le: '2026-11-01T08:00:00.000Z',
    est_exemple: i === 0,
    est_formation: i === 1,
    nom_client: `Client ${prefixe} ${i + 1} é`,
  }));

/** Every table of the store, system tables included. */
export async function photo(magasin: Magasin) {
  const tables = await Promise.all(TOUTES_LES_TABLES.map(async (t) => [t.nom, await magasin.base.getAll(t.nom)] as const));
  return Object.fromEntries(tables);
}

export async function garage() {
  const magasin = await magasinDeTest();
  await magasin.base.put('comptes', { id: 'c1', identifiant: 'Patron', role: 'proprietaire', actif: true, pin_hash: 'h1' });
  await ecrireMeta(magasin, 'tombstones_sync', [{ table: T1, id: `${T1}-1`, deleted_at: 'x', deleted_by: 'y' }]);
  await ecrireMeta(magasin, 'invitations_equipe', [{ code: '123456' }]);
  await ecrireParametre(magasin, 'structure', { nomOrganisme: 'Garage du Port' });
  for (const module of CATALOGUE) await placerEnregistrements(magasin, module.table, fiches(module.table, 4));
  return magasin;
}

export function monter(magasin: Magasin, droits = droitsDuRole('proprietaire'), iterations = ITERATIONS) {
  let etat: EtatCommun & EtatSauvegarde & { structure: Structure } = {
    utilisateur: 'Patron',
    droits,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    structure: structureDepuis(undefined),
    ...ETAT_SAUVEGARDE_INITIAL,
  };
  const ctx: ContexteControleur<EtatSauvegarde & { structure: Structure }> = {
    etat: () => etat,
    modifier: (c) => {
      etat = { ...etat, ...c };
    },
    magasin: () => magasin,
  };
  const livres: { nom: string; octets: Uint8Array }[] = [];
  const livrer = vi.fn<LivrerOctets>(async (nom, _type, morceaux) => {
    livres.push({ nom, octets: new Uint8Array(await new Blob([...morceaux]).arrayBuffer()) });
    return { ok: true, chemin: `/docs/${nom}`, message: `Fichier enregistré dans : /docs/${nom}` };
  });
  const rafraichirComptes = vi.fn(async () => undefined);
  const c = new ControleurSauvegarde(ctx, {
    rafraichirComptes,
    livrer,
    chiffrement: { iterations },
    horloge: () => INSTANT,
  });
  return { c, etat: () => etat, livres, livrer, rafraichirComptes };
}

export const source = (octets: Uint8Array | string, taille?: number) =>
  sourceDepuisFichier(new Blob([typeof octets === 'string' ? octets : new Uint8Array(octets)]), taille);

export async function restaurer(m: ReturnType<typeof monter>, octets: Uint8Array | string, phrase = PHRASE) {
  m.c.ouvrirRestauration(source(octets, 1000));
  m.c.saisirPhrase(phrase);
  await m.c.soumettre();
}

