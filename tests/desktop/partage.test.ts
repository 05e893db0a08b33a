// Wi-Fi sharing from the real desktop window: the owner starts it on the Équipe card, a collaborator
// (this test, over 127.0.0.1 only, never the LAN address the badge shows) joins and logs in with a
// first access, and sends a repair order; within a few seconds the window's store holds it, journalled
// under the collaborator's name, with the new secrets taken into the accounts; revoking the device
// from the card ends its session. A port already taken moves the server to the next one.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pbkdf2Sync } from 'node:crypto';
import { mkdtempSync } from 'node:fs';
import { createServer, type Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { cliquer, installerProprietaire, ouvrirFenetre, type Fenetre, lireBase } from '../support/fenetreBureau.ts';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const travail = mkdtempSync(join(tmpdir(), 'garolan-partage-'));
const SEL = '0123456789abcdef0123456789abcdef';
const hacher = (secret: string, sel: string) => pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');


describe('partage Wi-Fi depuis la fenêtre de bureau', { timeout: 240_000 }, () => {
  let fenetre: Fenetre;
  let occupant: Server;
  let adresse = '';
  let suivantLibre = true;
  const api = (chemin: string, init?: RequestInit) => fetch(new URL(chemin, adresse), init);
  const poster = (chemin: string, corps: unknown, jeton?: string) =>
    api(chemin, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}) },
      body: JSON.stringify(corps),
    });

  before(async () => {
    // The default port is taken: the server must move to the next one.
    // Already held by another program, it is taken all the same.
    occupant = createServer();
    await new Promise<void>((ok) => occupant.once('error', () => ok()).listen(47820, '0.0.0.0', () => ok()));
    suivantLibre = await new Promise<boolean>((ok) => {
      const essai = createServer();
      essai.once('error', () => ok(false)).listen(47821, '0.0.0.0', () => essai.close(() => ok(true)));
    });
    fenetre = await ouvrirFenetre(binaire, ['--donnees', join(travail, 'profil')], {
      XDG_DATA_HOME: join(travail, 'xdg'),
      LOCALAPPDATA: join(travail, 'local'),
    });
    await installerProprietaire(fenetre.session);
    const maintenant = new Date().toISOString();
    await fenetre.session.executeAsync(
      `const [compte, fin] = [arguments[0], arguments[arguments.length - 1]];
       const o = indexedDB.open('talvik_com_talvik_garolan_auto');
       o.onsuccess = () => { const tx = o.result.transaction('comptes', 'readwrite'); tx.objectStore('comptes').put(compte);
         tx.oncomplete = () => { o.result.close(); fin(true); }; };`,
      [
        {
          id: 'c-ali', identifiant: 'ali', nom_complet: 'Ali Ouédraogo', role: 'operateur', actif: true, sel_hex: SEL,
          pin_hash_hex: hacher('135790', SEL), mot_de_passe_hash_hex: '', premier_acces: true, cree_le: maintenant, nom_affiche: 'Ali',
        },
      ],
    );
  });
  after(async () => {
    await fenetre?.fermer();
    await new Promise((ok) => occupant?.close(() => ok(undefined)));
  });

  test('start on the next port, a collaborator change reaches the store, revocation ends the session', async () => {
    const s = fenetre.session;
    await cliquer(s, 'Équipe', "document.querySelector('nav.talvik-laterale')");
    await cliquer(s, 'Activer le partage Wi-Fi local');
    await s.waitFor(`return document.querySelector('.talvik-partage__badge')?.textContent.startsWith('Actif · ');`);
    const badge = await s.execute<string>(`return document.querySelector('.talvik-partage__badge').textContent;`);
    const port = Number(/:(\d+)$/.exec(badge)?.[1]);
    // 47821 when it is free; another program on this machine may hold it.
    if (suivantLibre) assert.equal(port, 47821, badge);
    else assert.ok(port > 47820, badge);
    adresse = `http://127.0.0.1:${port}/`;

    const neuf = '2'.repeat(32);
    const connexion = await poster('api/wifi/login', {
      identifiant: 'ali',
      pin_hash_hex: hacher('135790', SEL),
      nouveau_sel_hex: neuf,
      nouveau_pin_hash_hex: 'b'.repeat(64),
      nouveau_mdp_hash_hex: 'c'.repeat(64),
      device_label: 'Téléphone atelier',
    });
    assert.equal(connexion.status, 200);
    const { token } = (await connexion.json()) as { token: string };
    const envoi = await poster('api/wifi/mutate', { op_uuid: 'op-wifi-1', type: 'upsert', table: 'ordres_reparation', record: { id: 'or-wifi', numero_fiche: 'OR-WIFI' } }, token);
    assert.equal(envoi.status, 200);

    // The 2-second exchange writes it, journals it under "ali" and takes the first access.
    const debut = Date.now();
    let lu: [Record<string, unknown> | null, Record<string, unknown>, Array<Record<string, unknown>>] | null = null;
    while (Date.now() - debut < 10_000) {
      lu = await s.executeAsync(lireBase, [[['ordres_reparation', 'or-wifi'], ['comptes', 'c-ali'], ['journal', null]]]);
      if (lu?.[0] && lu[1]?.premier_acces === false) break;
      await new Promise((r) => setTimeout(r, 200));
    }
    assert.ok(lu?.[0], 'la fiche du collaborateur est dans la base du poste maître');
    assert.ok(Date.now() - debut < 5_000, `arrivée en ${Date.now() - debut} ms`);
    assert.equal(lu[0].numero_fiche, 'OR-WIFI');
    assert.deepEqual([lu[1].sel_hex, lu[1].premier_acces], [neuf, false]);
    assert.ok(lu[2].some((e) => e.utilisateur === 'ali' && e.action === 'CREATION' && e.cible === 'ordres_reparation:or-wifi'));
    assert.ok(lu[2].some((e) => e.action === 'DEMARRAGE_WIFI_LOCAL' && e.details === 'actif'));

    // The device's row, then its revocation from the card.
    await s.waitFor(`return document.body.innerText.includes('Appareils secondaires connectés (1)');`);
    await cliquer(s, 'Révoquer cet appareil');
    await s.waitFor(`return document.body.innerText.includes('Appareils secondaires connectés (0)');`);
    const refus = await api('api/wifi/snapshot', { headers: { Authorization: `Bearer ${token}` } });
    assert.equal(refus.status, 401);
    assert.equal(((await refus.json()) as { erreur: string }).erreur, 'Session révoquée par le Propriétaire.');

    await cliquer(s, 'Arrêter le partage Wi-Fi');
    await s.waitFor(`return document.querySelector('.talvik-partage__badge')?.textContent === 'Serveur Wi-Fi arrêté';`);
  });
});
