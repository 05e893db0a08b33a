// Browser mode with its bridge, as on a PC without the embedded window: garolan opens the system
// browser (here a test opener that only notes the address) on the one-time address, Chromium follows
// it and gets the session cookie; the page then saves a PDF and an encrypted backup into the
// documents folder through the host, and starts Wi-Fi sharing that a second Chromium profile joins
// as a collaborator. Refused with 403 and no effect: a page of another origin, a request without the
// cookie, a forged Origin, another host name, and the secret used a second time.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';
import { createServer, request as requeteHttp, type Server } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { lancerChromium, surveiller, type Surveillance } from '../support/chromium.ts';
import { DOSSIER_APP, attendre, lancerAvecOuvreur, type ProgrammeAvecOuvreur } from '../support/navigateurAvecOuvreur.ts';
import { installerSiNecessaire } from '../support/installation.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';

const PHRASE = 'cle du garage 2026';
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';

/** The page's window as browser mode's bridge leaves it. */
type FenetrePont = Window & { talvikHost?: { modeNavigateur?: boolean; invoke(commande: string, argsJson: string): Promise<string> } };

interface Reponse {
  statut: number;
  corps: string;
}

/** A request with exactly the headers given (Host and Origin included), as another program could send. */
function envoyer(port: number, chemin: string, entetes: Record<string, string>, corps = '', methode = 'POST'): Promise<Reponse> {
  return new Promise((resoudre, rejeter) => {
    const r = requeteHttp(
      { host: '127.0.0.1', port, path: chemin, method: methode, headers: { ...entetes, 'Content-Length': Buffer.byteLength(corps) } },
      (reponse) => {
        let texte = '';
        reponse.setEncoding('utf8');
        reponse.on('data', (morceau: string) => (texte += morceau));
        reponse.on('end', () => resoudre({ statut: reponse.statusCode ?? 0, corps: texte }));
      },
    );
    r.on('error', rejeter);
    r.end(corps);
  });
}

