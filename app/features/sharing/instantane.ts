// The snapshot the main device publishes to its Wi-Fi server, and what of it to send again. The
// first publication carries everything. After it, the store's write log (domain/store/ecritures)
// tells which records of each module table were written since the host last took a publication:
// only those are read again and sent (`enregistrements_modifies`), or a whole table
// (`tables_modifiees`) when a write did not name its records; the small parts (settings, accounts,
// invitations, tombstones) are sent when their text changed. Practice records are never part of it.
import { IDENTIFIANT_PAQUET, NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/identite';
import { changementsDepuis, generationTable } from '../../domain/store/ecritures';
import type { Magasin } from '../../domain/store/magasin';
import { TABLE_COMPTES, TABLE_META, TABLE_PARAMETRES, TABLES_METIER } from '../../domain/store/schema';
import { CLE_TOMBSTONES } from '../../domain/store/tombstones';
import { CLE_STRUCTURE } from '../../domain/structure/parametresStructure';
import { structureDepuis, type Structure } from '../../domain/structure/structure';
import { CLE_INVITATIONS, lireListeInvitations, listePourInstantane, type Invitation } from '../team/invitations';

/** What the snapshot takes from memory when the store has nothing. */
export interface MemoireInstantane {
  structure: Structure;
  invitations: readonly Invitation[];
}

type Partie = 'structure' | 'comptes' | 'invitations' | 'tombstones';
type Enregistrement = Record<string, unknown>;

interface Lu {
  /** What the text was made from: store generations and the memory objects used. */
  jeton: readonly unknown[];
  texte: string;
}

export interface Publication {
  /** The text of `snapshotJson`. */
  texte: string;
  complete: boolean;
  /** Tables sent whole by this publication. */
  tables: readonly string[];
  /** Tables sent record by record. */
  enregistrements: readonly string[];
  /** To call once the host took it: later publications send only what changed after it. */
  valider(): void;
}

const ENTETE = `"app_nom":${JSON.stringify(NOM_APPLICATION)},"app_version":${JSON.stringify(VERSION_APPLICATION)},"identifiant_paquet":${JSON.stringify(IDENTIFIANT_PAQUET)}`;

const memesJetons = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((v, i) => v === b[i]);
const partagee = (e: Enregistrement | undefined): e is Enregistrement => e !== undefined && e.est_formation !== true;

async function valeurCleValeur(magasin: Magasin, table: string, cle: string): Promise<unknown> {
  const ligne = (await magasin.base.get(table, cle)) as { valeur?: unknown } | undefined;
  return ligne?.valeur;
}

/** A module table as collaborators see it: the store's order, practice records left out. */
export async function lireTablePartagee(magasin: Magasin, table: string): Promise<unknown[]> {
  const lignes = (await magasin.base.getAll(table)) as Enregistrement[];
  return lignes.filter((e) => e.est_formation !== true);
}

/** The listed records as collaborators see them: present and shared, or gone (deleted, or practice). */
async function lireEnregistrements(magasin: Magasin, table: string, ids: Iterable<string>) {
  const tx = magasin.base.transaction(table, 'readonly');
  const lus = await Promise.all([...ids].map(async (id) => [id, (await tx.store.get(id)) as Enregistrement | undefined] as const));
  await tx.done;
  const maj: Enregistrement[] = [];
  const supprimes: string[] = [];
  for (const [id, e] of lus) {
    if (partagee(e)) maj.push(e);
    else supprimes.push(id);
  }
  return { maj, supprimes };
}

export class PublicationInstantane {
  private readonly m_lus = new Map<string, Lu>();
  /** Text of each small part as the host last took it. */
  private readonly m_publies = new Map<string, string>();
  /** Store generation of each module table as the host last took it. */
  private readonly m_generations = new Map<string, number>();
  /** Records the host changed on its own (collaborators' changes), sent again whatever the store says; null: the whole table. */
  private readonly m_forces = new Map<string, Set<string> | null>();
  private m_complete = true;

  /** The next publication carries everything (a start, or a host whose copy is unknown). */
  oublier(): void {
    this.m_publies.clear();
    this.m_generations.clear();
    this.m_complete = true;
  }

  /** Records named by taken mutations; an unknown table makes the next publication whole, dropping it. */
  forcerEnregistrements(tables: ReadonlyMap<string, ReadonlySet<string>>): void {
    for (const [table, ids] of tables) {
      if (!TABLES_METIER.includes(table)) {
        this.m_complete = true;
        continue;
      }
      const deja = this.m_forces.get(table);
      if (deja === null) continue;
      this.m_forces.set(table, new Set([...(deja ?? []), ...ids]));
    }
  }

  private async lire(cle: string, jeton: readonly unknown[], lire: () => Promise<unknown>): Promise<string> {
    const connu = this.m_lus.get(cle);
    if (connu && memesJetons(connu.jeton, jeton)) return connu.texte;
    const texte = JSON.stringify(await lire()) ?? 'null';
    this.m_lus.set(cle, { jeton, texte });
    return texte;
  }

  private texteTable(magasin: Magasin, table: string, generation: number): Promise<string> {
    return this.lire(`table:${table}`, [generation], () => lireTablePartagee(magasin, table));
  }

  /** Reads in the order module tables, accounts, invitations, tombstones, settings. */
  async construire(magasin: Magasin, memoire: MemoireInstantane, complete = false): Promise<Publication> {
    const toutes = complete || this.m_complete || TABLES_METIER.some((t) => !this.m_generations.has(t));
    const forces = new Map(this.m_forces);
    const generations = new Map<string, number>();
    const entieres: string[] = [];
    const parEnregistrement: string[] = [];
    const textesTables: string[] = [];
    const textesEnregistrements: string[] = [];
    for (const table of TABLES_METIER) {
      const changements = toutes
        ? { generation: generationTable(magasin, table), ids: null }
        : changementsDepuis(magasin, table, this.m_generations.get(table) ?? -1);
      generations.set(table, changements.generation);
      const force = forces.get(table);
      const ids = changements.ids === null || force === null ? null : new Set([...changements.ids, ...(force ?? [])]);
      if (ids === null) {
        entieres.push(table);
        textesTables.push(`${JSON.stringify(table)}:${await this.texteTable(magasin, table, changements.generation)}`);
      } else if (ids.size > 0) {
        parEnregistrement.push(table);
        const { maj, supprimes } = await lireEnregistrements(magasin, table, ids);
        textesEnregistrements.push(`${JSON.stringify(table)}:${JSON.stringify({ maj, supprimes })}`);
      }
    }

    const genMeta = generationTable(magasin, TABLE_META);
    const parties: Record<Partie, string> = {
      comptes: await this.lire('comptes', [generationTable(magasin, TABLE_COMPTES)], () => magasin.base.getAll(TABLE_COMPTES)),
      invitations: await this.lire('invitations', [genMeta, memoire.invitations], async () => {
        const stockee = await valeurCleValeur(magasin, TABLE_META, CLE_INVITATIONS);
        return listePourInstantane(Array.isArray(stockee) ? lireListeInvitations(stockee) : memoire.invitations);
      }),
      tombstones: await this.lire('tombstones', [genMeta], async () => {
        const liste = await valeurCleValeur(magasin, TABLE_META, CLE_TOMBSTONES);
        return Array.isArray(liste) ? liste : [];
      }),
      structure: await this.lire('structure', [generationTable(magasin, TABLE_PARAMETRES), memoire.structure], async () => {
        const stockee = await valeurCleValeur(magasin, TABLE_PARAMETRES, CLE_STRUCTURE);
        return stockee === undefined ? memoire.structure : structureDepuis(stockee);
      }),
    };

    const change = (partie: Partie) => toutes || this.m_publies.get(partie) !== parties[partie];
    const morceaux = [ENTETE];
    for (const partie of ['structure', 'comptes', 'invitations'] as const) {
      if (change(partie)) morceaux.push(`"${partie}":${parties[partie]}`);
    }
    if (toutes) morceaux.push(`"tables":{${textesTables.join(',')}}`);
    else if (textesTables.length > 0) morceaux.push(`"tables_modifiees":{${textesTables.join(',')}}`);
    if (textesEnregistrements.length > 0) morceaux.push(`"enregistrements_modifies":{${textesEnregistrements.join(',')}}`);
    if (change('tombstones')) morceaux.push(`"tombstones":${parties.tombstones}`);

    return {
      texte: `{${morceaux.join(',')}}`,
      complete: toutes,
      tables: entieres,
      enregistrements: parEnregistrement,
      valider: () => {
        for (const [partie, texte] of Object.entries(parties)) this.m_publies.set(partie, texte);
        for (const [table, generation] of generations) this.m_generations.set(table, generation);
        for (const [table, force] of forces) {
          const actuel = this.m_forces.get(table);
          if (actuel === force) this.m_forces.delete(table);
          else if (actuel && force) for (const id of force) actuel.delete(id);
        }
        if (toutes) this.m_complete = false;
      },
    };
  }
}
