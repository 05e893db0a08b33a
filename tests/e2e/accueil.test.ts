// Browser mode end to end: the host binary serves the built UI on 127.0.0.1 and Chromium opens it.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Browser, BrowserContext } from 'playwright-core';
import { PageAccueil, TEXTE_CHARGEMENT } from './page-models/pageAccueil.ts';
import { lancerChromium, surveiller } from '../support/chromium.ts';
import { installerSiNecessaire } from '../support/installation.ts';
import { demarrerModeNavigateur, type ModeNavigateur } from '../support/garolan.ts';

// The policy the desktop window applies to the page; browser mode sends none, so the test adds it.
const POLITIQUE_FENETRE = [
  "default-src 'self'",
  "script-src 'self' 'unsafe-inline' 'unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:",
  "font-src 'self' data:",
  "connect-src 'self' http://127.0.0.1:* http://localhost:*",
].join('; ');
const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULES = [
  'Factures réparations, pannes véhicules et encaissements',
  "Grille tarifs main-d'œuvre, vidanges et forfaits garage",
  'Stocks huiles moteur, filtres, bougies et pièces auto',
  'Carnet clients particuliers, taxis, motos et véhicules',
  'Caisse garage, achats pièces, apprentis et bénéfice',
];
const MODULES_COURTS = ['Réparations & Factures', 'Tarifs & Forfaits', 'Stocks & Pièces', 'Clients & Véhicules', 'Caisse & Résultat'];

