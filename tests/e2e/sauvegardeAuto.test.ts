// Automatic backups in Chromium through browser mode's bridge (a real host, a real folder), with the
// sample data: the dashboard line invites to turn them on, the settings card turns them on and the
// first file lands in "Sauvegardes automatiques"; at 390×844, 800×1000 and 1366×900 the line, the
// card and the phrase dialog fit their screen, and a new page session asks the phrase again.
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Browser, Page } from 'playwright-core';
import { lancerChromium, surveiller, type Surveillance } from '../support/chromium.ts';
import { installerSiNecessaire } from '../support/installation.ts';
import { lancerAvecOuvreur, type ProgrammeAvecOuvreur } from '../support/navigateurAvecOuvreur.ts';
import { fautesDisposition } from './support/disposition.ts';

const PHRASE = 'phrase du garage 2026';
const TAILLES = [
  [390, 844],
  [800, 1000],
  [1366, 900],
] as const;

describe('automatic backups through browser mode', { timeout: 300_000 }, () => {
  let programme: ProgrammeAvecOuvreur;
  let navigateur: Browser;
  let page: Page;
  let surveillance: Surveillance;
  const dossierAuto = () => join(programme.documents, 'Sauvegardes automatiques');
  const fichiers = async () => (await readdir(dossierAuto()).catch(() => [] as string[])).sort();
  const ligne = () => page.locator('[data-sauvegarde-auto]');

  before(async () => {
    programme = await lancerAvecOuvreur('garolan-sauvegarde-auto-');
    navigateur = await lancerChromium();
    const contexte = await navigateur.newContext({ viewport: { width: 1366, height: 900 }, locale: 'fr-FR' });
    page = await contexte.newPage();
    surveillance = surveiller(page);
    await page.goto(programme.adresse);
    await installerSiNecessaire(page);
    await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await page.locator('[data-total]').filter({ hasNotText: /^0$/ }).waitFor();
  });

  after(async () => {
    await navigateur?.close();
    await programme?.arreter();
  });

  it('turned on from the dashboard line: the first file is written, checked and shown', async () => {
    await ligne().getByText('Sauvegardes automatiques désactivées.').waitFor();
    await ligne().getByRole('button', { name: 'Les activer' }).click();
    const carte = page.locator('.talvik-sauvegarde-auto');
    await carte.getByRole('button', { name: 'Activer les sauvegardes automatiques' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Phrase secrète des sauvegardes automatiques' });
    await dialogue.locator('[name=phraseAuto]').fill(PHRASE);
    await dialogue.locator('[name=confirmationAuto]').fill(PHRASE);
    await dialogue.getByRole('button', { name: 'Activer', exact: true }).click();
    await page.getByText('Sauvegarde automatique écrite et vérifiée', { exact: false }).waitFor({ timeout: 60_000 });
    const ecrits = await fichiers();
    assert.equal(ecrits.length, 1);
    assert.match(ecrits[0]!, /^grl-sauvegarde-auto-[a-z]{6}-\d{8}-\d{6}\.talvik\.json$/);
    await carte.getByText(`Dossier : ${dossierAuto()}`).waitFor();
    await carte.getByText(ecrits[0]!, { exact: false }).waitFor();
    // A run on demand adds one file.
    await carte.getByRole('button', { name: 'Sauvegarder maintenant' }).click();
    const limite = Date.now() + 30_000;
    while ((await fichiers()).length < 2 && Date.now() < limite) await page.waitForTimeout(100);
    assert.equal((await fichiers()).length, 2);
  });

  for (const [largeur, hauteur] of TAILLES) {
    it(`${largeur}×${hauteur}: the line, the phrase dialog and the card fit the screen`, async () => {
      await page.setViewportSize({ width: largeur, height: hauteur });
      // A new page session: the settings stay, the phrase is asked again.
      await page.goto(new URL('/', programme.adresse).href);
      await ligne().getByText('En attente de la phrase secrète de cette session.').waitFor();
      assert.match((await ligne().locator('.talvik-ligne-sauvegarde__texte').textContent()) ?? '', /^Dernière sauvegarde : \d\d\/\d\d\/\d{4} à \d\d:\d\d \(vérifiée\)$/);
      assert.deepEqual(await fautesDisposition(page), []);

      await ligne().getByRole('button', { name: 'Saisir la phrase secrète' }).click();
      const dialogue = page.getByRole('dialog', { name: 'Phrase secrète des sauvegardes automatiques' });
      await dialogue.locator('[name=phraseAuto]').fill('une autre phrase');
      await dialogue.getByRole('button', { name: 'Valider' }).click();
      await dialogue.getByRole('alert').getByText('n’ouvre pas la dernière sauvegarde automatique', { exact: false }).waitFor();
      assert.deepEqual(await fautesDisposition(page), []);
      await dialogue.locator('[name=phraseAuto]').fill(PHRASE);
      await dialogue.getByRole('button', { name: 'Valider' }).click();
      await dialogue.waitFor({ state: 'detached' });
      assert.equal(await ligne().getByText('En attente').count(), 0);
      assert.equal(await ligne().getAttribute('data-sauvegarde-auto'), 'a-jour');

      await page.goto(new URL('/', programme.adresse).href);
      // A phone reaches the settings through the "Plus" sheet; wider screens through the header.
      if (largeur < 600) await page.getByRole('button', { name: 'Plus', exact: true }).click();
      await page.getByRole('button', { name: 'Paramètres', exact: true }).first().click();
      const carte = page.locator('.talvik-sauvegarde-auto');
      await carte.scrollIntoViewIfNeeded();
      await carte.locator('[name=intervalleHeures]').waitFor();
      assert.deepEqual(await fautesDisposition(page), []);
    });
  }

  it('sends nothing outside 127.0.0.1', () => {
    assert.deepEqual(surveillance.requetesExternes, []);
  });
});
