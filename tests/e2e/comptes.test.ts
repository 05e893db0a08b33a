// Owner set-up, unlock, collaborators and rights in Chromium: the session survives a reload but
// not a closed window; wrong PINs and revoked accounts are refused in French; a reader sees no
// way to change anything.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';
import { installerSiNecessaire } from '../support/installation.ts';

const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';

/** A new tab of the same browser: same stored data, but the window's session is gone. */
async function rouvrir(session: SessionNavigateur): Promise<Page> {
  await session.page.close();
  session.page = await session.contexte.newPage();
  await session.page.goto(session.serveur.url);
  return session.page;
}

async function deverrouiller(page: Page, identifiant: string, pin: string) {
  const compte = page.locator('[name="identifiant"]');
  if ((await compte.evaluate((e) => e.tagName)) === 'SELECT') await compte.selectOption(identifiant);
  else await compte.fill(identifiant);
  await page.locator('input[name="pin"]').fill(pin);
  await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
}

describe('browser mode: owner, collaborators, rights and the lock', { timeout: 180_000 }, () => {
  let session: SessionNavigateur;

  before(async () => {
    session = await ouvrirSessionNavigateur();
  });

  after(async () => {
    await session?.fermer();
  });

  it('sets the owner up on first start and keeps the session across a reload', async () => {
    const { page } = session;
    await page.goto(session.serveur.url);
    await page.getByText("Initialisation de l'appareil maître").waitFor();
    await installerSiNecessaire(page, { identifiant: 'Patron', pin: '246810' });
    await page.reload();
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
  });

  it('asks for the PIN in a new window, refuses a wrong one, accepts the name in any case', async () => {
    const page = await rouvrir(session);
    await page.getByText('Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.').waitFor();
    await deverrouiller(page, 'patron', '111111');
    await page.getByText('Code PIN incorrect. Veuillez réessayer.').waitFor();
    assert.equal(await page.locator('input[name="pin"]').inputValue(), '');
    await deverrouiller(page, 'pAtRoN', '246810');
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
  });

  it('creates a reader, who then sees no way to change anything', async () => {
    let page = session.page;
    await new PageCoquille(page).entreeMenu('Équipe').click();
    const champ = (nom: string) => page.locator(`form [name="${nom}"]`);
    await champ('nomComplet').fill('Awa Lecture');
    await champ('identifiant').fill('awa');
    await champ('motDePasse').fill('secret1');
    await champ('pin').fill('135790');
    await champ('role').selectOption('lecteur');
    await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
    await page.getByText(/Collaborateur créé/).waitFor({ timeout: 20_000 });

    await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
    await page.getByText('Session verrouillée manuellement.').waitFor();
    await deverrouiller(page, 'awa', '135790');
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).count(), 0);
    await new PageCoquille(page).entreeMenu(MODULE1).click();
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
    assert.match((await page.locator('.talvik-espace__compte').textContent()) ?? '', / · Lecture seule$/);
    assert.equal(await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).count(), 0);
    assert.equal(await page.locator('nav.talvik-laterale').getByRole('button', { name: 'Équipe' }).count(), 0);
    page = await rouvrir(session);
    await deverrouiller(page, 'Patron', '246810');
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
  });

  it('refuses a revoked collaborator', async () => {
    const page = session.page;
    await new PageCoquille(page).entreeMenu('Équipe').click();
    await page.locator('tr').filter({ hasText: 'awa' }).getByRole('button', { name: 'Révoquer' }).click();
    await page.getByText('Accès de awa révoqué immédiatement.').waitFor();
    await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
    await deverrouiller(page, 'awa', '135790');
    await page.getByText('Ce compte a été révoqué par le Propriétaire.').waitFor();
  });
});
