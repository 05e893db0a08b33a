// A collaborator's phone against a real headless Wi-Fi server on 127.0.0.1, the main device's side
// played through the host commands: the invitation link, the code, first access, a repair order
// reaching the server, a published change seen at the next refresh, a Wi-Fi outage with the offline
// queue drained once, a version conflict, a revoked session; the same login on a page without
// crypto.subtle (plain http on a phone), through the hashing worker, with the page still painting.
import assert from 'node:assert/strict';
import { pbkdf2Sync } from 'node:crypto';
import { mkdir } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { lancerChromium, surveiller } from '../support/chromium.ts';
import { fautesDisposition } from './support/disposition.ts';
import { demarrerMaitreWifi, type MaitreWifi } from './support/maitreWifi.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const hacher = (secret: string, sel: string) => pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');
const SEL_ALI = '0123456789abcdef0123456789abcdef';
const SEL_MOUSSA = 'fedcba9876543210fedcba9876543210';

const ORDRE = {
  id: 'or-1',
  numero_fiche: 'OR-0001',
  date_entree: '02/03/2026',
  date_sortie: '03/03/2026',
  immatriculation_modele: 'BZ-4455-CG',
  nom_client: 'M. Bissila',
  type_client: 'Taxi urbain',
  panne_intervention: 'Vidange & Filtres',
  quantite: 1,
  prix_unitaire: 20000,
  montant_total: 20000,
  montant_verse: 20000,
  reste_a_payer: 0,
  mode_paiement: 'Espèces',
  statut: 'En réparation',
  version_enregistrement: 2,
  cree_le: '2026-03-02T08:00:00.000Z',
};

function instantane(ordres: unknown[]) {
  return {
    app_nom: 'TALVIK Garolan Pro',
    app_version: '1.0.1',
    identifiant_paquet: 'com.talvik.garolan.collab',
    structure: { nomOrganisme: 'Garage du Centre' },
    comptes: [
      { id: 'c-ali', identifiant: 'Ali', nom_complet: 'Ali Ouédraogo', role: 'gestionnaire', actif: true, sel_hex: SEL_ALI, pin_hash_hex: hacher('111111', SEL_ALI), mot_de_passe_hash_hex: hacher('initial1', SEL_ALI), premier_acces: true },
      { id: 'c-moussa', identifiant: 'moussa', nom_complet: 'Moussa Diallo', role: 'operateur', actif: true, sel_hex: SEL_MOUSSA, pin_hash_hex: hacher('333333', SEL_MOUSSA), mot_de_passe_hash_hex: '', premier_acces: false },
    ],
    invitations: [{ code: '482913', statut: 'active', expire_le_ms: Date.now() + 15 * 60_000, collaborateur_id: 'c-ali', identifiant: 'ali' }],
    tables: { ordres_reparation: ordres, tarifs_main_oeuvre: [], stocks_pieces: [], clients_vehicules: [], caisse_garage: [] },
    tombstones: [],
  };
}

type Mutation = { op_uuid: string; type: string; record?: Record<string, unknown>; utilisateur?: string };
const tirer = async (maitre: MaitreWifi) => (await maitre.commande('tirer_mutations_wifi')) as { mutations: Mutation[]; comptes_maj: Record<string, unknown>[] | null };
const champ = (page: Page, cle: string) => page.locator(`[name="${cle}"]`);
const bandeau = (page: Page) => page.locator('.talvik-bandeau-collab');

async function nouvelOrdre(page: Page, plaque: string) {
  await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
  // The phone's list shows the number, the date and the total: the plate doubles as the number.
  await champ(page, 'numero_fiche').fill(plaque);
  await champ(page, 'immatriculation_modele').fill(plaque);
  await champ(page, 'nom_client').fill('Client Wi-Fi');
  await champ(page, 'quantite').fill('1');
  await champ(page, 'prix_unitaire').fill('15000');
  await champ(page, 'montant_verse').fill('5000');
  await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
}

