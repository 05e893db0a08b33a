// The whole team over Wi-Fi with two real clients: the owner in the desktop window starts sharing on
// the Équipe screen and creates a collaborator with an invitation; a phone (Chromium at 390×844) opens
// the invitation link on 127.0.0.1 (never the LAN address the window shows), joins, goes through
// first access and creates a repair order that the window lists and journals under the
// collaborator's name; the owner's change reaches the phone at its next refresh; with sharing
// stopped from the window the phone keeps its change in the offline queue and sends it once sharing
// is back; revoking the device from the sharing card sends the phone back to the join screen.
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Browser, Page } from 'playwright-core';
import { lancerChromium, surveiller, type Surveillance } from '../support/chromium.ts';
import type { Session } from '../support/webdriver.ts';
import { jusqua, menu, saisir as saisirFenetre } from '../support/equipeWifi.ts';
import { cliquer, installerProprietaire, ouvrirFenetre, type Fenetre, lireBase } from '../support/fenetreBureau.ts';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const travail = mkdtempSync(join(tmpdir(), 'garolan-equipe-'));
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const BADGE = `document.querySelector('.talvik-partage__badge')?.textContent ?? ''`;


type Ligne = Record<string, unknown>;

async function ordresEtJournal(s: Session): Promise<{ ordres: Ligne[]; journal: Ligne[] }> {
  const lu = await s.executeAsync<[Ligne[], Ligne[]] | null>(lireBase, [[['ordres_reparation', null], ['journal', null]]]);
  return { ordres: lu?.[0] ?? [], journal: lu?.[1] ?? [] };
}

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

