// The records engine in Chromium: samples into IndexedDB, counts on the dashboard, the journal
// screen and its chain verification, and data that survives a reload.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { surveiller } from '../support/chromium.ts';
import type { ModeNavigateur } from '../support/garolan.ts';
import { ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const TAILLES = [
  ['telephone', 390, 844],
  ['tablette', 800, 1000],
  ['large', 1366, 900],
] as const;

describe('browser mode: local store and journal', { timeout: 120_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let serveur: ModeNavigateur;

  before(async () => {
    session = await ouvrirSessionNavigateur();
    ({ page, serveur } = session);
  });

  after(async () => {
    await session?.fermer();
  });

  it('generates the 15 samples and counts them per module', async () => {
    const surveillance = surveiller(page);
    await new PageAccueil(page, serveur.url).ouvrir();
    const coquille = new PageCoquille(page);
    assert.deepEqual(await coquille.comptesModules(), {
      module1: '0', module2: '0', module3: '0', module4: '0', module5: '0',
    });

    await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
    await coquille.bouton('Générer des exemples').click();
    await coquille.notice().filter({ hasText: '15 exemples créés.' }).waitFor();
    await coquille.bouton('Générer des exemples').click();
    await coquille.notice().filter({ hasText: '0 exemples créés.' }).waitFor();

    await coquille.entreeMenu('Accueil').click();
    await page.getByRole('heading', { level: 1, name: 'Tableau de bord — Mon Entreprise' }).waitFor();
    assert.deepEqual(await coquille.comptesModules(), {
      module1: '3', module2: '3', module3: '3', module4: '3', module5: '3',
    });
    assert.equal(await coquille.total().textContent(), '15');
    assert.deepEqual(surveillance.erreursConsole, []);
  });

  it('lists the journal newest first and verifies the chain', async () => {
    const coquille = new PageCoquille(page);
    await coquille.entreeMenu('Audit').click();
    await page.getByRole('heading', { level: 1, name: "Journal d'audit chaîné (SHA-256)" }).waitFor();
    const entetes = await page.locator('table.talvik-table th').allTextContents();
    assert.deepEqual(entetes, ['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte']);
    const lignes = await coquille.lignesJournal().evaluateAll((trs) =>
      trs.map((tr) => Array.from(tr.querySelectorAll('td'), (td) => td.textContent ?? '')),
    );
    assert.deepEqual(lignes.map((l) => l.slice(1, 4)), [
      ['Patron', 'GENERATION_EXEMPLES', 'tous_modules'],
      ['Patron', 'GENERATION_EXEMPLES', 'tous_modules'],
      ['Patron', 'INITIALISATION', 'appareil_maitre'],
    ]);
    for (const [horodatage, , , , empreinte] of lignes) {
      assert.match(horodatage ?? '', /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
      assert.match(empreinte ?? '', /^[0-9a-f]{12}$/);
    }

    await coquille.bouton("Vérifier l'intégrité SHA-256").click();
    await coquille.infoVerification().filter({ hasText: 'Chaîne SHA-256 intacte (3 entrées).' }).waitFor();
  });

  it('finds tampering made directly in the browser store', async () => {
    const coquille = new PageCoquille(page);
    await page.evaluate(async () => {
      const base = await new Promise<IDBDatabase>((resolve, reject) => {
        const requete = indexedDB.open('talvik_com_talvik_garolan_auto');
        requete.onsuccess = () => resolve(requete.result);
        requete.onerror = () => reject(requete.error);
      });
      const index = base.transaction('journal', 'readwrite').objectStore('journal').index('horodatage');
      await new Promise<void>((resolve) => {
        index.openCursor().onsuccess = (e) => {
          const curseur = (e.target as IDBRequest<IDBCursorWithValue>).result;
          curseur.update({ ...curseur.value, utilisateur: 'intrus' });
          resolve();
        };
      });
      base.close();
    });
    await coquille.bouton("Vérifier l'intégrité SHA-256").click();
    await coquille.infoVerification().filter({ hasText: "Anomalie détectée à l'index 0." }).waitFor();
  });

  it('keeps the records across a reload and looks right at every size', async () => {
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    const coquille = new PageCoquille(page);
    await page.reload();
    await page.getByRole('heading', { level: 1, name: 'Tableau de bord — Mon Entreprise' }).waitFor();
    assert.equal(await coquille.total().textContent(), '15');
    for (const [nom, largeur, hauteur] of TAILLES) {
      await page.setViewportSize({ width: largeur, height: hauteur });
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/tableau-${nom}-${largeur}x${hauteur}.png` });
      assert.equal(
        await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth),
        false,
        `no horizontal scroll at ${largeur}px`,
      );
    }
    await coquille.entreeMenu('Audit').click();
    await coquille.lignesJournal().first().waitFor();
    for (const [nom, largeur, hauteur] of TAILLES) {
      await page.setViewportSize({ width: largeur, height: hauteur });
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/journal-${nom}-${largeur}x${hauteur}.png` });
    }
  });
});
