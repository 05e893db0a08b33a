// The encrypted backup in Chromium: export from the settings card, the records wiped, the file
// refused with a wrong phrase, then restored: the lists, the counts and the stored records are back.
// The dialog survives a lock and is checked at the phone, tablet and wide sizes; the downloaded file
// is opened by the independent Python script.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { surveiller, type Surveillance } from '../support/chromium.ts';
import { PROPRIETAIRE } from '../support/installation.ts';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { fautesDisposition } from './support/disposition.ts';
import { lireTable, ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const SCRIPT_PYTHON = 'tests/outils/sauvegarde.py';
const PHRASE = 'cle du garage 2026';
const TABLES = ['ordres_reparation', 'tarifs_main_oeuvre', 'stocks_pieces', 'clients_vehicules', 'caisse_garage'];
const TAILLES = [
  ['telephone', 390, 844],
  ['tablette', 800, 1000],
  ['large', 1366, 900],
] as const;

describe('browser mode: encrypted backup and restore', { timeout: 240_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let coquille: PageCoquille;
  let surveillance: Surveillance;
  let dossier: string;
  let fichier = '';
  let avant: Record<string, Record<string, unknown>[]> = {};

  const dialogue = () => page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
  const phrase = () => dialogue().getByPlaceholder('6 caractères minimum');
  const tables = async () => Object.fromEntries(await Promise.all(TABLES.map(async (t) => [t, await lireTable(page, t)] as const)));
  const parametres = async () => {
    await page.getByRole('button', { name: 'Paramètres', exact: true }).first().click();
    await page.getByRole('heading', { level: 1, name: 'Paramètres' }).waitFor();
  };

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), 'garolan-sauvegarde-'));
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    session = await ouvrirSessionNavigateur();
    ({ page } = session);
    surveillance = surveiller(page);
    coquille = new PageCoquille(page);
    await new PageAccueil(page, session.serveur.url).ouvrir();
    await parametres();
    await coquille.bouton('Générer des exemples').click();
    await coquille.notice().filter({ hasText: '15 exemples créés.' }).waitFor();
  });

  after(async () => {
    await session?.fermer();
    await rm(dossier, { recursive: true, force: true });
  });

  it('exports a backup the Python script opens; the dialog is laid out at three sizes and survives a lock', async () => {
    avant = await tables();
    await coquille.bouton('Exporter sauvegarde AES-256-GCM').click();
    await dialogue().getByRole('heading', { name: 'Exporter une sauvegarde chiffrée' }).waitFor();
    await phrase().fill('court');
    await dialogue().getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    await dialogue().getByText('La phrase secrète doit contenir au moins 6 caractères.').waitFor();
    await phrase().fill(PHRASE);
    assert.equal(await dialogue().getByRole('alert').count(), 0, 'typing clears the error');

    for (const [nom, largeur, hauteur] of TAILLES) {
      await page.setViewportSize({ width: largeur, height: hauteur });
      await page.waitForTimeout(150);
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/sauvegarde-dialogue-${nom}.png` });
      assert.deepEqual(await fautesDisposition(page), [], nom);
    }

    // Locked and unlocked: the dialog is there again, phrase kept, over the dashboard.
    // The dialog covers the frame, as when the automatic lock comes while it is open.
    await page.getByRole('button', { name: 'Verrouiller la session' }).first().dispatchEvent('click');
    await page.locator('input[name="pin"]').fill(PROPRIETAIRE.pin);
    await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
    await dialogue().waitFor();
    assert.equal(await phrase().inputValue(), PHRASE);

    const attente = page.waitForEvent('download');
    await dialogue().getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    const telechargement = await attente;
    assert.match(telechargement.suggestedFilename(), /^grl-sauvegarde-\d{13}\.talvik\.json$/);
    fichier = join(dossier, telechargement.suggestedFilename());
    await telechargement.saveAs(fichier);
    await coquille
      .notice()
      .filter({ hasText: `Sauvegarde chiffrée AES-256-GCM créée. Fichier « ${telechargement.suggestedFilename()} » téléchargé.` })
      .waitFor();
    assert.equal(await dialogue().count(), 0);

    const lu = spawnSync('python3', [SCRIPT_PYTHON, 'dechiffrer', fichier, PHRASE], { encoding: 'utf8' });
    assert.equal(lu.status, 0, lu.stderr);
    const contenu = JSON.parse(lu.stdout) as Record<string, unknown>;
    for (const t of TABLES) assert.deepEqual(contenu[t], avant[t], t);
    const texte = await readFile(fichier, 'utf8');
    assert.ok(texte.startsWith('{\n  "version": 1,\n  "algorithme": "AES-256-GCM",\n'), texte.slice(0, 80));
  });

  it('after the records are wiped, a wrong phrase changes nothing and the right one brings them back', async () => {
    await parametres();
    await coquille.bouton('Effacer les exemples').click();
    await coquille.notice().filter({ hasText: '15 exemples supprimés' }).waitFor();
    const vide = await tables();
    assert.ok(Object.values(vide).every((lignes) => lignes.length === 0));

    await page.locator('input[type="file"][accept="application/json,.json"]').setInputFiles(fichier);
    await dialogue().getByRole('heading', { name: 'Restaurer une sauvegarde chiffrée' }).waitFor();
    await phrase().fill('mauvaise phrase');
    await dialogue().getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
    await dialogue().getByText('Phrase secrète incorrecte ou fichier de sauvegarde invalide.').waitFor();
    assert.deepEqual(await tables(), vide);

    // "Annuler" forgets the file; the same file can be chosen again.
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
    assert.equal(await dialogue().count(), 0);
    await page.locator('input[type="file"][accept="application/json,.json"]').setInputFiles(fichier);
    await phrase().fill(PHRASE);
    await dialogue().getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
    await coquille.notice().filter({ hasText: 'Sauvegarde restaurée : 5 module(s), 15 fiche(s).' }).waitFor();
    assert.equal(await dialogue().count(), 0);
    assert.deepEqual(await tables(), avant);

    await coquille.entreeMenu('Accueil').click();
    await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
    assert.deepEqual(await coquille.comptesModules(), { module1: '3', module2: '3', module3: '3', module4: '3', module5: '3' });
    const journal = await lireTable(page, 'journal');
    assert.ok(journal.some((e) => e['action'] === 'RESTAURATION_SAUVEGARDE' && e['details'] === 'tables=5;lignes=15'));
    assert.deepEqual(surveillance.erreursConsole, []);
  });
});
