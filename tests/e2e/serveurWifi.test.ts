// The Wi-Fi server as collaborators meet it: Chromium loads the user interface from it, and the
// API answers a join, a login, the snapshot and a change, all over loopback sockets.
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { Browser } from 'playwright-core';
import { lancerChromium, surveiller } from '../support/chromium.ts';
import { demarrerServeurWifi, type ServeurWifi } from './support/serveurWifi.ts';

const PIN = 'a'.repeat(64);
const INSTANTANE = {
  app_nom: 'TALVIK Garolan Pro',
  app_version: '1.0.1',
  identifiant_paquet: 'com.talvik.garolan',
  structure: { nomOrganisme: 'Garage du Centre' },
  comptes: [
    { id: 'c-ali', identifiant: 'Ali', nom_complet: 'Ali Ouédraogo', role: 'operateur', actif: true, sel_hex: '0'.repeat(32), pin_hash_hex: PIN, mot_de_passe_hash_hex: '', premier_acces: false },
  ],
  invitations: [{ code: '482913', statut: 'active', expire_le_ms: Date.now() + 15 * 60_000, collaborateur_id: 'c-ali', identifiant: 'ali' }],
  tables: { ordres_reparation: [{ id: 'or-1', numero_fiche: 'OR-0001', version_enregistrement: 2 }], caisse: [] },
  tombstones: [],
};

describe('Wi-Fi server: UI and API for collaborators', { timeout: 60_000 }, () => {
  let serveur: ServeurWifi;
  let navigateur: Browser;

  before(async () => {
    serveur = await demarrerServeurWifi(INSTANTANE);
    navigateur = await lancerChromium();
  });
  after(async () => {
    await navigateur?.close();
    if (serveur) await serveur.arreter();
  });

  const api = (chemin: string, init?: RequestInit) => fetch(new URL(chemin, serveur.url), init);
  const poster = (chemin: string, corps: unknown, jeton?: string) =>
    api(chemin, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}) },
      body: JSON.stringify(corps),
    });

  it('serves the user interface, marked as served by the Wi-Fi server', async () => {
    await mkdir('test-output/screenshots', { recursive: true });
    for (const [nom, viewport] of [['telephone', { width: 390, height: 844 }], ['large', { width: 1366, height: 900 }]] as const) {
      const contexte = await navigateur.newContext({ viewport, locale: 'fr-FR' });
      const page = await contexte.newPage();
      const surveillance = surveiller(page);
      await page.goto(new URL('rejoindre-equipe?invite=482913', serveur.url).href);
      assert.equal(await page.locator('meta[name="talvik-wifi-host"]').getAttribute('content'), '1');
      await page.waitForFunction(() => !document.body.innerText.includes('Chargement'), undefined, { timeout: 15_000 });
      assert.deepEqual(surveillance.reponsesEnEchec, []);
      assert.deepEqual(surveillance.requetesExternes, []);
      await page.screenshot({ path: `test-output/screenshots/wifi-collaborateur-${nom}.png` });
      await contexte.close();
    }
  });

  it('lets a collaborator join, log in, read the snapshot and send a change', async () => {
    const info = await api('api/wifi/info');
    assert.equal(info.headers.get('content-type'), 'application/json; charset=utf-8');
    assert.equal(info.headers.get('access-control-allow-origin'), null);
    assert.equal(((await info.json()) as { structure_nom: string }).structure_nom, 'Garage du Centre');

    const rejoint = (await (await poster('api/wifi/rejoindre', { code: '482913' })).json()) as Record<string, unknown>;
    assert.equal(rejoint.identifiant, 'Ali');

    const connexion = await poster('api/wifi/login', { identifiant: 'ali', pin_hash_hex: PIN, code_invite: '482913', device_label: 'Téléphone atelier' });
    assert.equal(connexion.status, 200);
    const { token } = (await connexion.json()) as { token: string };

    const instantane = (await (await api('api/wifi/snapshot', { headers: { Authorization: `Bearer ${token}` } })).json()) as {
      tables: Record<string, unknown[]>;
      compte: Record<string, unknown>;
    };
    assert.equal(instantane.tables.ordres_reparation?.length, 1);
    assert.equal(instantane.compte.pin_hash_hex, undefined);

    const modification = { op_uuid: 'op-e2e-1', type: 'upsert', table: 'ordres_reparation', base_version: 2, record: { id: 'or-1', numero_fiche: 'OR-0001', travaux: 'Vidange' } };
    const reponse = await poster('api/wifi/mutate', modification, token);
    assert.equal(reponse.status, 200);
    assert.equal(((await reponse.json()) as { record: { version_enregistrement: number } }).record.version_enregistrement, 3);
    const conflit = await poster('api/wifi/mutate', { ...modification, op_uuid: 'op-e2e-2', base_version: 1 }, token);
    assert.equal(conflit.status, 409);

    // The state file is written in the background, right after the answer.
    const fichierEtat = join(serveur.dossierEtat, 'TALVIK', 'com.talvik.garolan', 'wifi_state.json');
    type Etat = { sessions: { device_label: string }[]; applied_op_uuids: string[] };
    let etat: Etat | undefined;
    for (let essai = 0; essai < 50 && etat?.applied_op_uuids.length !== 1; essai++) {
      etat = JSON.parse(await readFile(fichierEtat, 'utf8').catch(() => '{"sessions":[],"applied_op_uuids":[]}')) as Etat;
      if (etat.applied_op_uuids.length !== 1) await new Promise((r) => setTimeout(r, 50));
    }
    assert.ok(etat);
    assert.equal(etat.sessions[0]?.device_label, 'Téléphone atelier');
    assert.deepEqual(etat.applied_op_uuids, ['op-e2e-1']);
  });

  // Windows has no SIGTERM: under Wine the program is simply ended, as Windows ends a console program.
  it('stops cleanly on SIGTERM', { skip: process.env.GAROLAN_WINDOWS_EXE ? 'programme Windows sous Wine' : false }, async () => {
    assert.equal(await serveur.arreter(), 0);
  });
});
