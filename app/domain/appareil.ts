// The device short identifier ("GRL-" + 8 hex characters) that labels this main device's sync packages.
// Derived from the machine's own identifier when the host can read it, else from an id kept in the
// preferences, so it stays the same from one run to the next.
import type { MagasinCles } from '../platform/magasinCles';
import { sha256Hex } from '../platform/sha256';
import { IDENTIFIANT_PAQUET } from './identite';

export const CLE_IDENTIFIANT_APPAREIL = 'talvik-device-id';
/** What the host answers when it cannot read the machine identifier. */
export const SOURCE_APPAREIL_INCONNUE = 'POSTE-LOCAL-FALLBACK';
const SUFFIXE_APPLICATION = `|${IDENTIFIANT_PAQUET}`;

export interface DependancesAppareil {
  /** Asks the host for `lire_source_appareil`; absent without a host (browser mode). */
  readonly lireSourceHote?: (() => Promise<unknown>) | undefined;
  readonly preferences: Pick<MagasinCles, 'lire' | 'ecrire'>;
  readonly uuid: () => string;
}

async function sourceHote(lire: DependancesAppareil['lireSourceHote']): Promise<string | null> {
  if (!lire) return null;
  try {
    const reponse = await lire();
    if (typeof reponse !== 'string') return null;
    const source = reponse.trim();
    return source === '' || source === SOURCE_APPAREIL_INCONNUE ? null : source;
  } catch {
    return null;
  }
}

function sourcePreferences(deps: DependancesAppareil): string {
  let gardee: string | null = null;
  try {
    gardee = deps.preferences.lire(CLE_IDENTIFIANT_APPAREIL);
  } catch {
    gardee = null;
  }
  if (gardee) return gardee;

  let creee: string;
  try {
    creee = `APP-${deps.uuid()}`;
  } catch {
    // Without a random source the machine still needs some identifier; a shared one only blurs the
    // labels of sync packages, which is better than no shell at all.
    return SOURCE_APPAREIL_INCONNUE;
  }
  try {
    deps.preferences.ecrire(CLE_IDENTIFIANT_APPAREIL, creee);
  } catch {
    // Unsaved, the id changes at the next run; this run still gets a consistent one.
  }
  return creee;
}

export async function sourceAppareil(deps: DependancesAppareil): Promise<string> {
  return (await sourceHote(deps.lireSourceHote)) ?? sourcePreferences(deps);
}

export function identifiantCompletAppareil(source: string): string {
  return sha256Hex(source + SUFFIXE_APPLICATION);
}

export function identifiantCourtDepuisSource(source: string): string {
  return `GRL-${identifiantCompletAppareil(source).slice(0, 8).toUpperCase()}`;
}

/** Never rejects: every failure on the way falls back to the next source. */
export async function calculerIdentifiantCourtAppareil(deps: DependancesAppareil): Promise<string> {
  return identifiantCourtDepuisSource(await sourceAppareil(deps));
}
