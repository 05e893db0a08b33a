// The date field in Chromium, mounted alone on the app's page (no form screen carries it yet): real
// keyboard, clipboard, mouse and touch; the calendar popup; its place in the viewport; screenshots
// of the open popup at phone, tablet and wide sizes in both themes.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Browser, BrowserContext, BrowserContextOptions } from 'playwright-core';
import { PageDate, type ChampBanc, type Theme } from './page-models/pageDate.ts';
import { lancerChromium, surveiller } from '../support/chromium.ts';
import { demarrerModeNavigateur, type ModeNavigateur } from '../support/garolan.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const ENTREE = "Date d'entrée au garage";
const SORTIE = 'Date de sortie prévue';
const CHAMPS: ChampBanc[] = [
  { cle: 'date_entree', libelle: ENTREE, libelleCourt: 'Date entrée', valeur: '', obligatoire: true, largeur: 50 },
  { cle: 'date_sortie', libelle: SORTIE, libelleCourt: 'Date sortie prévue', valeur: '', largeur: 50 },
];
const avecValeur = (valeur: string): ChampBanc[] => [{ ...CHAMPS[0]!, valeur }, CHAMPS[1]!];

const TAILLES = {
  telephone: { width: 390, height: 844 },
  tablette: { width: 800, height: 1000 },
  large: { width: 1366, height: 900 },
} as const;

