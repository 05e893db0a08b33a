// The layout of every main screen at the phone (390×844), tablet (800×1000) and wide (1366×900)
// sizes, with the sample records loaded: no horizontal scroll, nothing sticking out of its frame or
// cut, every control reachable at its centre. Each screen is also captured for a person to look at.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Browser } from 'playwright-core';
import { lancerChromium, surveiller } from '../support/chromium.ts';
import { demarrerModeNavigateur, type ModeNavigateur } from '../support/garolan.ts';
import { PROPRIETAIRE, installerSiNecessaire } from '../support/installation.ts';
import { fautesDisposition } from './support/disposition.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULES = [
  'Factures réparations, pannes véhicules et encaissements',
  "Grille tarifs main-d'œuvre, vidanges et forfaits garage",
  'Stocks huiles moteur, filtres, bougies et pièces auto',
  'Carnet clients particuliers, taxis, motos et véhicules',
  'Caisse garage, achats pièces, apprentis et bénéfice',
];
const TAILLES = [
  { nom: 'telephone', width: 390, height: 844 },
  { nom: 'tablette', width: 800, height: 1000 },
  { nom: 'large', width: 1366, height: 900 },
] as const;

describe('layout of every main screen', { timeout: 600_000 }, () => {
  let serveur: ModeNavigateur;
  let navigateur: Browser;

  before(async () => {
    serveur = await demarrerModeNavigateur();
    navigateur = await lancerChromium();
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
  });

  after(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  for (const taille of TAILLES) {
    it(`${taille.width}×${taille.height}`, async () => {
      const contexte = await navigator(taille);
      const page = await contexte.newPage();
      const surveillance = surveiller(page);
      const fautes: string[] = [];
      const telephone = taille.nom === 'telephone';
      const controler = async (ecran: string) => {
        await page.waitForTimeout(150);
        await page.screenshot({ path: `${DOSSIER_CAPTURES}/disposition-${ecran}-${taille.nom}.png`, fullPage: true });
        for (const faute of await fautesDisposition(page)) fautes.push(`${ecran} : ${faute}`);
      };
      const bouton = (nom: string | RegExp) => page.getByRole('button', { name: nom, exact: typeof nom === 'string' });
      const titre = (nom: string | RegExp) => page.getByRole('heading', { level: 1, name: nom }).waitFor();

      /** Through the side bar on a wide window, else through the modules drawer. */
      const menu = async (entree: string) => {
        if (taille.nom === 'large') {
          const laterale = page.locator('nav.talvik-laterale').getByRole('button', { name: entree, exact: true });
          if (await laterale.count()) await laterale.click();
          else await page.locator('header.talvik-entete').getByRole('button', { name: entree, exact: true }).click();
          return;
        }
        await bouton('Menu principal').click();
        await page.locator('nav.talvik-tiroir').getByRole('button', { name: entree, exact: true }).click();
      };
      /** A drawer closes on its backdrop, away from the drawer itself. */
      const fermerTiroir = () => page.locator('.talvik-tiroir-voile').click({ position: { x: taille.width - 5, y: 5 } });

      try {
        await page.goto(serveur.url);
        await bouton('Configurer ma structure').waitFor();
        await controler('installation');
        await installerSiNecessaire(page);
        await bouton('Charger des exemples (5 modules)').click();
        await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
        await controler('accueil');

        if (taille.nom !== 'large') {
          await bouton('Menu principal').click();
          await controler('tiroir-modules');
          await fermerTiroir();
        }
        if (telephone) {
          await bouton('Plus').click();
          await controler('tiroir-plus');
          await fermerTiroir();
        }

        for (const [i, module] of MODULES.entries()) {
          await menu(module);
          await titre(module);
          await page.locator('table.talvik-table--liste tbody tr').first().waitFor();
          await controler(`module${i + 1}`);
          if (telephone && i === 0) {
            // The phone table's own alignment: reference left, date centred, amount right.
            const alignements = await page
              .locator('table.talvik-table--compacte tbody tr')
              .first()
              .locator('td')
              .evaluateAll((cellules) => cellules.slice(1, 4).map((c) => getComputedStyle(c).textAlign));
            assert.deepEqual(alignements, ['left', 'center', 'right']);
          }
        }

        await menu(MODULES[0]!);
        await titre(MODULES[0]!);
        await bouton('Ajouter Ordre de réparation').click();
        await page.getByRole('heading', { name: 'Enregistrer — Ordre de réparation' }).waitFor();
        await controler('formulaire');
        await bouton('Annuler').first().click();
        await page.locator('table.talvik-table--liste tbody tr').first().waitFor();

        if (telephone) {
          await page.locator('table.talvik-table--liste tbody tr').first().locator('td').nth(1).click();
        } else {
          await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
        }
        await page.locator('.talvik-fiche').waitFor();
        await controler('fiche');
        await bouton(telephone ? 'Fermer' : 'Retour à la liste').first().click();
        await page.locator('table.talvik-table--liste tbody tr').first().waitFor();

        if (telephone) {
          await page.getByRole('button', { name: /^Actions pour / }).first().click();
          await page.locator('.talvik-feuille').waitFor();
          await controler('feuille-actions');
          await page.keyboard.press('Escape');
          if (await page.locator('.talvik-feuille').isVisible()) await page.locator('.talvik-feuille').getByRole('button', { name: 'Fermer' }).click();
        }

        await menu('Paramètres');
        await page.locator('.talvik-docparam').first().waitFor();
        await controler('parametres');

        await menu(taille.nom === 'large' ? 'Équipe' : 'Équipe & Wi-Fi');
        await titre('Équipe & Wi-Fi local');
        await controler('equipe');

        await menu(taille.nom === 'large' ? 'Audit' : 'Journal SHA-256');
        await titre("Journal d'audit chaîné (SHA-256)");
        await bouton("Vérifier l'intégrité SHA-256").click();
        await page.getByText(/Chaîne SHA-256 intacte/).waitFor();
        await controler('journal');

        await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
        await bouton("Déverrouiller l'application").waitFor();
        await controler('deverrouillage');
        await page.getByLabel('Code PIN (6 chiffres) *').fill(PROPRIETAIRE.pin);
        await bouton("Déverrouiller l'application").click();
        await titre(/^Tableau de bord/);
      } finally {
        await contexte.close();
      }
      assert.deepEqual([...surveillance.erreursConsole, ...surveillance.reponsesEnEchec], []);
      assert.deepEqual(fautes, [], `${fautes.length} faute(s) de mise en page :\n${fautes.join('\n')}`);
    });
  }

  function navigator(taille: (typeof TAILLES)[number]) {
    return navigateur.newContext({ viewport: { width: taille.width, height: taille.height }, locale: 'fr-FR' });
  }
});
