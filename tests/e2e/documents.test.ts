// Documents in Chromium, with the real PDF worker: CSV export and import of the list, the A4 viewer
// opened from the list, the record view and the phone's row menu (pages, zoom, orientation kept,
// saving, sharing), the print copy as the paper gets it, the WhatsApp share, the blank form and the
// selection's PDF, at the phone, tablet and wide sizes. Every PDF that leaves the page is checked
// by qpdf and read back by pdftotext.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Download, Locator, Page } from 'playwright-core';
import PRODUIT from '../../product.json' with { type: 'json' };
import { surveiller, type Surveillance } from '../support/chromium.ts';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { fautesDisposition } from './support/disposition.ts';
import { ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const VISIONNEUSE_LISTE = `Visualiseur PDF A4 : État — ${MODULE1}`;
const VISIONNEUSE_FICHE = 'Visualiseur PDF A4 : Ordre de réparation';

/** Twenty repair orders named by their keys, one with a note on two lines. */
function csvVingtOrdres(): string {
  const lignes = ['numero_fiche;date_entree;date_sortie;immatriculation_modele;nom_client;quantite;prix_unitaire;montant_verse;mode_paiement;statut;observations'];
  for (let i = 1; i <= 20; i++) {
    const note = i === 7 ? '"Vidange faite\r\nFiltre à huile changé"' : '';
    lignes.push(`IMP-${String(i).padStart(3, '0')};0${(i % 9) + 1}/12/2026;10/12/2026;BZ-${1000 + i}-CG;Client ${i};1;${i * 1000};0;Espèces;En réparation;${note}`);
  }
  return `\uFEFF${lignes.join('\r\n')}`;
}

/** qpdf accepts the file, and its text as pdftotext lays it out. */
async function lirePdf(telechargement: Download, dossier: string): Promise<string> {
  const chemin = join(dossier, telechargement.suggestedFilename());
  await telechargement.saveAs(chemin);
  const octets = await readFile(chemin);
  assert.equal(octets.subarray(0, 5).toString('latin1'), '%PDF-');
  const controle = spawnSync('qpdf', ['--check', chemin], { encoding: 'utf8' });
  assert.equal(controle.status, 0, controle.stdout + controle.stderr);
  const texte = spawnSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
  assert.equal(texte.status, 0, texte.stderr);
  return texte.stdout;
}

describe('browser mode: documents', { timeout: 240_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let surveillance: Surveillance;
  let dossier: string;
  /** Links the page opened in a new window (WhatsApp), answered here: nothing leaves the machine. */
  const liensOuverts: string[] = [];

  const bouton = (nom: string | RegExp, dans: Page | Locator = page) => dans.getByRole('button', { name: nom, exact: typeof nom === 'string' });
  const visionneuse = (nom = VISIONNEUSE_LISTE) => page.getByRole('dialog', { name: nom });
  const message = () => page.locator('.talvik-info--fermable span').first();
  const telecharger = async (action: () => Promise<void>): Promise<Download> => {
    const attente = page.waitForEvent('download');
    await action();
    return attente;
  };
  const controler = async (nom: string) => {
    await page.waitForTimeout(150);
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/documents-${nom}.png` });
    assert.deepEqual(await fautesDisposition(page), [], nom);
  };

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), 'garolan-documents-'));
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    session = await ouvrirSessionNavigateur();
    ({ page } = session);
    await session.contexte.route(/^https:\/\/wa\.me\//, (route) => {
      liensOuverts.push(route.request().url());
      return route.fulfill({ contentType: 'text/html', body: '<title>WhatsApp</title>' });
    });
    surveillance = surveiller(page);
    await new PageAccueil(page, session.serveur.url).ouvrir();
    await bouton('Charger des exemples (5 modules)').click();
    await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
    await new PageCoquille(page).entreeMenu(MODULE1).click();
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
  });

  after(async () => {
    await session?.fermer();
    await rm(dossier, { recursive: true, force: true });
  });

  it('exports the list as CSV, then imports twenty lines from a file', async () => {
    const csv = await telecharger(() => bouton('CSV').click());
    assert.match(csv.suggestedFilename(), /^module1-\d{2}-\d{2}-\d{4}\.csv$/);
    const chemin = join(dossier, csv.suggestedFilename());
    await csv.saveAs(chemin);
    const texte = await readFile(chemin, 'utf8');
    assert.ok(texte.startsWith('\uFEFFN° fiche / facture;'), texte.slice(0, 40));
    assert.equal(texte.split('\r\n').length, 4);
    assert.match(await message().textContent() ?? '', /^3 ligne\(s\) CSV exportée\(s\)\. Fichier « module1-.*\.csv » téléchargé\.$/);

    const fichier = join(dossier, 'vingt.csv');
    await writeFile(fichier, csvVingtOrdres());
    await page.locator('input[type="file"][accept=".csv,text/csv"]').setInputFiles(fichier);
    await page.getByText('20 ligne(s) importée(s) depuis le fichier CSV.').waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '23 éléments');
  });

  it('previews the list: pages of 10 or 16 rows, zoom, orientation kept, saved and shared as PDF', async () => {
    // Lists are drawn in landscape until the person chooses otherwise: 10 rows a page.
    await bouton('Aperçu').click();
    const v = visionneuse();
    await v.getByText('Page 1 / 3', { exact: true }).waitFor();
    assert.equal(await v.locator('.talvik-a4__pied strong').textContent(), 'A4 Paysage · Page 1 / 3');
    assert.equal(await v.locator('.talvik-a4__table tbody tr').count(), 10);
    assert.equal(await v.locator('.talvik-a4__table tfoot').count(), 0);
    assert.equal(await bouton('Préc.', v).isDisabled(), true);
    await controler('visionneuse-large');

    await bouton('Suiv.', v).click();
    await bouton('Suiv.', v).click();
    await v.getByText('Page 3 / 3', { exact: true }).waitFor();
    assert.equal(await bouton('Suiv.', v).isDisabled(), true);
    assert.equal(await v.locator('.talvik-a4__table tbody tr').count(), 3);
    assert.match((await v.locator('.talvik-a4__table tfoot').textContent()) ?? '', /^TOTAL \(23\)/);

    // Zoom: fitted to the width, then 12 points more, then fitted again.
    const pourcentage = v.locator('.talvik-visionneuse__pourcentage');
    const ajuste = await pourcentage.textContent();
    await bouton('Zoom avant', v).click();
    assert.equal(await pourcentage.textContent(), `${Number.parseInt(ajuste ?? '', 10) + 12} %`);
    await bouton('Largeur', v).click();
    assert.equal(await pourcentage.textContent(), ajuste);

    // Another orientation starts again at page 1, with 16 rows a page.
    await v.getByRole('radio', { name: 'Portrait' }).click();
    await v.getByText('Page 1 / 2', { exact: true }).waitFor();
    await v.getByText('Format : A4 Portrait').waitFor();
    assert.equal(await v.locator('.talvik-a4__table tbody tr').count(), 16);

    const pdf = await telecharger(() => bouton('Enregistrer PDF', v).click());
    assert.match(pdf.suggestedFilename(), /^module1-portrait-\d+\.pdf$/);
    const texte = await lirePdf(pdf, dossier);
    assert.match(texte, /A4 Portrait · Page 1 sur \d/);
    assert.match(texte, /IMP-020/);
    await v.getByText(/^Fichier « module1-portrait-\d+\.pdf » téléchargé\. \(Portrait \(A4 vertical\)\)$/).waitFor();

    // Several records: "Partager" hands the statement's PDF over under a fixed name.
    const partage = await telecharger(() => bouton('Partager', v).click());
    assert.equal(partage.suggestedFilename(), 'module1-portrait.pdf');
    await v.getByText('Fichier prêt à partager : module1-portrait.pdf').waitFor();

    await page.keyboard.press('Escape');
    await v.waitFor({ state: 'detached' });
    // The orientation was kept for list documents: the list's selector and the next preview have it.
    assert.equal(await page.locator('.talvik-outils').getByRole('radio', { name: 'Portrait' }).getAttribute('aria-checked'), 'true');
    await bouton('Aperçu').click();
    await visionneuse().getByText('Page 1 / 2', { exact: true }).waitFor();
  });

  it('prints what the viewer shows: one A4 page box per page, header row on each, footers numbered', async () => {
    // The system dialog cannot be driven here: the call is counted and the page printed as Chromium would.
    await page.evaluate(() => {
      const w = window as unknown as { impressions: number };
      w.impressions = 0;
      window.print = () => {
        w.impressions++;
      };
    });
    await bouton('Imprimer', visionneuse()).click();
    await page.waitForFunction(() => (window as unknown as { impressions: number }).impressions === 1);
    const pages = page.locator('#talvik-impression .talvik-impression__page');
    const total = await pages.count();
    assert.ok(total >= 2, `${total} page(s)`);
    for (let i = 0; i < total; i++) {
      const p = pages.nth(i);
      assert.equal(await p.locator('thead th').first().textContent(), 'N° fiche / facture');
      assert.equal(await p.locator('.talvik-a4__pied strong').textContent(), `A4 Portrait · Page ${i + 1} / ${total}`);
    }
    assert.equal(await page.locator('#talvik-impression tfoot').count(), 1);

    // Chromium's own printing of the page while the copy is in place: the same pages, nothing else.
    const imprime = join(dossier, 'impression.pdf');
    await page.pdf({ path: imprime, preferCSSPageSize: true, printBackground: true });
    const texte = spawnSync('pdftotext', ['-layout', imprime, '-'], { encoding: 'utf8' }).stdout;
    const feuilles = texte.split('\f').filter((f) => f.trim() !== '');
    assert.equal(feuilles.length, total, texte);
    for (const [i, f] of feuilles.entries()) {
      assert.match(f, /N° fiche \//);
      assert.match(f, new RegExp(`A4 Portrait · Page ${i + 1} / ${total}`));
      assert.doesNotMatch(f, /Visualiseur|Rechercher/);
    }
    await bouton('Fermer le visualiseur documentaire').click();
    await visionneuse().waitFor({ state: 'detached' });
  });

  it('exports the selection and the blank form as PDF', async () => {
    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    const selection = await telecharger(() => bouton('Exporter PDF sélection').click());
    const texte = await lirePdf(selection, dossier);
    assert.match(texte, new RegExp(`${MODULE1.toUpperCase()} — SÉLECTION`.replace(/[()]/g, '.')));
    assert.match(texte, /TOTAL \(23\)/);
    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).uncheck();

    // The list orientation was changed in this workspace: the blank form takes it.
    const vierge = await telecharger(() => bouton('Fiche vierge').click());
    assert.equal(vierge.suggestedFilename(), 'fiche-vierge-module1-portrait.pdf');
    await lirePdf(vierge, dossier);
    await page.getByText('Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))').waitFor();
  });

  it('record view: WhatsApp summary, preview and PDF export in the record-sheet orientation', async () => {
    await page.getByRole('searchbox', { name: `Rechercher dans ${MODULE1}` }).fill('REP-GRL-001');
    await bouton('Ouvrir').first().click();
    await page.locator('.talvik-fiche').waitFor();

    await bouton('WhatsApp').click();
    await page.getByText('WhatsApp ouvert avec le récapitulatif de la fiche.').waitFor();
    await attendreQue(() => liensOuverts.length === 1);
    // No recipient on a record: the support line, digits only.
    const lien = new URL(liensOuverts[0]!);
    assert.equal(lien.pathname, `/${PRODUIT.supportPhone.replace(/\D/g, '')}`);
    const recap = lien.searchParams.get('text') ?? '';
    assert.match(recap, /^\*.+ — Ordre de réparation\*\n- N° fiche \/ facture : REP-GRL-001\n/);

    await page.locator('.talvik-fiche').getByRole('radio', { name: 'Paysage' }).click();
    await bouton('Aperçu').click();
    const v = visionneuse(VISIONNEUSE_FICHE);
    await v.getByText('Format : A4 Paysage').waitFor();
    assert.equal(await v.getByRole('radio', { name: 'Paysage' }).getAttribute('aria-checked'), 'true');
    await bouton('Fermer le visualiseur documentaire', v).click();

    const pdf = await telecharger(() => bouton('Exporter PDF').click());
    assert.match(pdf.suggestedFilename(), /^module1-landscape-\d+\.pdf$/);
    const texte = await lirePdf(pdf, dossier);
    assert.match(texte, /ORDRE DE RÉPARATION/);
    assert.match(texte, /REP-GRL-001/);
    await page.getByText(/^Fichier « module1-landscape-\d+\.pdf » téléchargé\. \(Paysage \(A4 horizontal\)\)$/).waitFor();
    await bouton('Retour à la liste').click();
  });

  it('on a tablet and a phone: list preview, the row menu\'s A4 view and the record view\'s "PDF interne"', async () => {
    await page.setViewportSize({ width: 800, height: 1000 });
    await page.getByRole('searchbox', { name: `Rechercher dans ${MODULE1}` }).fill('');
    await bouton('Aperçu').click();
    await visionneuse().waitFor();
    await controler('visionneuse-tablette');
    await page.keyboard.press('Escape');

    await page.setViewportSize({ width: 390, height: 844 });
    // The three repair orders of the samples: the phone's checks need no more.
    await page.getByRole('searchbox', { name: `Rechercher dans ${MODULE1}` }).fill('REP-GRL');
    await bouton('Outils ▾').click();
    await controler('outils-telephone');
    await bouton('Aperçu').click();
    await visionneuse().waitFor();
    assert.equal(await bouton('Outils ▾').isVisible(), true, 'choosing a tool closes the drop-down');
    await controler('visionneuse-telephone');
    await bouton('Retour à l\'écran précédent').click();

    await page.getByRole('button', { name: /^Actions pour REP-GRL-001/ }).click();
    await bouton('Consulter / PDF A4 interne').click();
    const v = visionneuse(VISIONNEUSE_FICHE);
    await v.waitFor();
    const boite = await v.boundingBox();
    assert.deepEqual([boite?.width, boite?.height], [390, 844], 'the whole window on a phone');
    await controler('visionneuse-fiche-telephone');
    // One record: "Partager" is the WhatsApp share.
    await bouton('Partager', v).click();
    await attendreQue(() => liensOuverts.length === 2);
    await bouton('Fermer le visualiseur documentaire', v).click();

    await page.locator('table.talvik-table--liste tbody tr').filter({ hasText: 'REP-GRL-001' }).locator('td').nth(1).click();
    await page.locator('.talvik-fiche').waitFor();
    await bouton('PDF interne').click();
    await visionneuse(VISIONNEUSE_FICHE).waitFor();
    await page.keyboard.press('Escape');
    await visionneuse(VISIONNEUSE_FICHE).waitFor({ state: 'detached' });
    await page.setViewportSize({ width: 1366, height: 900 });

    assert.deepEqual([...surveillance.erreursConsole, ...surveillance.reponsesEnEchec], []);
    assert.deepEqual(surveillance.requetesExternes.filter((u) => !u.startsWith('https://wa.me/')), []);
  });
});

async function attendreQue(condition: () => boolean, delaiMs = 5000): Promise<void> {
  const fin = Date.now() + delaiMs;
  while (!condition()) {
    if (Date.now() > fin) throw new Error('condition jamais remplie');
    await new Promise((r) => setTimeout(r, 50));
  }
}
