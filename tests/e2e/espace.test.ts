// The module workspace and the document settings in Chromium: key figures and counts of the
// samples, deleting a selection (tombstones and one journal entry), the phone's compact table
// with its totals row, and the organisation's identity saved with its journal entry.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { surveiller } from '../support/chromium.ts';
import type { ModeNavigateur } from '../support/garolan.ts';
import { lireTable, ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';

describe('browser mode: module workspace and document settings', { timeout: 120_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let serveur: ModeNavigateur;

  before(async () => {
    session = await ouvrirSessionNavigateur();
    ({ page, serveur } = session);
    await new PageAccueil(page, serveur.url).ouvrir();
    await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
  });

  after(async () => {
    await session?.fermer();
  });

  it('shows the key figures and counts of the samples', async () => {
    const coquille = new PageCoquille(page);
    await coquille.entreeMenu(MODULE1).click();
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '3 éléments (exemples)');
    const total = page.locator('.talvik-chiffre').filter({ hasText: 'Total total facture' }).locator('.talvik-chiffre__valeur');
    assert.equal(await total.textContent(), '94\u00a0500 FCFA');
    assert.equal(await page.locator('table.talvik-table--liste tbody tr').count(), 3);
    assert.equal(await page.locator('tbody .talvik-exemple').first().textContent(), 'EXEMPLE');
  });

  it('searches, filters and sorts instantly', async () => {
    const recherche = page.getByRole('searchbox', { name: `Rechercher dans ${MODULE1}` });
    await recherche.fill('boxer');
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '1 élément (exemples)');
    await recherche.fill('');
    await page.getByRole('combobox', { name: 'Filtrer par statut' }).selectOption('Attente pièces');
    await page.getByText('Aucun résultat ne correspond à votre recherche ou à vos filtres.').waitFor();
    await page.getByRole('button', { name: 'Effacer les filtres' }).click();
    assert.equal(await page.locator('table.talvik-table--liste tbody tr').count(), 3);
    // Sorted by entry date, newest first, out of the box: one click turns it ascending.
    await page.getByRole('button', { name: 'Date entrée [Z-A]', exact: true }).click();
    await page.getByRole('button', { name: 'Date entrée [A-Z]', exact: true }).waitFor();
    const dates = await page.locator('tbody tr td:nth-child(3)').allTextContents();
    assert.deepEqual(dates, ['28/11/2026', '29/11/2026', '29/11/2026']);
  });

  it('aligns a column from the alignment bar and remembers it', async () => {
    await page.getByRole('button', { name: 'Alignement', exact: true }).click();
    const barre = page.getByRole('toolbar', { name: 'Alignement du tableau' });
    assert.match((await barre.textContent()) ?? '', /Ligne 1 · N° fiche \/ facture/);
    await barre.getByRole('group', { name: 'Portée' }).getByRole('button', { name: 'Colonne' }).click();
    await barre.getByRole('group', { name: 'Horizontal' }).getByRole('button', { name: 'Droite' }).click();
    await page.getByRole('button', { name: 'Alignement (1)', exact: true }).waitFor();
    const alignements = await page.locator('tbody tr td:nth-child(2)').evaluateAll((tds) =>
      tds.map((td) => (td as HTMLElement).style.textAlign),
    );
    assert.deepEqual(alignements, ['right', 'right', 'right']);
    await page.getByRole('button', { name: 'Alignement (1)', exact: true }).click();
    assert.equal(await barre.count(), 0);
  });

  it('deletes three selected records with one journal entry and three tombstones', async () => {
    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    await page.getByRole('button', { name: 'Supprimer (3)' }).click();
    const dialogue = page.getByRole('dialog');
    assert.match((await dialogue.textContent()) ?? '', /Voulez-vous supprimer définitivement 3 élément\(s\) sélectionné\(s\) \?/);
    await dialogue.getByRole('button', { name: 'Confirmer la suppression' }).click();
    await page.getByText('3 élément(s) supprimé(s) définitivement.').waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '0 élément');

    const journal = await lireTable(page, 'journal');
    const suppressions = journal.filter((e) => e.action === 'SUPPRESSION_GROUPEE');
    assert.deepEqual(
      suppressions.map((e) => [e.cible, e.details]),
      [['ordres_reparation', 'nb=3']],
    );
    const meta = await lireTable(page, 'meta');
    const tombstones = meta.find((m) => m.cle === 'tombstones_sync')?.valeur as { id: string }[];
    assert.deepEqual(tombstones.map((t) => t.id).sort(), ['ex-module1-1', 'ex-module1-2', 'ex-module1-3']);
  });

  it('shows the compact table with its totals row on a phone', async () => {
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByRole('button', { name: 'Plus', exact: true }).click();
    await page.getByRole('button', { name: 'Caisse garage, achats pièces, apprentis et bénéfice' }).click();
    await page.locator('table.talvik-table--compacte').waitFor();
    const entetes = await page.locator('table.talvik-table--compacte thead th').allTextContents();
    assert.deepEqual(entetes.slice(1, 4).map((t) => t.replace(/ [▲▼]$/, '')), ['Réf.', 'Date', 'Entrée caisse']);
    const totaux = await page.locator('tr.talvik-ligne-totaux td').allTextContents();
    assert.equal(totaux[1], 'Total (3)');
    assert.equal(totaux[3], '77\u00a0500 FCFA');
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/espace-telephone-390x844.png`, fullPage: true });
    await page.setViewportSize({ width: 800, height: 1000 });
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/espace-tablette-800x1000.png`, fullPage: true });
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/espace-large-1366x900.png`, fullPage: true });
  });

  it('saves the identity with its journal entry and shows it on the dashboard', async () => {
    const surveillance = surveiller(page);
    await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
    await page.locator('input[name="nomOrganisme"]').fill('Garage Moderne');
    await page.locator('select[name="paysCode"]').selectOption('CD');
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await page.getByText('Identité et préférences documentaires enregistrées.').waitFor();
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/parametres-large-1366x900.png`, fullPage: true });
    const journal = await lireTable(page, 'journal');
    assert.ok(journal.some((e) => e.action === 'MAJ_PARAMETRES' && e.cible === 'structure' && e.details === 'Garage Moderne'));
    await new PageCoquille(page).entreeMenu('Accueil').click();
    await page.getByRole('heading', { level: 1, name: 'Tableau de bord — Garage Moderne' }).waitFor();
    assert.match((await page.locator('.talvik-tableau__session').textContent()) ?? '', /République démocratique du Congo · CDF/);
    await page.reload();
    await page.getByRole('heading', { level: 1, name: 'Tableau de bord — Garage Moderne' }).waitFor();
    assert.deepEqual(surveillance.erreursConsole, []);
  });
});
