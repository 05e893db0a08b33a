// The record form and record view in Chromium: defaults of a new repair order, computed totals as
// the user types, numbers typed the French way, the draft, validation, saving and the record view.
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
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const champ = (page: Page, cle: string) => page.locator(`[name="${cle}"]`);

describe('browser mode: record form and record view', { timeout: 120_000 }, () => {
  let session: SessionNavigateur;
  let page: Page;
  let serveur: ModeNavigateur;

  before(async () => {
    session = await ouvrirSessionNavigateur();
    ({ page, serveur } = session);
    await new PageAccueil(page, serveur.url).ouvrir();
    await new PageCoquille(page).entreeMenu(MODULE1).click();
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
  });

  after(async () => {
    await session?.fermer();
  });

  it('opens a new repair order with its automatic values', async () => {
    await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
    await page.getByRole('heading', { name: 'Enregistrer — Ordre de réparation' }).waitFor();
    assert.match(await champ(page, 'numero_fiche').inputValue(), /^ORD-\d{4}-\d{4}$/);
    const aujourdhui = new Date().toLocaleDateString('fr-FR', { day: '2-digit', month: '2-digit', year: 'numeric' });
    assert.equal(await champ(page, 'date_entree').inputValue(), aujourdhui);
    assert.equal(await champ(page, 'type_client').inputValue(), 'Particulier');
    assert.equal(await champ(page, 'statut').inputValue(), 'Diagnostic en cours');
    assert.equal(await page.locator('label[for="talvik-champ-prix_unitaire"]').innerText(), "Pièces + Main-d'œuvre (FCFA) *\n?");
  });

  it('computes the totals as the user types, numbers the French way', async () => {
    await champ(page, 'quantite').fill('2');
    await champ(page, 'prix_unitaire').fill('15 000');
    await champ(page, 'montant_verse').fill('12,5');
    await champ(page, 'nom_client').click();
    assert.equal(await champ(page, 'montant_total').inputValue(), '30\u00a0000 FCFA');
    assert.equal(await champ(page, 'reste_a_payer').inputValue(), '29\u00a0875 FCFA');
    assert.equal(await champ(page, 'prix_unitaire').inputValue(), '15\u202f000');
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/formulaire-large-1366x900.png`, fullPage: true });
  });

  it('keeps the typed values as a draft when the form is abandoned', async () => {
    await page.getByRole('button', { name: 'Annuler' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Abandonner' }).click();
    await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
    assert.equal(await champ(page, 'quantite').inputValue(), '2');
  });

  it('refuses to save without the required fields or with an impossible date, then saves', async () => {
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.getByText('Le champ « Véhicule & Plaque » est obligatoire.').waitFor();
    const date = champ(page, 'date_entree');
    const valide = await date.inputValue();
    await date.fill('');
    await date.pressSequentially('31022026');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.getByText("La date 31/02/2026 n'existe pas dans le calendrier.").first().waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '0 élément');
    await date.fill('');
    await date.pressSequentially(valide.replaceAll('/', ''));
    await champ(page, 'immatriculation_modele').fill('BZ-1234-CG — Toyota Hiace');
    await champ(page, 'nom_client').fill('Mme Awa Test');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '1 élément');
  });

  it('shows the record and edits it', async () => {
    const surveillance = surveiller(page);
    await page.getByRole('button', { name: 'Ouvrir', exact: true }).click();
    await page.getByRole('heading', { name: /^Fiche Ordre de réparation — ORD-/ }).waitFor();
    assert.equal(await page.locator('.talvik-fiche__version').textContent(), 'Version 1');
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/fiche-large-1366x900.png`, fullPage: true });
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    await page.getByRole('heading', { name: 'Modifier — Ordre de réparation' }).waitFor();
    await champ(page, 'statut').selectOption('En réparation');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await page.getByText('Modifications enregistrées.').waitFor();
    assert.equal(await page.locator('tbody .talvik-statut').count(), 0, 'the status is not a list column of module 1');
    assert.deepEqual(surveillance.erreursConsole, []);
  });

  it('turns an edited sample into a real record at version 2', async () => {
    await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
    await page.getByRole('button', { name: 'Générer des exemples' }).click();
    await page.getByText('15 exemples créés.').waitFor();
    await new PageCoquille(page).entreeMenu(MODULE1).click();
    const ligne = page.locator('tbody tr').filter({ hasText: 'REP-GRL-001' });
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    await champ(page, 'montant_verse').fill('42000');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await page.getByText('Modifications enregistrées.').waitFor();
    assert.equal(await ligne.locator('.talvik-exemple').count(), 0);
    await ligne.getByRole('button', { name: 'Ouvrir', exact: true }).click();
    assert.equal(await page.locator('.talvik-fiche__version').textContent(), 'Version 2');
    await page.getByRole('button', { name: 'Retour à la liste' }).click();
  });

  it('lays the form out on a phone', async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
    await page.locator('.talvik-contextuelle').getByText('Nouveau · Ordre de réparation').waitFor();
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/formulaire-telephone-390x844.png`, fullPage: true });
    await page.locator('.talvik-contextuelle').getByRole('button', { name: 'Annuler' }).click();
    await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).waitFor();
  });
});