describe('browser mode: the loopback bridge to the host', { timeout: 300_000 }, () => {
  let documents = '';
  let sortie: string[] = [];
  let port = 0;
  let adresse = '';
  let navigateur: Browser;
  let contexte: BrowserContext;
  let page: Page;
  let surveillance: Surveillance;
  let autreSite: Server;
  let cookie = '';
  let programme: ProgrammeAvecOuvreur | undefined;

  const fichiers = async () => (await readdir(documents).catch(() => [] as string[])).sort();
  const commandeFichier = (nom: string) =>
    JSON.stringify({
      commande: 'enregistrer_fichier_local',
      arguments: JSON.stringify({ dossierApp: DOSSIER_APP, nomFichier: nom, contenuBase64: 'aW50cnVz', ouvrirApres: false }),
    });
  const entetesPont = () => ({
    Host: `127.0.0.1:${port}`,
    Origin: `http://127.0.0.1:${port}`,
    'X-Talvik-Pont': '1',
    'Content-Type': 'application/json',
    Cookie: cookie,
  });

  before(async () => {
    programme = await lancerAvecOuvreur('garolan-pont-');
    ({ sortie, port, adresse, documents } = programme);

    navigateur = await lancerChromium();
    contexte = await navigateur.newContext({ viewport: { width: 1366, height: 900 }, locale: 'fr-FR', acceptDownloads: false });
    page = await contexte.newPage();
    surveillance = surveiller(page);

    // Another site on this machine: same host name, another port, so another origin.
    autreSite = createServer((_r, reponse) => {
      reponse.writeHead(200, { 'Content-Type': 'text/html' });
      reponse.end('<!doctype html><title>autre</title>');
    });
    await new Promise<void>((ok) => autreSite.listen(0, '127.0.0.1', ok));
  });

  after(async () => {
    await navigateur?.close();
    await programme?.arreter();
    await new Promise((r) => autreSite?.close(r));
  });

  it('opens the browser on a one-time address and gives the page an HttpOnly, SameSite=Strict session', async () => {
    assert.match(adresse, new RegExp(`^http://127\\.0\\.0\\.1:${port}/\\?jeton=[0-9a-f]{64}$`));
    // The secret goes to the opener only, never to the console.
    assert.ok(!sortie.some((l) => l.includes(new URL(adresse).searchParams.get('jeton')!)), sortie.join('\n'));
    assert.ok(sortie.includes('Application ouverte dans le navigateur.'), sortie.join('\n'));

    await page.goto(adresse);
    assert.equal(new URL(page.url()).search, '', 'the secret leaves the address bar');
    await installerSiNecessaire(page);
    await page.getByRole('heading', { level: 1, name: /^Tableau de bord/ }).waitFor();
    assert.equal(await page.evaluate(() => (window as FenetrePont).talvikHost?.modeNavigateur), true);
    const [session] = await contexte.cookies();
    assert.deepEqual([session?.name, session?.httpOnly, session?.sameSite], ['talvik_pont', true, 'Strict']);
    assert.equal(await page.evaluate(() => document.cookie.includes('talvik_pont')), false);
    cookie = `${session!.name}=${session!.value}`;
    assert.ok((await page.evaluate(() => (window as FenetrePont).talvikHost!.invoke('lire_source_appareil', '{}'))).length > 2);
  });

  it('saves a PDF and an encrypted backup in the documents folder through the host', async () => {
    const coquille = new PageCoquille(page);
    await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await page.locator('[data-total]').filter({ hasText: '15' }).waitFor();
    await coquille.entreeMenu(MODULE1).click();
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
    await page.getByRole('button', { name: 'Fiche vierge', exact: true }).click();
    const pdf = await attendre(async () => (await fichiers()).find((f) => f.startsWith('fiche-vierge-module1-')));
    assert.equal((await readFile(join(documents, pdf))).subarray(0, 5).toString(), '%PDF-');
    await page.getByText(`Fichier enregistré dans : ${join(documents, pdf)}`, { exact: false }).waitFor();

    await page.getByRole('button', { name: 'Paramètres', exact: true }).first().click();
    await coquille.bouton('Exporter sauvegarde AES-256-GCM').click();
    const dialogue = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    await dialogue.getByPlaceholder('6 caractères minimum').fill(PHRASE);
    await dialogue.getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    const sauvegarde = await attendre(async () => (await fichiers()).find((f) => /^grl-sauvegarde-\d{13}\.talvik\.json$/.test(f)), 60_000);
    await attendre(async () => ((await dialogue.count()) === 0 ? true : undefined), 30_000);
    const lu = spawnSync('python3', ['tests/outils/sauvegarde.py', 'dechiffrer', join(documents, sauvegarde), PHRASE], { encoding: 'utf8' });
    assert.equal(lu.status, 0, lu.stderr);
    assert.equal((JSON.parse(lu.stdout) as Record<string, unknown[]>).ordres_reparation?.length, 3);
  });

  it('starts Wi-Fi sharing from the page, and a second profile joins it as a collaborator', async () => {
    await new PageCoquille(page).entreeMenu('Équipe').click();
    await page.getByRole('button', { name: 'Activer le partage Wi-Fi local' }).click();
    const badge = page.locator('.talvik-partage__badge');
    await badge.filter({ hasText: /^Actif · http:\/\// }).waitFor();
    const partage = new URL(((await badge.textContent()) ?? '').slice('Actif · '.length));

    const formulaire = page.locator('form.talvik-comptes__formulaire');
    await formulaire.locator('[name="nomComplet"]').fill('Ali Ouédraogo');
    await formulaire.locator('[name="identifiant"]').fill('ali');
    await formulaire.locator('[name="motDePasse"]').fill('atelier1');
    await formulaire.locator('[name="pin"]').fill('135790');
    await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
    const lien = new URL((await page.locator('.talvik-invitation__lien').textContent()) ?? '');
    assert.equal(lien.origin, partage.origin);
    // Never the LAN address the badge shows: the phone reaches the same server on loopback.
    lien.hostname = '127.0.0.1';

    const telephone = await navigateur.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
    try {
      const p = await telephone.newPage();
      await p.goto(lien.href);
      await p.getByRole('button', { name: "Valider le code d'invitation" }).click();
      await p.getByText('Invitation validée pour Ali Ouédraogo.', { exact: false }).waitFor({ timeout: 10_000 });
      await p.locator('[name="motDePasse"]').fill('atelier1');
      await p.locator('[name="pin"]').fill('135790');
      await p.locator('[name="nouveauMotDePasse"]').fill('perso123');
      await p.locator('[name="confirmationMotDePasse"]').fill('perso123');
      await p.locator('[name="nouveauPin"]').fill('222222');
      await p.locator('[name="confirmationPin"]').fill('222222');
      await p.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }).click();
      await p.locator('.talvik-bandeau-collab').getByText('Connecté au Wi-Fi équipe · Ali Ouédraogo (Opérateur)').waitFor({ timeout: 20_000 });
      // The collaborator's page has no bridge of its own.
      assert.equal(await p.evaluate(() => (window as FenetrePont).talvikHost), undefined);
    } finally {
      await telephone.close();
    }
    await page.getByText('Appareils secondaires connectés (1)').waitFor({ timeout: 10_000 });
    await page.getByRole('button', { name: 'Arrêter le partage Wi-Fi' }).click();
    await badge.filter({ hasText: 'Serveur Wi-Fi arrêté' }).waitFor();
  });

  it('refuses every request that is not the page itself, with 403 and no effect', async () => {
    const avant = await fichiers();
    // A page of another origin on this machine, in the browser that holds the cookie.
    const intrus = await contexte.newPage();
    await intrus.goto(`http://127.0.0.1:${(autreSite.address() as { port: number }).port}/`);
    const essais = await intrus.evaluate(
      async ({ cible, corps }) => {
        const lu: string[] = [];
        try {
          const r = await fetch(cible, { method: 'POST', credentials: 'include', headers: { 'Content-Type': 'application/json', 'X-Talvik-Pont': '1' }, body: corps });
          lu.push(`lu ${r.status}`);
        } catch {
          lu.push('bloqué');
        }
        // A form-like request needs no preflight: it reaches the server, which refuses it.
        const r = await fetch(cible, { method: 'POST', mode: 'no-cors', credentials: 'include', body: corps });
        lu.push(r.type);
        return lu;
      },
      { cible: `http://127.0.0.1:${port}/__hote/commande`, corps: commandeFichier('intrus-page.txt') },
    );
    assert.deepEqual(essais, ['bloqué', 'opaque']);
    await intrus.close();

    const refus: Array<[string, Record<string, string>]> = [
      ['sans cookie', { ...entetesPont(), Cookie: '' }],
      ['Origin forgée', { ...entetesPont(), Origin: 'http://attaquant.example' }],
      ['autre nom d’hôte', { ...entetesPont(), Host: `localhost:${port}` }],
      ['sans en-tête du pont', { ...entetesPont(), 'X-Talvik-Pont': '' }],
    ];
    for (const [cas, entetes] of refus) {
      const r = await envoyer(port, '/__hote/commande', entetes, commandeFichier(`intrus-${cas}.txt`));
      assert.equal(r.statut, 403, cas);
      assert.match(r.corps, /Requête refusée/, cas);
    }
    const secret = new URL(adresse).search;
    const rejoue = await envoyer(port, `/${secret}`, { Host: `127.0.0.1:${port}` }, '', 'GET');
    assert.equal(rejoue.statut, 403);
    const autre = await navigateur.newContext();
    const p = await autre.newPage();
    await p.goto(adresse);
    await p.getByText('Ce lien d\'ouverture a déjà servi').waitFor();
    assert.deepEqual(await autre.cookies(), []);
    await autre.close();

    assert.deepEqual(await fichiers(), avant, 'no refused request wrote a file');
    // The same request with every piece in place is taken: the refusals came from the missing piece.
    const accepte = await envoyer(port, '/__hote/commande', entetesPont(), commandeFichier('accepte.txt'));
    assert.equal(accepte.statut, 200, accepte.corps);
    assert.ok((await fichiers()).includes('accepte.txt'));
    assert.deepEqual(surveillance.erreursConsole, []);
    assert.deepEqual(surveillance.requetesExternes, []);
  });
});
