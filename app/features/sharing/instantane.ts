// The snapshot the main device publishes to its Wi-Fi server, and what of it to send again. Each
// part's JSON text is kept with the store generation it was read at (see domain/store/ecritures):
// a publication re-reads and re-serialises only what was written since, and sends only the parts
// whose text changed, the module tables one by one under `tables_modifiees`. Practice records are
// never part of it.
import { IDENTIFIANT_PAQUET, NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/identite';
import { generationTable } from '../../domain/store/ecritures';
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

interface Lu {
  /** What the text was made from: store generations and the memory objects used. */
  jeton: readonly unknown[];
  texte: string;
}

export interface Publication {
  /** The text of `snapshotJson`. */
  texte: string;
  complete: boolean;
  /** Tables sent by this publication. */
  tables: readonly string[];
  /** To call once the host took it: later publications send only what changed after it. */
  valider(): void;
}

const ENTETE = `"app_nom":${JSON.stringify(NOM_APPLICATION)},"app_version":${JSON.stringify(VERSION_APPLICATION)},"identifiant_paquet":${JSON.stringify(IDENTIFIANT_PAQUET)}`;

const memesJetons = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((v, i) => v === b[i]);

async function valeurCleValeur(magasin: Magasin, table: string, cle: string): Promise<unknown> {
  const ligne = (await magasin.base.get(table, cle)) as { valeur?: unknown } | undefined;
  return ligne?.valeur;
}

/** A module table as collaborators see it: the store's order, practice records left out. */
export async function lireTablePartagee(magasin: Magasin, table: string): Promise<unknown[]> {
  const lignes = (await magasin.base.getAll(table)) as Array<Record<string, unknown>>;
  return lignes.filter((e) => e.est_formation !== true);
}

export class PublicationInstantane {
  private readonly m_lus = new Map<string, Lu>();
  /** Text of each part as the host last took it. */
  private readonly m_publies = new Map<string, string>();
  /** Tables the host changed on its own (collaborators' changes): sent again whatever the store says. */
  private readonly m_forcees = new Set<string>();
  private m_complete = true;

  /** The next publication carries everything (a start, or a host whose copy is unknown). */
  oublier(): void {
    this.m_publies.clear();
    this.m_complete = true;
  }

  /** Tables named by taken mutations; an unknown name makes the next publication whole, dropping it. */
  forcerTables(tables: Iterable<string>): void {
    for (const table of tables) {
      if (TABLES_METIER.includes(table)) this.m_forcees.add(table);
      else this.m_complete = true;
    }
  }

  private async lire(cle: string, jeton: readonly unknown[], lire: () => Promise<unknown>): Promise<string> {
    const connu = this.m_lus.get(cle);
    if (connu && memesJetons(connu.jeton, jeton)) return connu.texte;
    const texte = JSON.stringify(await lire()) ?? 'null';
    this.m_lus.set(cle, { jeton, texte });
    return texte;
  }

  /** Reads in the order module tables, accounts, invitations, tombstones, settings. */
  async construire(magasin: Magasin, memoire: MemoireInstantane, complete = false): Promise<Publication> {
    const toutes = complete || this.m_complete;
    const forcees = new Set(this.m_forcees);
    const textes = new Map<string, string>();
    for (const table of TABLES_METIER) {
      textes.set(
        `table:${table}`,
        await this.lire(`table:${table}`, [generationTable(magasin, table)], () => lireTablePartagee(magasin, table)),
      );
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
    for (const [cle, texte] of Object.entries(parties)) textes.set(cle, texte);

    const change = (cle: string) => toutes || this.m_publies.get(cle) !== textes.get(cle);
    const morceaux = [ENTETE];
    for (const partie of ['structure', 'comptes', 'invitations'] as const) {
      if (change(partie)) morceaux.push(`"${partie}":${parties[partie]}`);
    }
    const envoyees = TABLES_METIER.filter((t) => toutes || forcees.has(t) || change(`table:${t}`));
    if (envoyees.length > 0 || toutes) {
      const corps = envoyees.map((t) => `${JSON.stringify(t)}:${textes.get(`table:${t}`) ?? '[]'}`).join(',');
      morceaux.push(`"${toutes ? 'tables' : 'tables_modifiees'}":{${corps}}`);
    }
    if (change('tombstones')) morceaux.push(`"tombstones":${parties.tombstones}`);

    return {
      texte: `{${morceaux.join(',')}}`,
      complete: toutes,
      tables: envoyees,
      valider: () => {
        for (const [cle, texte] of textes) this.m_publies.set(cle, texte);
        for (const table of forcees) this.m_forcees.delete(table);
        if (toutes) this.m_complete = false;
      },
    };
  }
}