describe('browser mode: start and home screen', { timeout: 120_000 }, () => {
  let serveur: ModeNavigateur;
  let navigateur: Browser;
  const contextes: BrowserContext[] = [];

  async function nouvellePage(viewport = { width: 1366, height: 900 }) {
    const contexte = await navigateur.newContext({ viewport, locale: 'fr-FR' });
    contextes.push(contexte);
    const page = await contexte.newPage();
    return { contexte, page, accueil: new PageAccueil(page, serveur.url), surveillance: surveiller(page) };
  }

  before(async () => {
    serveur = await demarrerModeNavigateur();
    navigateur = await lancerChromium();
  });

  after(async () => {
    for (const c of contextes) await c.close().catch(() => {});
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('shows the loading notice, then the dashboard once the app has started', async () => {
    const { page, accueil } = await nouvellePage();
    // Hold the app's script so the notice can be seen before the shell replaces it.
    let liberer!: () => void;
    const retenu = new Promise<void>((r) => (liberer = r));
    await page.route(/\/app\/[^/]+\.js$/, async (route) => {
      await retenu;
      await route.continue();
    });
    await page.goto(accueil.url(), { waitUntil: 'commit' });
    await accueil.chargement().waitFor({ state: 'visible' });
    assert.equal((await accueil.chargement().innerText()).trim(), TEXTE_CHARGEMENT);
    assert.equal(await accueil.titreTableau().count(), 0);

    liberer();
    await installerSiNecessaire(page);
    await accueil.attendreTableau();
    assert.equal(await accueil.chargement().count(), 0);
    assert.equal((await accueil.titreEntete().innerText()).trim(), 'TALVIK Garolan Pro');
    assert.equal(await accueil.logoEntete().evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0), true);
    assert.deepEqual(await accueil.libellesModules(), MODULES);
  });

  it('names the page in French with the accent theme colour', async () => {
    const { page, accueil } = await nouvellePage();
    await accueil.ouvrir();
    assert.equal(await page.title(), 'TALVIK Garolan Pro — Application hors ligne TALVIK');
    assert.equal(await page.locator('html').getAttribute('lang'), 'fr');
    assert.equal(await page.locator('meta[name="theme-color"]').getAttribute('content'), '#1D3F91');
    const accent = await accueil.titreEntete().evaluate((e) => getComputedStyle(e).backgroundColor);
    assert.equal(accent, 'rgb(29, 63, 145)');
  });

  it('serves the icons and logos with their content types', async () => {
    const { contexte } = await nouvellePage();
    const attendus: Array<[string, string]> = [
      ['favicon.svg', 'image/svg+xml'],
      ['icon-256.png', 'image/png'],
      ['icon-512.png', 'image/png'],
      ['icones/document.svg', 'image/svg+xml'],
      ['icones/caisse.svg', 'image/svg+xml'],
      ['icones/chevron-gauche.svg', 'image/svg+xml'],
      ['medias/logos/talvik-garolan-pro-marque.svg', 'image/svg+xml'],
      ['medias/logos/talvik-garolan-pro-logotype.svg', 'image/svg+xml'],
    ];
    for (const [chemin, type] of attendus) {
      const reponse = await contexte.request.get(new URL(chemin, serveur.url).href);
      assert.equal(reponse.status(), 200, chemin);
      assert.equal(reponse.headers()['content-type']?.split(';')[0]?.trim(), type, chemin);
      const corps = await reponse.body();
      if (type === 'image/png') assert.deepEqual([...corps.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47], chemin);
      else assert.match(corps.toString('utf8'), /<svg[\s>]/, chemin);
    }
    const absent = await contexte.request.get(new URL('icones/absente.svg', serveur.url).href);
    assert.equal(absent.status(), 404);
  });

  it('starts from a deep link, where the server answers with the page itself', async () => {
    const { accueil, surveillance } = await nouvellePage();
    await accueil.ouvrir('/rejoindre-equipe/abc');
    assert.deepEqual(await accueil.libellesModules(), MODULES);
    assert.deepEqual(surveillance.reponsesEnEchec, []);
  });

  it('runs without console errors, without a host bridge and without leaving 127.0.0.1', async () => {
    const { page, accueil, surveillance } = await nouvellePage();
    await accueil.ouvrir();
    await page.waitForLoadState('networkidle');
    assert.equal(await page.evaluate(() => 'talvikHost' in window), false);
    assert.deepEqual(surveillance.erreursConsole, []);
    assert.deepEqual(surveillance.reponsesEnEchec, []);
    assert.deepEqual(surveillance.requetesExternes, []);
  });

  it("starts under the desktop window's content security policy", async () => {
    const { page, accueil, surveillance } = await nouvellePage();
    await page.route(accueil.url(), async (route) => {
      const reponse = await route.fetch();
      await route.fulfill({ response: reponse, headers: { ...reponse.headers(), 'content-security-policy': POLITIQUE_FENETRE } });
    });
    const violations: string[] = [];
    await page.exposeFunction('signalerViolation', (texte: string) => void violations.push(texte));
    await page.addInitScript(() => {
      document.addEventListener('securitypolicyviolation', (e) => {
        (window as unknown as { signalerViolation(t: string): void }).signalerViolation(`${e.violatedDirective} ${e.blockedURI}`);
      });
    });
    await accueil.ouvrir();
    await page.waitForLoadState('networkidle');
    assert.deepEqual(violations, []);
    assert.deepEqual(surveillance.erreursConsole, []);
  });

  it('lays out the frame and dashboard at phone, tablet and wide sizes, light and dark', async () => {
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    const tailles = [
      ['telephone', 390, 844],
      ['tablette', 800, 1000],
      ['large', 1366, 900],
    ] as const;
    for (const theme of ['clair', 'sombre'] as const) {
      for (const [nom, width, height] of tailles) {
        const { page, accueil, surveillance } = await nouvellePage({ width, height });
        await page.addInitScript((t) => localStorage.setItem('talvik-theme', t), theme);
        await accueil.ouvrir();
        await page.waitForLoadState('networkidle');
        assert.equal(await page.locator('html').getAttribute('data-talvik-theme'), theme);
        assert.equal(await accueil.deborde(), false, `${nom} : défilement horizontal`);
        assert.deepEqual(await accueil.libellesModules(), nom === 'telephone' ? MODULES_COURTS : MODULES);
        // Each layout has its own way around: bottom bar on a phone, side bar (narrow or wide) elsewhere.
        assert.equal(await page.locator('nav.talvik-inferieure').count(), nom === 'telephone' ? 1 : 0, nom);
        const laterale = page.locator('nav.talvik-laterale');
        if (nom === 'telephone') assert.equal(await laterale.count(), 0);
        else assert.equal(Math.round((await laterale.boundingBox())!.width), nom === 'tablette' ? 80 : 248);
        assert.equal(await page.locator('html').evaluate((h) => h.classList.contains('talvik-apk-phone')), nom === 'telephone');
        for (const acces of await page.locator('.talvik-acces').all()) {
          const boite = await acces.boundingBox();
          assert.ok(boite && boite.x >= 0 && boite.x + boite.width <= width, `${nom} : accès hors de l'écran`);
        }
        // The module icons are CSS masks: a wrong URL shows nothing and raises no console error.
        const icones = await page.locator('.talvik-acces .talvik-icone').evaluateAll((elements) =>
          elements.map((e) => `/icones/${(e as HTMLElement).dataset['icone']}.svg`),
        );
        assert.equal(icones.length, MODULES.length);
        for (const icone of icones) assert.ok(surveillance.chargees.has(icone), `${nom} : ${icone} non chargée`);
        await page.screenshot({ path: `${DOSSIER_CAPTURES}/accueil-${theme}-${nom}-${width}x${height}.png`, fullPage: true });
        if (nom !== 'large') {
          await page.getByRole('button', { name: nom === 'telephone' ? 'Plus' : 'Menu principal', exact: true }).click();
          await page.locator('nav.talvik-tiroir').waitFor();
          await page.screenshot({ path: `${DOSSIER_CAPTURES}/tiroir-${theme}-${nom}-${width}x${height}.png` });
        }
        assert.deepEqual(surveillance.reponsesEnEchec, [], nom);
        assert.deepEqual(surveillance.erreursConsole, [], nom);
      }
    }
  });

  it('keeps the chosen theme across a reload', async () => {
    const { page, accueil } = await nouvellePage();
    await accueil.ouvrir();
    assert.equal(await page.locator('html').getAttribute('data-talvik-theme'), 'clair');
    await page.getByRole('button', { name: 'Changer de thème', exact: true }).click();
    assert.equal(await page.locator('html').getAttribute('data-talvik-theme'), 'sombre');
    await page.reload();
    await accueil.attendreTableau();
    assert.equal(await page.locator('html').getAttribute('data-talvik-theme'), 'sombre');
  });
});
