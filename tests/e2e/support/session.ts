// One browser-mode server and one Chromium page kept for a whole test file, so the page's
// IndexedDB carries the data from one step to the next; and a direct look into that store.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { lancerChromium } from '../../support/chromium.ts';
import { demarrerModeNavigateur, type ModeNavigateur } from '../../support/garolan.ts';

export interface SessionNavigateur {
  serveur: ModeNavigateur;
  navigateur: Browser;
  contexte: BrowserContext;
  /** The current tab; a test may replace it to stand for a window opened again. */
  page: Page;
  fermer(): Promise<void>;
}

export async function ouvrirSessionNavigateur(): Promise<SessionNavigateur> {
  const serveur = await demarrerModeNavigateur();
  const navigateur = await lancerChromium();
  const contexte = await navigateur.newContext({ viewport: { width: 1366, height: 900 }, locale: 'fr-FR' });
  const page = await contexte.newPage();
  return {
    serveur,
    navigateur,
    contexte,
    page,
    async fermer() {
      await contexte.close().catch(() => {});
      await navigateur.close();
      await serveur.arreter();
    },
  };
}

/** Reads a table of the application's store directly, as an auditor would. */
export function lireTable(page: Page, table: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(async (nom) => {
    const base = await new Promise<IDBDatabase>((resolve, reject) => {
      const requete = indexedDB.open('talvik_com_talvik_garolan_auto');
      requete.onsuccess = () => resolve(requete.result);
      requete.onerror = () => reject(requete.error);
    });
    const lignes = await new Promise<Record<string, unknown>[]>((resolve) => {
      const r = base.transaction(nom).objectStore(nom).getAll();
      r.onsuccess = () => resolve(r.result as Record<string, unknown>[]);
    });
    base.close();
    return lignes;
  }, table);
}
