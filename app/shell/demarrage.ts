// Start sequence of the shell: opens the local store and reads what the first screen needs, in
// order. A failed step becomes a message on screen, never an uncaught error.
import { NOM_APPLICATION } from '../domain/identite';
import { TABLE_COMPTES } from '../domain/store/schema';
import { lireMeta, lireParametre } from '../domain/store/acces';
import type { Magasin } from '../domain/store/magasin';
import { calculerIdentifiantCourtAppareil, type DependancesAppareil } from '../domain/appareil';
import { lireModules, type ComptesModules, type TablesModules } from '../domain/store/comptesModules';
import { CLE_INVITATIONS } from '../features/team/invitations';

export const TEXTE_CHARGEMENT = `Chargement de ${NOM_APPLICATION}...`;

export interface DependancesDemarrage extends DependancesAppareil {
  ouvrirMagasin(): Promise<Magasin>;
  hotePresent(): boolean;
  /** The Wi-Fi server's status, asked of the host on the main device. */
  etatServeurWifi?: (() => Promise<unknown>) | undefined;
  /** Whether this page was served to a collaborator by the main device's Wi-Fi server. */
  estCollaborateur(): boolean;
}

export interface DonneesDemarrage {
  magasin: Magasin;
  modeCollaborateur: boolean;
  comptes: readonly unknown[];
  structure: unknown;
  invitations: unknown;
  identifiantAppareil: string;
  etatWifi: unknown;
  comptesModules: ComptesModules;
  /** The records the counts were made from, for the dashboard's figures. */
  tablesModules: TablesModules;
}

export type ResultatDemarrage =
  | { ok: true; donnees: DonneesDemarrage }
  | { ok: false; message: string };

interface Etape<T> {
  /** Said in the failure message, so a person can tell support what did not start. */
  nom: string;
  executer(): Promise<T>;
}

async function etape<T>(e: Etape<T>): Promise<T> {
  try {
    return await e.executer();
  } catch (raison) {
    const detail = raison instanceof Error ? raison.message : String(raison);
    throw new Error(`${NOM_APPLICATION} n'a pas pu démarrer (${e.nom}) : ${detail}`);
  }
}

export async function demarrer(deps: DependancesDemarrage): Promise<ResultatDemarrage> {
  try {
    const modeCollaborateur = deps.estCollaborateur();
    const magasin = await etape({ nom: 'base locale', executer: () => deps.ouvrirMagasin() });
    const comptes = await etape({
      nom: 'comptes',
      executer: () => magasin.base.getAll(TABLE_COMPTES),
    });
    const structure = await etape({ nom: 'paramètres', executer: () => lireParametre(magasin, 'structure') });
    const invitations = await etape({ nom: 'invitations', executer: () => lireMeta(magasin, CLE_INVITATIONS) });
    const identifiantAppareil = await calculerIdentifiantCourtAppareil(deps);
    // The status only informs the team screen: a host without the Wi-Fi commands is no failure.
    const etatWifi =
      deps.hotePresent() && deps.etatServeurWifi ? await deps.etatServeurWifi().catch(() => null) : null;
    const { comptes: comptesModules, tables: tablesModules } = await etape({ nom: 'comptage', executer: () => lireModules(magasin) });
    return {
      ok: true,
      donnees: {
        magasin,
        modeCollaborateur,
        comptes,
        structure,
        invitations,
        identifiantAppareil,
        etatWifi,
        comptesModules,
        tablesModules,
      },
    };
  } catch (raison) {
    return { ok: false, message: raison instanceof Error ? raison.message : String(raison) };
  }
}
