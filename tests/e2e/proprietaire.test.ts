// The owner's dashboard in Chromium with the sample data, a day fixed at 13/12/2026: the parts to buy
// again (link to the filtered stock list, badge, PDF list), the service reminders (one vehicle
// imported with a date, the samples' mileages to check, the WhatsApp reminder), the amounts owed
// (card, "Créances clients" view, statement PDF, reminder) and the charts, at 1366×900 and 390×844,
// in both themes, with the layout check on every view.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Download, Page } from 'playwright-core';
import { surveiller, type Surveillance } from '../support/chromium.ts';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { fautesDisposition } from './support/disposition.ts';
import { ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = process.env['GAROLAN_CAPTURES'] ?? 'test-output/screenshots';
const STOCKS = 'Stocks huiles moteur, filtres, bougies et pièces auto';
const CLIENTS = 'Carnet clients particuliers, taxis, motos et véhicules';
const NBSP = '\u00a0';

/** One client card whose next service is dated a week from the fixed day. */
const CSV_VEHICULE = [
  'code_client;nom_client;categorie_client;telephone;vehicule_immat;prochaine_vidange;statut',
  'CLI-E2E-001;M. Daniel Rappel;Client particulier;+242 06 555 12 34;Peugeot 405 — BZ-7777-CG;Révision le 20/12/2026;Actif régulier',
].join('\r\n');

async function lirePdf(telechargement: Download, dossier: string): Promise<string> {
  const chemin = join(dossier, telechargement.suggestedFilename());
  await telechargement.saveAs(chemin);
  assert.equal((await readFile(chemin)).subarray(0, 5).toString('latin1'), '%PDF-');
  const texte = spawnSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
  assert.equal(texte.status, 0, texte.stderr);
  return texte.stdout;
}

describe('browser mode: the owner dashboard', { timeout: 240_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let coquille: PageCoquille;
  let surveillance: Surveillance;
  let dossier: string;
  const liensOuverts: string[] = [];

  const bouton = (nom: string) => page.getByRole('button', { name: nom, exact: true });
  const carte = (nom: string) => page.locator(`[data-carte="${nom}"]`);
  const texteDe = async (selecteur: string) => ((await page.locator(selecteur).first().textContent()) ?? '').trim();
  const telecharger = async (action: () => Promise<void>): Promise<Download> => {
    const attente = page.waitForEvent('download');
    await action();
    return attente;
  };
  /** The link the page opened last, once the new window has asked for it. */
  const lienOuvert = async (avant: number): Promise<string> => {
    for (let i = 0; i < 100 && liensOuverts.length <= avant; i++) await page.waitForTimeout(50);
    return liensOuverts.at(-1) ?? '';
  };
  const controler = async (nom: string) => {
    await page.waitForTimeout(200);
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/proprietaire-${nom}.png`, fullPage: true });
    assert.deepEqual(await fautesDisposition(page), [], nom);
  };
  const accueil = async () => {
    await coquille.entreeMenu('Accueil').click();
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
    await carte('stocks').waitFor();
  };

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), 'garolan-proprietaire-'));
    session = await ouvrirSessionNavigateur();
    ({ page } = session);
    await session.contexte.clock.setFixedTime(new Date(2026, 11, 13, 10, 0));
    await session.contexte.route(/^https:\/\/wa\.me\//, (route) => {
      liensOuverts.push(route.request().url());
      return route.fulfill({ contentType: 'text/html', body: '<title>WhatsApp</title>' });
    });
    surveillance = surveiller(page);
    coquille = new PageCoquille(page);
    await new PageAccueil(page, session.serveur.url).ouvrir();
    await bouton('Charger des exemples (5 modules)').click();
    await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
    // A vehicle with a dated service, imported the way a garage brings in its card index.
    await coquille.entreeMenu(CLIENTS).click();
    await page.getByRole('heading', { level: 1, name: CLIENTS }).waitFor();
    const fichier = join(dossier, 'vehicule.csv');
    await writeFile(fichier, `\uFEFF${CSV_VEHICULE}`);
    await page.locator('input[type="file"][accept=".csv,text/csv"]').setInputFiles(fichier);
    await page.getByText('1 ligne(s) importée(s) depuis le fichier CSV.').waitFor();
    await coquille.entreeMenu('Accueil').click();
    await carte('rappels').locator('[data-rappel]').first().waitFor();
  });

  after(async () => {
    await session?.fermer();
    await rm(dossier, { recursive: true, force: true });
  });

  it('shows each card with the sample figures', async () => {
    assert.equal(await texteDe('[data-carte="stocks"] [data-stocks-bas]'), '1 article à réapprovisionner');
    const rappels = carte('rappels');
    assert.deepEqual(
      await rappels.locator('[data-rappel]').evaluateAll((l) => l.map((e) => e.textContent?.replace(/\s+/g, ' ').trim())),
      ['Peugeot 405 — BZ-7777-CG — M. Daniel RappelDans 7 jours (20/12/2026)Rappel WhatsApp'],
    );
    assert.equal(await rappels.locator('[data-verifier]').count(), 2);
    assert.equal(await texteDe('[data-carte="creances"] [data-creances-total]'), `17${NBSP}000 FCFA`);
    assert.deepEqual(
      await carte('creances').locator('[data-tranche] dd').allTextContents(),
      [`17${NBSP}000 FCFA`, '0 FCFA', '0 FCFA', '0 FCFA'],
    );
    // The sample cash entry of 29/11 lies within the 30 days ending 13/12.
    assert.equal(await texteDe('[data-total-encaissements]'), `Total 77${NBSP}500 FCFA`);
    assert.deepEqual(
      await page.locator('[data-graphe="statuts"] [data-statut] strong').allTextContents(),
      ['0', '0', '1', '2'],
    );
    assert.match(
      (await page.locator('[data-graphe="encaissements"] svg').getAttribute('aria-label')) ?? '',
      /^Encaissements des 30 derniers jours : 77\u00a0500 FCFA \(Espèces 77\u00a0500 FCFA\)/,
    );
    await controler('tableau-large');
  });

  it('opens the stock list on the parts to buy again, each with its badge', async () => {
    await carte('stocks').getByRole('button', { name: '1 article à réapprovisionner' }).click();
    await page.getByRole('heading', { level: 1, name: STOCKS }).waitFor();
    await page.locator('table.talvik-table--liste tbody tr').first().waitFor();
    assert.equal(await page.locator('select[aria-label="Filtrer par statut"]').inputValue(), 'A_REAPPROVISIONNER');
    assert.equal(await page.locator('table.talvik-table--liste tbody tr').count(), 1);
    assert.match(await texteDe('table.talvik-table--liste tbody tr'), /PCE-GRL-002/);
    assert.equal(await page.locator('[data-stock-bas]').count(), 1);
    await controler('stocks-large');
    await accueil();
  });

  it('saves the restocking list and sends a service reminder through WhatsApp', async () => {
    const pdf = await lirePdf(await telecharger(() => bouton('Liste de réapprovisionnement').click()), dossier);
    assert.match(pdf, /LISTE DE RÉAPPROVISIONNEMENT/);
    assert.match(pdf, /PCE-GRL-002/);
    const avant = liensOuverts.length;
    await carte('rappels').getByRole('button', { name: 'Rappel WhatsApp' }).click();
    await page.getByText('WhatsApp ouvert avec le rappel d’entretien.').waitFor();
    const lien = await lienOuvert(avant);
    assert.match(lien, /^https:\/\/wa\.me\/242065551234\?text=/);
    const texte = decodeURIComponent(lien.split('text=')[1] ?? '');
    assert.match(texte, /Bonjour M\. Daniel Rappel,/);
    assert.match(texte, /Peugeot 405 — BZ-7777-CG \(Révision le 20\/12\/2026\) est prévu le 20\/12\/2026/);
    assert.equal(surveillance.erreursConsole.length, 0, surveillance.erreursConsole.join('\n'));
  });

  it('lists the amounts owed with the statement and the reminder', async () => {
    await carte('creances').getByRole('button', { name: 'Voir les créances' }).click();
    await page.getByRole('heading', { level: 1, name: 'Créances clients' }).waitFor();
    const client = page.locator('[data-client]');
    assert.equal(await client.count(), 1);
    assert.equal(await client.locator('h2').textContent(), 'M. Lucien Exemplaire (Chauffeur taxi)');
    assert.equal(await client.locator('[data-client-total]').textContent(), `17${NBSP}000 FCFA`);
    assert.match((await client.textContent()) ?? '', /\+242 00 000 00 01 · plus ancienne : 14 j/);
    assert.deepEqual(await page.locator('.talvik-creances__totaux [data-tranche] .talvik-chiffre__valeur').allTextContents(), [
      `17${NBSP}000 FCFA`, '0 FCFA', '0 FCFA', '0 FCFA',
    ]);
    await controler('creances-large');
    const releve = await lirePdf(await telecharger(() => bouton('Relevé PDF').click()), dossier);
    assert.match(releve, /RELEVÉ DE COMPTE CLIENT — M. LUCIEN EXEMPLAIRE/);
    assert.match(releve, /REP-GRL-001/);
    assert.match(releve, /17 000 FCFA/);
    const avant = liensOuverts.length;
    await bouton('Relance WhatsApp').click();
    await page.getByText('WhatsApp ouvert avec la relance du client.').waitFor();
    const relance = await lienOuvert(avant);
    assert.match(relance, /^https:\/\/wa\.me\/242000000001\?text=/);
    assert.match(decodeURIComponent(relance), /il reste 17\u00a0000 FCFA à régler au garage Mon Entreprise sur 1 facture :\n- REP-GRL-001 du 29\/11\/2026/);
  });

  it('holds at 390×844 and in the dark theme', async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    await controler('creances-telephone');
    await page.locator('.talvik-contextuelle').getByRole('button', { name: 'Accueil' }).click();
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
    await carte('stocks').waitFor();
    assert.equal(await texteDe('[data-carte="creances"] [data-creances-total]'), `17${NBSP}000 FCFA`);
    await controler('tableau-telephone');
    // The theme button sits in the wide header; the phone keeps the theme chosen there.
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.getByRole('button', { name: 'Changer de thème' }).click();
    await page.waitForFunction(() => document.documentElement.getAttribute('data-talvik-theme') === 'sombre');
    await controler('tableau-large-sombre');
    await page.setViewportSize({ width: 390, height: 844 });
    await controler('tableau-telephone-sombre');
    await page.setViewportSize({ width: 1366, height: 900 });
  });

  it('hides the charts on request and keeps the choice', async () => {
    await bouton('Masquer les graphiques').click();
    await bouton('Afficher les graphiques').waitFor();
    assert.equal(await page.locator('[data-graphe]').count(), 0);
    await page.reload();
    await carte('stocks').waitFor();
    assert.equal(await page.locator('[data-graphe]').count(), 0);
    await bouton('Afficher les graphiques').click();
    await page.locator('[data-graphe="encaissements"]').waitFor();
  });
});
