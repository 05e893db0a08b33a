// Synchronisation packages against the local store: exporting every record and deletion this device
// knows, importing another device's package (its deletions first, then added and newer records in
// bulk, conflicts handed back), and settling a conflict on the main device.
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { texteErreur } from '../../domain/actions/contexte';
import { placerEnregistrements } from '../../domain/store/acces';
import { lireTous } from '../../domain/store/enregistrements';
import { ajouterEntreeJournalDans } from '../../domain/store/journal';
import { dansTransaction, instant, type Magasin } from '../../domain/store/magasin';
import { TABLE_JOURNAL, TABLE_META, TABLES_METIER, estTableMetier, exigerTableMetier } from '../../domain/store/schema';
import {
  CLE_TOMBSTONES,
  ajouterTombstones,
  ecrireTombstonesDans,
  lireListeTombstones,
  lireTombstonesDans,
  type Tombstone,
} from '../../domain/store/tombstones';
import { base64Utf8, type LivreurFichier } from '../documents/csv/exportation';
import {
  messageResolution,
  versionDe,
  versionResolue,
  type ChoixConflit,
  type Conflit,
  type ResultatResolution,
} from './conflits';
import {
  TYPE_MEDIA_PAQUET,
  classerEnregistrements,
  construirePaquet,
  lirePaquet,
  nomFichierPaquet,
  textePaquet,
} from './paquet';

export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';
export const CIBLE_SYNC = 'sync_locale';

export const messageExportPaquet = (suppressions: number, messageLivraison: string): string =>
  `Paquet de synchronisation exporté (incluant ${suppressions} suppression(s)). ${messageLivraison}`;

export interface BilanImport {
  ajoutes: number;
  misAJour: number;
  supprimes: number;
  conflits: number;
}

export const messageImportPaquet = (b: BilanImport): string =>
  `Synchronisation : ${b.ajoutes} ajouté(s), ${b.misAJour} mis à jour, ${b.supprimes} supprimé(s), ${b.conflits} conflit(s) à arbitrer.`;

export interface ResultatExportPaquet {
  ok: boolean;
  message: string;
}

export interface ResultatImportPaquet {
  ok: boolean;
  message: string;
  /** The conflicts found, for the end of the waiting queue. */
  conflits: Conflit[];
}

/** Every module table and the tombstone list, read in one transaction so they agree. */
async function lireTablesEtTombstones(
  magasin: Magasin,
): Promise<{ tables: Map<string, EnregistrementMetier[]>; tombstones: Tombstone[] }> {
  const tx = magasin.base.transaction([...TABLES_METIER, TABLE_META], 'readonly');
  const [lignes, meta] = await Promise.all([
    Promise.all(TABLES_METIER.map((t) => tx.objectStore(t).getAll() as Promise<EnregistrementMetier[]>)),
    tx.objectStore(TABLE_META).get(CLE_TOMBSTONES),
  ]);
  await tx.done;
  return {
    tables: new Map(TABLES_METIER.map((t, i) => [t, lignes[i] ?? []])),
    tombstones: lireListeTombstones(meta),
  };
}

/** Builds the package and hands it to the file delivery, as JSON and without opening it. */
export async function exporterPaquet(
  magasin: Magasin,
  appareil: string,
  livrer: LivreurFichier,
): Promise<ResultatExportPaquet> {
  const maintenant = magasin.horloge();
  const { tables, tombstones } = await lireTablesEtTombstones(magasin);
  const paquet = construirePaquet(tables, tombstones, appareil, maintenant.toISOString());
  const livraison = await livrer(
    nomFichierPaquet(maintenant.getTime()),
    TYPE_MEDIA_PAQUET,
    base64Utf8(textePaquet(paquet)),
    false,
  );
  if (!livraison.ok) return { ok: false, message: livraison.message };
  return { ok: true, message: messageExportPaquet(paquet.tombstones.length, livraison.message) };
}

/**
 * Applies another device's deletions: each one removes the local record of a module table whatever
 * its version, then all of them join the local list (one per record, newest 2,000). One journal
 * entry when at least one record went. Answers how many local records were deleted.
 */