describe('date field in the browser', { timeout: 180_000 }, () => {
  let serveur: ModeNavigateur;
  let navigateur: Browser;
  const contextes: BrowserContext[] = [];

  async function ouvrir(champs: ChampBanc[], options: BrowserContextOptions = {}, theme: Theme = 'clair') {
    const contexte = await navigateur.newContext({ viewport: TAILLES.large, locale: 'fr-FR', ...options });
    contextes.push(contexte);
    const page = await contexte.newPage();
    const surveillance = surveiller(page);
    const banc = new PageDate(page);
    await banc.ouvrir(serveur.url, champs, theme);
    return { page, banc, entree: banc.champ(ENTREE), sortie: banc.champ(SORTIE), surveillance, contexte };
  }

  before(async () => {
    serveur = await demarrerModeNavigateur();
    navigateur = await lancerChromium();
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
  });

  after(async () => {
    for (const c of contextes) await c.close().catch(() => {});
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('masks real keystrokes 2, 0, 1, 1, 2, 0, 2, 6 into "20/11/2026"', async () => {
    const { page, banc, entree, surveillance } = await ouvrir(CHAMPS);
    await entree.entree().click();
    const vus: string[] = [];
    for (const touche of '20112026') {
      await page.keyboard.press(touche);
      vus.push(await entree.valeur());
    }
    assert.deepEqual(vus, ['2', '20', '20/1', '20/11', '20/11/2', '20/11/20', '20/11/202', '20/11/2026']);
    assert.equal((await banc.rapports()).at(-1), 'date_entree=20/11/2026');
    // The eleventh character is refused by the entry itself.
    await page.keyboard.press('7');
    assert.equal(await entree.valeur(), '20/11/2026');
    assert.equal(await entree.erreur().count(), 0);
    assert.deepEqual(surveillance.erreursConsole, []);
  });

  it('shows the messages of typing and of leaving the entry', async () => {
    const { page, entree } = await ouvrir(CHAMPS);
    await entree.entree().click();
    await page.keyboard.type('32');
    assert.equal(await entree.erreur().innerText(), 'Le jour doit être compris entre 01 et 31.');
    assert.equal(await entree.entree().getAttribute('aria-invalid'), 'true');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('1022026');
    assert.equal(await entree.valeur(), '31/02/2026');
    assert.equal(await entree.erreur().innerText(), "La date 31/02/2026 n'existe pas dans le calendrier.");

    await entree.entree().fill('');
    await page.keyboard.type('2011');
    await page.keyboard.press('Tab');
    assert.equal(await entree.erreur().innerText(), 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).');
  });

  it('deletes digits through the slashes with Backspace', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11/2026'));
    await entree.entree().click();
    await page.keyboard.press('End');
    for (let i = 0; i < 4; i++) await page.keyboard.press('Backspace');
    assert.equal(await entree.valeur(), '20/11');
    // Caret just after the first slash: Backspace removes the day's last digit, not only the slash.
    await entree.entree().evaluate((e: HTMLInputElement) => e.setSelectionRange(3, 3));
    await page.keyboard.press('Backspace');
    assert.equal(await entree.valeur(), '21/1');
    assert.deepEqual(await entree.selection(), [1, 1]);
  });

  it('turns a pasted ISO date into "20/11/2026", from the clipboard and from inserted text', async () => {
    const { page, entree, sortie, contexte } = await ouvrir(CHAMPS);
    await contexte.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.url });
    await page.evaluate(() => navigator.clipboard.writeText('2026-11-20'));
    await entree.entree().click();
    await page.keyboard.press('Control+V');
    assert.equal(await entree.valeur(), '20/11/2026');

    await sortie.entree().click();
    await page.keyboard.insertText('2026-11-20');
    assert.equal(await sortie.valeur(), '20/11/2026');
  });

  it('selects the part under the caret on a double click, so typing replaces it', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11/2026'));
    const boite = (await entree.entree().boundingBox())!;
    // Characters are equal-width digits; aim at the month ("11", characters 3 and 4).
    const largeurTexte = await entree.entree().evaluate((e: HTMLInputElement) => {
      const mesure = document.createElement('canvas').getContext('2d')!;
      const style = getComputedStyle(e);
      mesure.font = `${style.fontSize} ${style.fontFamily}`;
      return { debut: parseFloat(style.paddingLeft), largeur: mesure.measureText(e.value).width };
    });
    const x = boite.x + largeurTexte.debut + (largeurTexte.largeur * 4) / 10;
    await page.mouse.dblclick(x, boite.y + boite.height / 2);
    assert.deepEqual(await entree.selection(), [3, 5]);
    await page.keyboard.type('12');
    assert.equal(await entree.valeur(), '20/12/2026');
  });

  it('selects the part under the caret on two quick touches', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11/2026'), { viewport: TAILLES.telephone, hasTouch: true, isMobile: true });
    const boite = (await entree.entree().boundingBox())!;
    const x = boite.x + boite.width - 12;
    await page.touchscreen.tap(x, boite.y + boite.height / 2);
    await page.touchscreen.tap(x, boite.y + boite.height / 2);
    assert.deepEqual(await entree.selection(), [6, 10]);
  });

  it('opens the popup on November 2026 with six empty cells and the 20th marked, and takes a chosen day', async () => {
    const { banc, entree } = await ouvrir(avecValeur('20/11/2026'));
    await entree.ouvrirCalendrier();
    assert.equal(await entree.listeMois().inputValue(), '10');
    assert.equal(await entree.listeAnnee().inputValue(), '2026');
    assert.equal(await entree.cellulesVides().count(), 6);
    assert.equal(await entree.jours().count(), 30);
    assert.equal(await entree.jourActif().innerText(), '20');
    // Sunday column: the 1st sits under "Di".
    const [premier, dimanche] = await Promise.all([
      entree.jour('1 novembre 2026').boundingBox(),
      entree.popup().getByText('Di', { exact: true }).boundingBox(),
    ]);
    assert.ok(Math.abs(premier!.x + premier!.width / 2 - (dimanche!.x + dimanche!.width / 2)) < 2);

    await entree.listeMois().selectOption({ label: 'Février' });
    await entree.listeAnnee().selectOption('2024');
    await entree.jour('29 février 2024').click();
    assert.equal(await entree.popup().count(), 0);
    assert.equal(await entree.valeur(), '29/02/2024');
    assert.equal((await banc.rapports()).at(-1), 'date_entree=29/02/2024');
  });

  it('sets today with "Aujourd\'hui" and closes with "Fermer"', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11'));
    await entree.entree().focus();
    await entree.entree().blur();
    assert.equal(await entree.erreur().count(), 1);
    await entree.ouvrirCalendrier();
    await entree.bouton('Fermer').click();
    assert.equal(await entree.popup().count(), 0);
    await entree.ouvrirCalendrier();
    await entree.bouton("Aujourd'hui").click();
    const aujourdhui = await page.evaluate(() => {
      const d = new Date();
      return `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')}/${d.getFullYear()}`;
    });
    assert.equal(await entree.valeur(), aujourdhui);
    assert.equal(await entree.erreur().count(), 0);
  });

  it('closes on Escape, which the page behind never sees, and then lets Escape through', async () => {
    const { page, banc, entree } = await ouvrir(avecValeur('20/11/2026'));
    await entree.ouvrirCalendrier();
    await page.keyboard.press('Escape');
    assert.equal(await entree.popup().count(), 0);
    assert.equal(await banc.echappementsVus(), 0);
    await page.keyboard.press('Escape');
    assert.equal(await banc.echappementsVus(), 1);
  });

  it('closes on a press outside the field, not inside it, and on the back request', async () => {
    const { banc, entree } = await ouvrir(avecValeur('20/11/2026'));
    await entree.ouvrirCalendrier();
    await entree.entree().click();
    await entree.listeAnnee().click();
    await entree.listeAnnee().press('Escape');
    assert.equal(await entree.popup().isVisible(), true);
    await banc.horsDuChamp().click();
    assert.equal(await entree.popup().count(), 0);

    await entree.ouvrirCalendrier();
    assert.equal(await banc.selecteurDateOuvert(), true);
    await banc.demandeRetour();
    await entree.popup().waitFor({ state: 'detached' });
    assert.equal(await banc.selecteurDateOuvert(), false);
  });

  it('presets the system picker to the field\'s date and takes the date it returns', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11/2026'));
    await entree.ouvrirCalendrier();
    const systeme = entree.popup().locator('input[type="date"]');
    assert.equal(await systeme.inputValue(), '2026-11-20');
    // Headless Chromium draws no picker; what it gives back is a change event with an ISO value.
    await page.evaluate(() => {
      const e = document.querySelector<HTMLInputElement>('.talvik-calendrier input[type="date"]')!;
      e.showPicker = () => {
        (window as unknown as { ouvertures: number }).ouvertures = 1;
      };
    });
    await entree.bouton('Système').click();
    assert.equal(await page.evaluate(() => (window as unknown as { ouvertures?: number }).ouvertures), 1);
    await systeme.fill('2031-07-04');
    assert.equal(await entree.valeur(), '04/07/2031');
    assert.equal(await entree.popup().count(), 0);
  });

  for (const [nom, viewport] of [
    ['a 360 px phone', { width: 360, height: 640 }],
    ['a 390 px phone', TAILLES.telephone],
  ] as const) {
    it(`keeps the dates and the popup whole on ${nom}, for the right-hand field too, with 44 px targets`, async () => {
      const { page, sortie } = await ouvrir(
        CHAMPS.map((c) => ({ ...c, valeur: '28/09/2026' })),
        { viewport },
      );
      const debordements = await page
        .locator('input.talvik-date__entree')
        .evaluateAll((els) => els.filter((e) => e.scrollWidth > e.clientWidth).length);
      assert.equal(debordements, 0, 'a half-width entry cuts its date');
      await sortie.ouvrirCalendrier();
      const boite = (await sortie.popup().boundingBox())!;
      assert.ok(boite.x >= 0 && boite.y >= 0, JSON.stringify(boite));
      assert.ok(boite.x + boite.width <= viewport.width && boite.y + boite.height <= viewport.height, JSON.stringify(boite));
      const cibles = await sortie.popup().locator('button, select').evaluateAll((els) =>
        els.map((e) => {
          const r = e.getBoundingClientRect();
          return { nom: e.getAttribute('aria-label') ?? e.textContent, largeur: r.width, hauteur: r.height };
        }),
      );
      const petites = cibles.filter((c) => c.hauteur < 44 || c.largeur < 44);
      assert.deepEqual(petites, []);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth), false);
    });
  }

  it('opens above a field near the bottom of the window rather than below the fold', async () => {
    const { page, entree } = await ouvrir(avecValeur('20/11/2026'), { viewport: { width: 800, height: 600 } });
    await page.evaluate(() => {
      const carte = document.querySelector<HTMLElement>('.talvik-carte')!;
      carte.style.marginTop = '420px';
    });
    await entree.ouvrirCalendrier();
    const [champ, popup] = await Promise.all([entree.entree().boundingBox(), entree.popup().boundingBox()]);
    assert.ok(popup!.y + popup!.height <= champ!.y, `${JSON.stringify(popup)} / ${JSON.stringify(champ)}`);
    assert.ok(popup!.y >= 0);
  });

  for (const theme of ['clair', 'sombre'] as const) {
    for (const [taille, viewport] of Object.entries(TAILLES)) {
      it(`screenshot of the open popup, ${theme} theme, ${taille}`, async () => {
        const champs: ChampBanc[] = [
          { ...CHAMPS[0]!, valeur: '20/11/2026', largeur: 50 },
          { ...CHAMPS[1]!, valeur: '20/11', largeur: 50, erreurFormulaire: 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).' },
        ];
        const { page, entree, surveillance } = await ouvrir(champs, { viewport }, theme);
        await entree.ouvrirCalendrier();
        await entree.jour('12 novembre 2026').hover();
        await page.screenshot({ path: `${DOSSIER_CAPTURES}/dates-${theme}-${viewport.width}x${viewport.height}.png` });
        assert.deepEqual(surveillance.erreursConsole, []);
        assert.deepEqual(surveillance.requetesExternes, []);
      });
    }
  }
});
