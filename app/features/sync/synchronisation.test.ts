// Packages against a real IndexedDB engine (fake-indexeddb): export, import with its deletions,
// additions, replacements and conflicts, and a conflict settled on the main device.
import { describe, expect, test } from 'vitest';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { placerEnregistrements } from '../../domain/store/acces';
import { lireTombstones, lireTous, lireUn, supprimerEnregistrements } from '../../domain/store/enregistrements';
import { listerJournalRecent, verifierChaineJournal } from '../../domain/store/journal';
import type { Magasin } from '../../domain/store/magasin';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { MAX_TOMBSTONES, type Tombstone } from '../../domain/store/tombstones';
import type { ResultatLivraison } from '../../platform/fileDelivery';
import type { Conflit } from './conflits';
import type { PaquetSync } from './paquet';
import {
  MESSAGE_PAQUET_INVALIDE,
  appliquerTombstonesRecus,
  exporterPaquet,
  importerPaquet,
  resoudreConflitSurAppareil,
} from './synchronisation';

const T = 'ordres_reparation';

const fiche = (id: string, champs: EnregistrementMetier = {}): EnregistrementMetier => ({
  id,
  op_uuid: `op-${id}`,
  version_enregistrement: 2,
  cree_le: '2026-11-29T08:00:00.000Z',
  modifie_le: '2026-11-29T08:00:00.000Z',
  est_exemple: false,
  est_formation: false,
  nom_client: 'Awa',
  quantite: 1,
  ...champs,
});

interface Livre {
  nom: string;
  type: string;
  texte: string;
  ouvrirApres: boolean;
}

/** A delivery that keeps the file it was given, decoded. */
function livreur(resultat: Partial<ResultatLivraison> = {}) {
  const livres: Livre[] = [];
  const livrer = async (nom: string, type: string, base64: string, ouvrirApres: boolean): Promise<ResultatLivraison> => {
    const octets = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    livres.push({ nom, type, texte: new TextDecoder().decode(octets), ouvrirApres });
    return { ok: true, chemin: nom, message: `Fichier « ${nom} » téléchargé.`, ...resultat };
  };
  return { livres, livrer };
}

async function exporter(magasin: Magasin): Promise<{ paquet: PaquetSync; texte: string; message: string; livre: Livre }> {
  const { livres, livrer } = livreur();
  const resultat = await exporterPaquet(magasin, 'GRL-0A1B2C3D', livrer);
  const livre = livres[0]!;
  return { paquet: JSON.parse(livre.texte) as PaquetSync, texte: livre.texte, message: resultat.message, livre };
}

const paquetDe = (tables: Record<string, EnregistrementMetier[]>, tombstones: Tombstone[] = []) =>
  JSON.stringify({ version_format: 1, appareil_emetteur: 'GRL-X', genere_le: '', tables, tombstones });

const tombstone = (id: string, table = T): Tombstone => ({ table, id, deleted_at: '2026-12-01T00:00:00.000Z', deleted_by: 'bob' });

const actionsJournal = async (magasin: Magasin) =>
  (await listerJournalRecent(magasin)).map((e) => [e.utilisateur, e.action, e.cible, e.details]);

describe('export', () => {
  test('without deletions: empty tombstones, 0 in the message; the file as JSON, not opened', async () => {
    const magasin = await magasinDeTest({ debut: '2026-12-01T10:00:00.000Z' });
    await placerEnregistrements(magasin, T, [fiche('r1'), fiche('essai', { est_formation: true })]);
    const { paquet, texte, message, livre } = await exporter(magasin);
    expect(paquet.tombstones).toEqual([]);
    expect(message).toBe('Paquet de synchronisation exporté (incluant 0 suppression(s)). Fichier « sync-grl-1796119200000.json » téléchargé.');
    expect(livre).toMatchObject({ nom: 'sync-grl-1796119200000.json', type: 'application/json', ouvrirApres: false });
    expect(paquet).toMatchObject({ version_format: 1, appareil_emetteur: 'GRL-0A1B2C3D', genere_le: '2026-12-01T10:00:00.000Z' });
    // Practice records never leave the device.
    expect(paquet.tables[T]).toEqual([fiche('r1')]);
    expect(texte).toContain('\n  "tables": {\n    "ordres_reparation": [\n');
  });

  test('carries every deletion, oldest first, and counts them', async () => {
    const magasin = await magasinDeTest();
    await supprimerEnregistrements(magasin, T, ['a', 'b'], 'kossi');
    await supprimerEnregistrements(magasin, 'caisse_garage', ['c'], 'kossi');
    const { paquet, message } = await exporter(magasin);
    expect(paquet.tombstones.map((t) => [t.table, t.id, t.deleted_by])).toEqual([
      [T, 'a', 'kossi'],
      [T, 'b', 'kossi'],
      ['caisse_garage', 'c', 'kossi'],
    ]);
    expect(message).toMatch(/^Paquet de synchronisation exporté \(incluant 3 suppression\(s\)\)\. /);
  });

  test('a failed save gives only the delivery message', async () => {
    const magasin = await magasinDeTest();
    const { livrer } = livreur({ ok: false, chemin: '', message: "Échec d'enregistrement Windows : disque plein" });
    expect(await exporterPaquet(magasin, 'GRL-1', livrer)).toEqual({ ok: false, message: "Échec d'enregistrement Windows : disque plein" });
  });
});

