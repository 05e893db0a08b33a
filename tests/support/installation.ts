// The owner set-up a first start asks for, done the way a person does it, so the other
// end-to-end tests begin where the garage's day begins: on the dashboard.
import type { Page } from 'playwright-core';

export const PROPRIETAIRE = { identifiant: 'Patron', pin: '246810' };

/** Completes the set-up when the page shows it; does nothing when an owner already exists. */
export async function installerSiNecessaire(page: Page, proprietaire = PROPRIETAIRE): Promise<void> {
  const titre = page.getByRole('heading', { level: 1 }).first();
  const assistant = page.getByRole('button', { name: 'Configurer ma structure' });
  await Promise.race([titre.waitFor({ timeout: 15_000 }), assistant.waitFor({ timeout: 15_000 })]).catch(() => {});
  if (!(await assistant.isVisible())) return;
  await page.getByLabel('Identifiant du Propriétaire *').fill(proprietaire.identifiant);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(proprietaire.pin);
  await assistant.click();
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor({ timeout: 15_000 });
}