describe('owner window and collaborator phone on the same Wi-Fi team', { timeout: 300_000 }, () => {
  let fenetre: Fenetre;
  let navigateur: Browser;
  let page: Page;
  let surveillance: Surveillance;
  let port = 0;
  let listeOuverteSuit = false;

  before(async () => {
    fenetre = await ouvrirFenetre(binaire, ['--donnees', join(travail, 'profil')], {
      XDG_DATA_HOME: join(travail, 'xdg'),
      LOCALAPPDATA: join(travail, 'local'),
    });
    await installerProprietaire(fenetre.session);
    navigateur = await lancerChromium();
    const contexte = await navigateur.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
    page = await contexte.newPage();
    surveillance = surveiller(page);
  });
  after(async () => {
    await navigateur?.close();
    await fenetre?.fermer();
  });

  it('the phone opens the invitation of a collaborator created in the window and goes through first access', async () => {
    const s = fenetre.session;
    await menu(s, 'Équipe');
    await cliquer(s, 'Activer le partage Wi-Fi local');
    await s.waitFor(`return (${BADGE}).startsWith('Actif · http://');`);
    const badge = await s.execute<string>(`return ${BADGE};`);
    const adresse = new URL(badge.slice('Actif · '.length));
    port = Number(adresse.port);

    await saisirFenetre(s, { nomComplet: 'Ali Ouédraogo', identifiant: 'ali', motDePasse: 'atelier1', pin: '135790' }, `document.querySelector('form.talvik-comptes__formulaire')`);
    await cliquer(s, 'Créer collaborateur & invitation 15 min');
    await s.waitFor(`return !!document.querySelector('.talvik-invitation__lien')?.textContent;`);
    const [lien, code] = await s.execute<[string, string]>(
      `return [document.querySelector('.talvik-invitation__lien').textContent, document.querySelector('.talvik-invitation__code').textContent];`,
    );
    // The link is the one a phone on the LAN opens: the sharing address with the code.
    assert.equal(lien, `${adresse.origin}/rejoindre-equipe?invite=${code}`);
    const local = new URL(lien);
    local.hostname = '127.0.0.1';

    await page.goto(local.href);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.equal(await champ(page, 'code').inputValue(), code);
    await page.getByRole('button', { name: "Valider le code d'invitation" }).click();
    await page.getByText('Invitation validée pour Ali Ouédraogo.', { exact: false }).waitFor({ timeout: 10_000 });
    assert.equal(await champ(page, 'identifiant').inputValue(), 'ali');
    await page.getByText('Premier accès — Personnalisation obligatoire').waitFor();
    await champ(page, 'motDePasse').fill('atelier1');
    await champ(page, 'pin').fill('135790');
    await champ(page, 'nouveauMotDePasse').fill('perso123');
    await champ(page, 'confirmationMotDePasse').fill('perso123');
    await champ(page, 'nouveauPin').fill('222222');
    await champ(page, 'confirmationPin').fill('222222');
    await page.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }).click();
    await bandeau(page).getByText('Connecté au Wi-Fi équipe · Ali Ouédraogo (Opérateur)').waitFor({ timeout: 20_000 });
  });

  it("the phone's repair order reaches the window's store within seconds, journalled under the collaborator, and its list", async () => {
    const s = fenetre.session;
    await menu(s, MODULE1);
    await jusqua(s, `return [...document.querySelectorAll('h1')].some((h) => h.textContent === arguments[0]);`, [MODULE1]);

    await page.locator('.talvik-acces').first().click();
    await nouvelOrdre(page, 'CG-101-AB');
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    const envoye = Date.now();
    let lu = await ordresEtJournal(s);
    let ordre = lu.ordres.find((o) => o.immatriculation_modele === 'CG-101-AB');
    while (!ordre && Date.now() - envoye < 10_000) {
      await new Promise((r) => setTimeout(r, 200));
      lu = await ordresEtJournal(s);
      ordre = lu.ordres.find((o) => o.immatriculation_modele === 'CG-101-AB');
    }
    const delai = Date.now() - envoye;
    assert.ok(ordre, 'la fiche est dans la base du poste maître');
    assert.ok(delai <= 5_000, `arrivée dans la base de la fenêtre en ${delai} ms`);
    assert.equal(ordre.nom_client, 'Client Wi-Fi');
    const creations = lu.journal.filter((e) => e.cible === `ordres_reparation:${String(ordre.id)}` && e.action === 'CREATION');
    assert.deepEqual(creations.map((e) => e.utilisateur), ['ali']);

    // The list the owner had open when the record arrived, given one more second to follow.
    const ligne = `return [...document.querySelectorAll('tbody tr')].some((tr) => tr.textContent.includes('CG-101-AB'));`;
    await new Promise((r) => setTimeout(r, 1_000));
    listeOuverteSuit = await s.execute<boolean>(ligne);
    await menu(s, 'Accueil');
    await menu(s, MODULE1);
    await s.waitFor(ligne);
  });

  it(
    'the list open in the window shows the collaborator\'s record without being opened again',
    () => {
      assert.ok(listeOuverteSuit, 'la liste ouverte dans la fenêtre montre la fiche du collaborateur');
    },
  );

  it("the owner's change in the window shows on the phone at its next refresh", async () => {
    const s = fenetre.session;
    await jusqua(s, `const tr = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes('CG-101-AB'));
      const b = tr?.querySelector('button[aria-label="Modifier"]'); if (!b) return false; b.click(); return true;`);
    await s.waitFor(`return document.body.innerText.includes('Modifier — Ordre de réparation');`);
    await saisirFenetre(s, { numero_fiche: 'CG-101-GARAGE' });
    await cliquer(s, 'Mettre à jour');
    await s.waitFor(`return document.body.innerText.includes('Modifications enregistrées.');`);
    const modifie = Date.now();
    // The window publishes within its 2-second exchange, the phone refreshes every 4 seconds.
    await page.getByText('CG-101-GARAGE').first().waitFor({ timeout: 10_000 });
    console.log(`modification du Propriétaire vue sur le téléphone en ${Date.now() - modifie} ms`);
  });

  it('with sharing stopped from the window, the phone queues its change and sends it once sharing is back', async () => {
    const s = fenetre.session;
    await menu(s, 'Équipe');
    await cliquer(s, 'Arrêter le partage Wi-Fi');
    await s.waitFor(`return (${BADGE}) === 'Serveur Wi-Fi arrêté';`);

    await nouvelOrdre(page, 'HL-202-OFF');
    await page.getByText('Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.').waitFor({ timeout: 15_000 });
    await bandeau(page).getByText(/^Hors ligne/).waitFor();
    await bandeau(page).getByText('· 1 opération(s) en attente').waitFor();
    await page.getByText('HL-202-OFF').first().waitFor();

    await cliquer(s, 'Activer le partage Wi-Fi local');
    await s.waitFor(`return (${BADGE}).startsWith('Actif · http://');`);
    const badge = await s.execute<string>(`return ${BADGE};`);
    // The phone keeps the address it was opened on: sharing must come back on the same port.
    assert.equal(Number(new URL(badge.slice('Actif · '.length)).port), port, badge);

    await bandeau(page).getByText(/^Connecté au Wi-Fi équipe/).waitFor({ timeout: 15_000 });
    await page.waitForFunction(() => !document.querySelector('.talvik-bandeau-collab')?.textContent?.includes('en attente'), undefined, { timeout: 15_000 });
    const arrivee = async () => {
      const { ordres, journal } = await ordresEtJournal(s);
      const ordre = ordres.find((o) => o.immatriculation_modele === 'HL-202-OFF');
      return { ordre, creations: journal.filter((e) => ordre && e.cible === `ordres_reparation:${String(ordre.id)}`) };
    };
    const debut = Date.now();
    let lu = await arrivee();
    while (!lu.ordre && Date.now() - debut < 10_000) {
      await new Promise((r) => setTimeout(r, 200));
      lu = await arrivee();
    }
    assert.ok(lu.ordre, 'la fiche hors ligne est arrivée au poste maître');
    // Two more turns of the phone and of the window: the queued operation is applied once only.
    await new Promise((r) => setTimeout(r, 5_000));
    lu = await arrivee();
    assert.deepEqual(lu.creations.map((e) => [e.action, e.utilisateur]), [['CREATION', 'ali']]);
    assert.equal((await ordresEtJournal(s)).ordres.filter((o) => o.immatriculation_modele === 'HL-202-OFF').length, 1);
  });

  it('revoking the device in the sharing card sends the phone back to the join screen', async () => {
    const s = fenetre.session;
    await s.waitFor(`return document.body.innerText.includes('Appareils secondaires connectés (1)');`);
    await cliquer(s, 'Révoquer cet appareil');
    await s.waitFor(`return document.body.innerText.includes('Appareils secondaires connectés (0)');`);
    await page.getByText('Session révoquée par le Propriétaire.').waitFor({ timeout: 10_000 });
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.deepEqual(surveillance.requetesExternes, [], 'le téléphone ne parle qu’à 127.0.0.1');
  });
});
