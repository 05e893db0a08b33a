// The encrypted backup in the real desktop window under Xvfb: a large backup (20,000 records)
// exported from the settings card reaches the documents folder through the window's file endpoint
// (the request body, not base64 over the bridge) and the Python script opens it; the endpoint
// refuses a request without the run's token.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cliquer, installerProprietaire, ouvrirFenetre, remplirOrdres, type Fenetre } from '../support/fenetreBureau.ts';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const travail = mkdtempSync(join(tmpdir(), 'garolan-sauvegarde-'));
const profil = join(travail, 'profil');
const PHRASE = 'phrase de la fenetre';
const FICHES = Number(process.env.FICHES_SAUVEGARDE ?? 20_000);

describe('sauvegarde chiffrée dans la fenêtre de bureau', { timeout: 300_000 }, () => {
  let fenetre: Fenetre;

  before(async () => {
    fenetre = await ouvrirFenetre(binaire, ['--donnees', join(travail, 'donnees')], { USERPROFILE: profil });
    const { session } = fenetre;
    await installerProprietaire(session);
    // Copies of one record straight into the store, as a garage's years of repair orders.
    await session.executeAsync(remplirOrdres, [FICHES]);
  });

  after(async () => {
    await fenetre?.fermer();
  });

  test('the file endpoint refuses a request without the token', async () => {
    const statut = await fenetre.session.executeAsync<number>(`const fin = arguments[arguments.length - 1];
      fetch('talvik://app/__hote/enregistrer_fichier_local', { method: 'POST', body: 'x',
        headers: { 'X-Talvik-Arguments': encodeURIComponent('{"dossierApp":"T","nomFichier":"x.json","ouvrirApres":false}') } })
        .then((r) => fin(r.status), () => fin(-1));`);
    assert.equal(statut, 403);
  });

  test('the bridge sends a body that the host saves whole', async () => {
    const octets = 3 * (1 << 20) + 7;
    const chemin = await fenetre.session.executeAsync<string>(
      `const fin = arguments[arguments.length - 1];
      const octets = new Uint8Array(arguments[0]).map((_, i) => i % 251);
      window.talvikHost.envoyerFichier('{"dossierApp":"TALVIK Garolan Pro","nomFichier":"corps.bin","ouvrirApres":false}', new Blob([octets]))
        .then((texte) => fin(JSON.parse(texte)), (e) => fin('erreur: ' + e.message));`,
      [octets],
    );
    assert.equal(chemin, join(profil, 'Documents', 'TALVIK Garolan Pro', 'corps.bin'));
    assert.equal(statSync(chemin).size, octets);
  });

  test('a large backup is saved in the documents folder and opens in Python', async () => {
    const { session } = fenetre;
    await cliquer(session, 'Paramètres');
    await cliquer(session, 'Exporter sauvegarde AES-256-GCM');
    await session.waitFor(`return !!document.querySelector('[role="dialog"] input[type="password"]');`);
    await session.execute(
      `const champ = document.querySelector('[role="dialog"] input[type="password"]');
      champ.value = arguments[0];
      champ.dispatchEvent(new Event('input', { bubbles: true }));`,
      [PHRASE],
    );
    await session.executeAsync(`const fin = arguments[arguments.length - 1];
      requestAnimationFrame(() => setTimeout(() => fin(true), 50));`);
    const debut = Date.now();
    await cliquer(session, 'Chiffrer et enregistrer');
    // While the page encrypts and writes the file its thread is busy: a script may fail to run then.
    const limite = Date.now() + 60_000;
    let notice = '';
    while (Date.now() < limite && notice === '') {
      notice = await session
        .execute<string>(`return document.querySelector('.talvik-info--fermable span')?.textContent ?? '';`)
        .catch(() => '');
      if (notice === '') await new Promise((r) => setTimeout(r, 250));
    }
    const duree = Date.now() - debut;
    const dialogue = await session
      .execute<string>(`return document.querySelector('[role="dialog"]')?.innerText ?? '';`)
      .catch((e: unknown) => String(e));
    assert.match(notice, /^Sauvegarde chiffrée AES-256-GCM créée\. /, dialogue);
    const chemin = /Fichier enregistré dans : (.*)$/.exec(notice)?.[1] ?? '';
    assert.match(chemin, new RegExp(`^${profil}/Documents/TALVIK Garolan Pro/grl-sauvegarde-\\d{13}\\.talvik\\.json$`));
    const taille = statSync(chemin).size;
    console.log(`${FICHES} fiches : fichier de ${(taille / 1e6).toFixed(1)} Mo enregistré en ${duree} ms par la fenêtre`);
    const lu = spawnSync('python3', ['tests/outils/sauvegarde.py', 'dechiffrer', chemin, PHRASE], {
      encoding: 'utf8',
      maxBuffer: 1 << 30,
    });
    assert.equal(lu.status, 0, lu.stderr);
    const contenu = JSON.parse(lu.stdout) as { ordres_reparation: unknown[] };
    assert.equal(contenu.ordres_reparation.length, FICHES);
  });
});