describe('import', () => {
  test('into an empty device adds everything; the same package again adds, replaces and finds nothing', async () => {
    const source = await magasinDeTest();
    await placerEnregistrements(source, T, [fiche('r1'), fiche('r2')]);
    await placerEnregistrements(source, 'caisse_garage', [fiche('c1')]);
    const { texte } = await exporter(source);

    const cible = await magasinDeTest();
    const premier = await importerPaquet(cible, texte, 'kossi');
    expect(premier).toEqual({
      ok: true,
      message: 'Synchronisation : 3 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
      conflits: [],
    });
    expect(await lireTous(cible, T)).toEqual([fiche('r1'), fiche('r2')]);
    const second = await importerPaquet(cible, texte, 'kossi');
    expect(second.message).toBe('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
    // Stored as received: no envelope stamping, no journal entry, no tombstone.
    expect(await listerJournalRecent(cible)).toEqual([]);
    expect(await lireTombstones(cible)).toEqual([]);
  });

  test.each([
    ['local 3, package 2: the local record stays', 3, 2, 'local'],
    ['local 2, package 3: the package record replaces it, write time and identifier included', 2, 3, 'distant'],
  ] as const)('%s', async (_cas, vLocal, vRecu, gagnant) => {
    const magasin = await magasinDeTest();
    const local = fiche('r1', { version_enregistrement: vLocal, nom_client: 'Ici' });
    const recu = fiche('r1', { version_enregistrement: vRecu, nom_client: 'Là-bas', op_uuid: 'op-la-bas', modifie_le: '2026-12-05T00:00:00.000Z' });
    await placerEnregistrements(magasin, T, [local]);
    const resultat = await importerPaquet(magasin, paquetDe({ [T]: [recu] }), 'kossi');
    expect(resultat.conflits).toEqual([]);
    expect(resultat.message).toContain(`0 ajouté(s), ${gagnant === 'distant' ? 1 : 0} mis à jour`);
    expect(await lireUn(magasin, T, 'r1')).toEqual(gagnant === 'local' ? local : recu);
  });

  test('same version, different field: a conflict handed back, the local record left as it was', async () => {
    const magasin = await magasinDeTest();
    const local = fiche('r1');
    await placerEnregistrements(magasin, T, [local, fiche('r2')]);
    const recus = [fiche('r1', { quantite: 5 }), fiche('r2', { modifie_le: '2026-12-09T00:00:00.000Z' })];
    const resultat = await importerPaquet(magasin, paquetDe({ [T]: recus }), 'kossi');
    expect(resultat.message).toBe('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.');
    expect(resultat.conflits).toEqual([{ table: T, id: 'r1', local, distant: recus[0], source: 'paquet' }]);
    expect(await lireUn(magasin, T, 'r1')).toEqual(local);
  });

  test('a package without tables only applies its deletions; tables that are not arrays are skipped', async () => {
    const magasin = await magasinDeTest();
    await placerEnregistrements(magasin, T, [fiche('r1')]);
    const sansTables = await importerPaquet(magasin, JSON.stringify({ tombstones: [tombstone('r1')] }), 'kossi');
    expect(sansTables.message).toBe('Synchronisation : 0 ajouté(s), 0 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.');
    const tableTexte = await importerPaquet(magasin, paquetDe({ [T]: 'rien' as unknown as EnregistrementMetier[] }), 'kossi');
    expect(tableTexte.ok).toBe(true);
  });

  test.each([
    ['text that is not JSON', 'pas du JSON'],
    ['JSON that is not a package', '"texte"'],
    ['a record without an id', paquetDe({ [T]: [{ nom_client: 'x' }] })],
  ])('%s: refused before anything is written', async (_cas, texte) => {
    const magasin = await magasinDeTest();
    // The deletion comes first in a package: it must not be applied from a file that is refused.
    await placerEnregistrements(magasin, T, [fiche('r1')]);
    const avecSuppression = texte.startsWith('{') ? texte.replace('"tombstones":[]', `"tombstones":[${JSON.stringify(tombstone('r1'))}]`) : texte;
    expect(await importerPaquet(magasin, avecSuppression, 'kossi')).toEqual({ ok: false, message: MESSAGE_PAQUET_INVALIDE, conflits: [] });
    expect(await lireTous(magasin, T)).toEqual([fiche('r1')]);
    expect(await lireTombstones(magasin)).toEqual([]);
  });
});

describe('appliquerTombstonesRecus', () => {
  test('a deletion beats a higher local version, and writes one journal entry', async () => {
    const magasin = await magasinDeTest();
    await placerEnregistrements(magasin, T, [fiche('r1', { version_enregistrement: 9 }), fiche('r2')]);
    expect(await appliquerTombstonesRecus(magasin, [tombstone('r1'), tombstone('r1')], 'kossi')).toBe(1);
    expect((await lireTous(magasin, T)).map((e) => e.id)).toEqual(['r2']);
    expect(await actionsJournal(magasin)).toEqual([['kossi', 'SYNC_TOMBSTONES', 'sync_locale', 'nb=1']]);
    expect(await lireTombstones(magasin)).toEqual([tombstone('r1')]);
  });

  test('a deletion of a record this device lacks deletes nothing, writes no entry, and joins the list', async () => {
    const magasin = await magasinDeTest();
    await placerEnregistrements(magasin, T, [fiche('r2')]);
    const recus = [tombstone('inconnu'), tombstone('x', 'comptes'), tombstone('')];
    expect(await appliquerTombstonesRecus(magasin, recus, 'kossi')).toBe(0);
    expect(await lireTous(magasin, T)).toHaveLength(1);
    expect(await listerJournalRecent(magasin)).toEqual([]);
    expect(await lireTombstones(magasin)).toEqual(recus);
  });

  test('a received deletion replaces the local one in its place; the list keeps its newest 2,000', async () => {
    const magasin = await magasinDeTest();
    await supprimerEnregistrements(magasin, T, ['a', 'b'], 'kossi');
    const recus = [tombstone('a'), ...Array.from({ length: MAX_TOMBSTONES }, (_, i) => tombstone(`n${i}`))];
    await appliquerTombstonesRecus(magasin, recus.slice(0, 1), 'kossi');
    expect((await lireTombstones(magasin)).map((t) => [t.id, t.deleted_by])).toEqual([['a', 'bob'], ['b', 'kossi']]);
    await appliquerTombstonesRecus(magasin, recus, 'kossi');
    const liste = await lireTombstones(magasin);
    expect(liste).toHaveLength(MAX_TOMBSTONES);
    expect(liste[0]!.id).toBe('n0');
    expect(liste.at(-1)!.id).toBe(`n${MAX_TOMBSTONES - 1}`);
  });
});

describe('resoudreConflitSurAppareil', () => {
  const conflit = (local: EnregistrementMetier, distant: EnregistrementMetier): Conflit => ({
    table: T,
    id: local.id!,
    local,
    distant,
    source: 'paquet',
  });

  test.each([
    ['local', 'Ici', 'CONFLIT_RESOLU_LOCAL', 'version locale conservée'],
    ['distant', 'Là-bas', 'CONFLIT_RESOLU_DISTANT', 'version distante appliquée'],
  ] as const)('%s choice: stored at max+1 with a new op_uuid and time, journalled', async (choix, nom, action, texte) => {
    const magasin = await magasinDeTest({ debut: '2026-12-03T09:00:00.000Z', uuid: () => 'nouvelle-op' });
    const local = fiche('0123456789abcdef', { version_enregistrement: 4, nom_client: 'Ici' });
    const distant = fiche('0123456789abcdef', { version_enregistrement: 4, nom_client: 'Là-bas', cree_le: '2026-01-01T00:00:00.000Z' });
    await placerEnregistrements(magasin, T, [local]);
    expect(await resoudreConflitSurAppareil(magasin, conflit(local, distant), choix, 'kossi')).toEqual({
      ok: true,
      message: `Conflit résolu sur 0123456789 (${texte}).`,
    });
    const choisi = choix === 'local' ? local : distant;
    expect(await lireUn(magasin, T, local.id!)).toEqual({
      ...choisi,
      nom_client: nom,
      version_enregistrement: 5,
      op_uuid: 'nouvelle-op',
      modifie_le: '2026-12-03T09:00:00.000Z',
    });
    expect(await actionsJournal(magasin)).toEqual([['kossi', action, `${T}:${local.id}`, 'version=5']]);
    expect((await verifierChaineJournal(magasin)).intact).toBe(true);
  });

  test('versions 4 and 2 give 5; a record that moved meanwhile to 7 gives 8', async () => {
    const magasin = await magasinDeTest();
    const local = fiche('r1', { version_enregistrement: 4 });
    const distant = fiche('r1', { version_enregistrement: 2, quantite: 3 });
    await placerEnregistrements(magasin, T, [local]);
    await resoudreConflitSurAppareil(magasin, conflit(local, distant), 'distant', 'kossi');
    expect((await lireUn(magasin, T, 'r1'))?.version_enregistrement).toBe(5);
    await placerEnregistrements(magasin, T, [fiche('r1', { version_enregistrement: 7 })]);
    await resoudreConflitSurAppareil(magasin, conflit(local, distant), 'local', 'kossi');
    expect((await lireUn(magasin, T, 'r1'))?.version_enregistrement).toBe(8);
  });

  test('a conflict on a table that is not a module table is refused with a message, nothing written', async () => {
    const magasin = await magasinDeTest();
    const c = { ...conflit(fiche('r1'), fiche('r1')), table: 'comptes' };
    const resultat = await resoudreConflitSurAppareil(magasin, c, 'local', 'kossi');
    expect(resultat.ok).toBe(false);
    expect(resultat.message).toMatch(/^Le conflit n'a pas pu être résolu : /);
    expect(await listerJournalRecent(magasin)).toEqual([]);
  });
});