export async function appliquerTombstonesRecus(
  magasin: Magasin,
  recus: readonly Tombstone[],
  utilisateur: string,
): Promise<number> {
  if (recus.length === 0) return 0;
  const idsParTable = new Map<string, Set<string>>();
  for (const t of recus) {
    if (!estTableMetier(t.table) || t.id === '') continue;
    const ids = idsParTable.get(t.table) ?? new Set<string>();
    ids.add(t.id);
    idsParTable.set(t.table, ids);
  }
  return dansTransaction(magasin, [...TABLES_METIER, TABLE_META, TABLE_JOURNAL], async (tx) => {
    const parTable = await Promise.all(
      [...idsParTable].map(async ([table, ids]) => {
        const store = tx.objectStore(table);
        const cles = await Promise.all([...ids].map((id) => store.getKey(id)));
        const presents = [...ids].filter((_, i) => cles[i] !== undefined);
        await Promise.all(presents.map((id) => store.delete(id)));
        return presents.length;
      }),
    );
    const supprimes = parTable.reduce((a, b) => a + b, 0);
    await ecrireTombstonesDans(tx, ajouterTombstones(await lireTombstonesDans(tx), recus));
    if (supprimes > 0) {
      await ajouterEntreeJournalDans(tx, magasin, utilisateur, 'SYNC_TOMBSTONES', CIBLE_SYNC, `nb=${supprimes}`);
    }
    return supprimes;
  });
}

/**
 * Applies a package's text. Deletions go first; then, table by table in catalogue order, the
 * records this device lacks and those newer there are stored exactly as received (no envelope
 * stamping, no journal entry, tombstones untouched), in one write per table. A failure part-way
 * keeps what earlier steps wrote; a file that is not a package is refused before any write.
 */
export async function importerPaquet(
  magasin: Magasin,
  texte: string,
  utilisateur: string,
): Promise<ResultatImportPaquet> {
  const paquet = lirePaquet(texte);
  if (paquet === null) return { ok: false, message: MESSAGE_PAQUET_INVALIDE, conflits: [] };
  try {
    const bilan: BilanImport = { ajoutes: 0, misAJour: 0, supprimes: 0, conflits: 0 };
    bilan.supprimes = await appliquerTombstonesRecus(magasin, paquet.tombstones, utilisateur);
    const conflits: Conflit[] = [];
    for (const { table, enregistrements } of paquet.tables) {
      const classement = classerEnregistrements(await lireTous(magasin, table), enregistrements, table);
      const ecrits = [...classement.aAjouter, ...classement.aRemplacer];
      if (ecrits.length > 0) await placerEnregistrements(magasin, table, ecrits);
      bilan.ajoutes += classement.aAjouter.length;
      bilan.misAJour += classement.aRemplacer.length;
      conflits.push(...classement.conflits);
    }
    bilan.conflits = conflits.length;
    return { ok: true, message: messageImportPaquet(bilan), conflits };
  } catch {
    return { ok: false, message: MESSAGE_PAQUET_INVALIDE, conflits: [] };
  }
}

export const messageEchecResolution = (raison: unknown): string =>
  `Le conflit n'a pas pu être résolu : ${texteErreur(raison)}`;

/**
 * Settles a conflict on the main device: the chosen side, whole, is stored above both versions with
 * a new write identifier and time, and the choice is journalled in the same transaction. The version
 * also goes above the stored one, should the record have moved since the conflict was found (a
 * Wi-Fi change in between): a settled record never goes back in version.
 */
export async function resoudreConflitSurAppareil(
  magasin: Magasin,
  conflit: Conflit,
  choix: ChoixConflit,
  utilisateur: string,
): Promise<ResultatResolution> {
  try {
    exigerTableMetier(conflit.table);
    const maintenant = instant(magasin);
    const op = magasin.uuid();
    await dansTransaction(magasin, [conflit.table, TABLE_JOURNAL], async (tx) => {
      const store = tx.objectStore(conflit.table);
      const stocke = (await store.get(conflit.id)) as EnregistrementMetier | undefined;
      const v = Math.max(versionResolue(conflit), stocke ? versionDe(stocke) + 1 : 0);
      const choisi = choix === 'local' ? conflit.local : conflit.distant;
      await store.put({ ...choisi, id: conflit.id, version_enregistrement: v, op_uuid: op, modifie_le: maintenant });
      await ajouterEntreeJournalDans(
        tx,
        magasin,
        utilisateur,
        choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT',
        `${conflit.table}:${conflit.id}`,
        `version=${v}`,
      );
    });
    return { ok: true, message: messageResolution(conflit, choix) };
  } catch (raison) {
    return { ok: false, message: messageEchecResolution(raison) };
  }
}