describe('collaborator phone against the Wi-Fi server', { timeout: 180_000 }, () => {
  let maitre: MaitreWifi;
  let navigateur: Browser;
  let contexte: BrowserContext;
  let page: Page;

  before(async () => {
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    maitre = await demarrerMaitreWifi(instantane([ORDRE]), 47_893);
    navigateur = await lancerChromium();
    contexte = await navigateur.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
    page = await contexte.newPage();
  });
  after(async () => {
    await navigateur?.close();
    await maitre?.fermer();
  });

  it('opens the invitation link on the join screen with the code filled in, laid out at 390 and 800 px', async () => {
    const surveillance = surveiller(page);
    await page.goto(new URL('rejoindre-equipe?invite=482913', maitre.url).href);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.equal(await champ(page, 'code').inputValue(), '482913');
    await page.getByText('TALVIK Garolan Pro · Garage du Centre').waitFor();
    assert.deepEqual(await fautesDisposition(page), [], '390×844');
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/collaborateur-rejoindre-390.png`, fullPage: true });
    await page.setViewportSize({ width: 800, height: 1000 });
    // The frame changes layout on the resize's next frames: the phone's bottom bar leaves first.
    await page.locator('.talvik-inferieure').waitFor({ state: 'detached' });
    assert.deepEqual(await fautesDisposition(page), [], '800×1000');
    await page.setViewportSize({ width: 390, height: 844 });
    assert.deepEqual(surveillance.requetesExternes, []);
  });

  it('joins with the code and goes through first access; the new hashes reach the main device', async () => {
    await page.getByRole('button', { name: "Valider le code d'invitation" }).click();
    await page.getByText('Invitation validée pour Ali Ouédraogo. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.').waitFor();
    assert.equal(await champ(page, 'identifiant').inputValue(), 'Ali');
    await page.getByText('Premier accès — Personnalisation obligatoire').waitFor();
    await champ(page, 'motDePasse').fill('initial1');
    await champ(page, 'pin').fill('111111');
    await champ(page, 'nouveauMotDePasse').fill('perso123');
    await champ(page, 'confirmationMotDePasse').fill('perso123');
    await champ(page, 'nouveauPin').fill('222222');
    await champ(page, 'confirmationPin').fill('222222');
    await page.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await bandeau(page).getByText('Connecté au Wi-Fi équipe · Ali Ouédraogo (Gestionnaire)').waitFor({ timeout: 20_000 });
    const pris = await tirer(maitre);
    const ali = pris.comptes_maj?.find((c) => c.id === 'c-ali');
    assert.equal(ali?.premier_acces, false);
    assert.equal(ali?.pin_hash_hex, hacher('222222', String(ali?.sel_hex)));
    assert.equal(ali?.mot_de_passe_hash_hex, hacher('perso123', String(ali?.sel_hex)));
  });

  it('shows the banner laid out at 390 and 800 px', async () => {
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/collaborateur-bandeau-390.png` });
    assert.deepEqual(await fautesDisposition(page), [], '390×844');
    await page.setViewportSize({ width: 800, height: 1000 });
    // The frame changes layout on the resize's next frames: the phone's bottom bar leaves first.
    await page.locator('.talvik-inferieure').waitFor({ state: 'detached' });
    assert.deepEqual(await fautesDisposition(page), [], '800×1000');
    await page.setViewportSize({ width: 390, height: 844 });
  });

  it('creates a repair order that reaches the main device once, in the collaborator\'s name', async () => {
    await page.locator('.talvik-acces').first().click();
    await page.getByText('OR-0001').first().waitFor();
    await nouvelOrdre(page, 'CG-101-AB');
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    const pris = await tirer(maitre);
    const recus = pris.mutations.filter((m) => m.record?.immatriculation_modele === 'CG-101-AB');
    assert.equal(recus.length, 1);
    assert.equal(recus[0]?.utilisateur, 'Ali');
    assert.equal(recus[0]?.record?.version_enregistrement, 1);
  });

  it('sees a change published by the main device at its next refresh', async () => {
    const publie = { ...ORDRE, id: 'or-2', numero_fiche: 'OR-0002', immatriculation_modele: 'PUB-777-MA', version_enregistrement: 1 };
    await maitre.publier(instantane([ORDRE, publie]));
    await page.getByText('OR-0002').first().waitFor({ timeout: 10_000 });
  });

  it('keeps a change made while the server is away, then sends it once when it is back', async () => {
    await maitre.couper();
    await nouvelOrdre(page, 'HL-202-OFF');
    await page.getByText('Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.').waitFor();
    await bandeau(page).getByText(/^Hors ligne \(brouillons locaux actifs\) · Ali Ouédraogo/).waitFor();
    await bandeau(page).getByText('· 1 opération(s) en attente').waitFor();
    await page.getByText('HL-202-OFF').first().waitFor();
    assert.equal(await bandeau(page).evaluate((e) => getComputedStyle(e).backgroundColor), 'rgb(180, 83, 9)');
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/collaborateur-hors-ligne-390.png` });

    await maitre.redemarrer();
    await bandeau(page).getByText(/^Connecté au Wi-Fi équipe/).waitFor({ timeout: 15_000 });
    await page.waitForFunction(() => !document.querySelector('.talvik-bandeau-collab')?.textContent?.includes('en attente'));
    assert.equal(await page.evaluate(() => localStorage.getItem('talvik-wifi-offline-queue')), null);
    const premier = await tirer(maitre);
    await page.waitForTimeout(5_000); // one more 4-second turn: nothing may be sent again
    const second = await tirer(maitre);
    const envois = [...premier.mutations, ...second.mutations].filter((m) => m.record?.immatriculation_modele === 'HL-202-OFF');
    assert.equal(envois.length, 1);
  });

  it('keeps the session through a reload; a new tab starts at the join screen', async () => {
    await page.reload();
    await bandeau(page).getByText(/^Connecté au Wi-Fi équipe/).waitFor({ timeout: 10_000 });
    const autre = await contexte.newPage();
    await autre.goto(maitre.url);
    await autre.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    await autre.close();
  });

  it('a version conflict opens the dialog with both choices; keeping the local version forces it', async () => {
    await page.locator('.talvik-acces').first().click();
    await page.getByText('OR-0001').first().click();
    await page.getByRole('heading', { name: /^Fiche Ordre de réparation/ }).waitFor();
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    await page.getByRole('heading', { name: 'Modifier — Ordre de réparation' }).waitFor();
    await maitre.publier(instantane([{ ...ORDRE, nom_client: 'Changé au garage', version_enregistrement: 5 }]));
    await champ(page, 'nom_client').fill('Changé sur le téléphone');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    const dialogue = page.getByRole('dialog');
    await dialogue.getByText('Conflit Wi-Fi (HTTP 409)').waitFor();
    await dialogue.getByRole('button', { name: 'Prendre la version distante' }).waitFor();
    await page.screenshot({ path: `${DOSSIER_CAPTURES}/collaborateur-conflit-390.png` });
    await dialogue.getByRole('button', { name: 'Garder ma version locale' }).click();
    await dialogue.waitFor({ state: 'detached' });
    const pris = await tirer(maitre);
    const force = pris.mutations.find((m) => m.record?.id === 'or-1');
    assert.equal(force?.record?.nom_client, 'Changé sur le téléphone');
    assert.equal(force?.record?.version_enregistrement, 6);
  });

  it('a revoked session goes back to the join screen with the owner\'s message', async () => {
    const jeton = await page.evaluate(() => sessionStorage.getItem('talvik-wifi-secondary-token'));
    assert.ok(jeton);
    await maitre.commande('revoquer_session_wifi', { token: jeton });
    await page.getByText('Session révoquée par le Propriétaire.').waitFor({ timeout: 10_000 });
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem('talvik-wifi-secondary-token')), null);
  });

  it('without crypto.subtle the login hashes in the worker: the PIN check runs off the page thread, frames keep coming', async () => {
    const insecure = await navigateur.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
    // Plain JavaScript text: the test runner's compiler would add helpers to a function handed over as is.
    // A phone on http://192.168.x.y has no SubtleCrypto outside a secure context.
    await insecure.addInitScript(`
      Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined, configurable: true });
      window.ecartMax = 0;
      window.mesurer = false;
      let avant = 0;
      const image = (t) => {
        if (window.mesurer && avant > 0) window.ecartMax = Math.max(window.ecartMax, t - avant);
        avant = t;
        requestAnimationFrame(image);
      };
      requestAnimationFrame(image);
    `);
    const p = await insecure.newPage();
    let workers = 0;
    p.on('worker', () => void workers++);
    await p.goto(maitre.url + 'rejoindre-equipe');
    assert.equal(await p.evaluate(() => typeof crypto.subtle), 'undefined');
    await p.getByRole('tab', { name: 'Connexion directe' }).click();
    await champ(p, 'identifiant').fill('moussa');
    await champ(p, 'pin').fill('333333');
    await p.evaluate(() => {
      (window as unknown as { mesurer: boolean }).mesurer = true;
    });
    const requeteLogin = p.waitForRequest((r) => r.url().endsWith('/api/wifi/login'));
    const debut = Date.now();
    await p.getByRole('button', { name: "Se connecter à l'équipe" }).click();
    await requeteLogin;
    const dureeMs = Date.now() - debut;
    const ecartMax = await p.evaluate(() => (window as unknown as { ecartMax: number }).ecartMax);
    await bandeau(p).getByText('Connecté au Wi-Fi équipe · Moussa Diallo (Opérateur)').waitFor({ timeout: 10_000 });
    console.log(`PIN check without crypto.subtle: ${dureeMs} ms (salt request included), longest frame gap ${ecartMax.toFixed(0)} ms`);
    assert.ok(workers >= 1, 'the hash ran in a worker');
    // The duration is printed, not judged: on a loaded machine it says more about the machine. The
    // frame gap tells a worker from the page's own thread, where 600,000 rounds hold it for seconds.
    assert.ok(ecartMax < 800, `longest frame gap ${ecartMax} ms`);
    await insecure.close();
  });
});
