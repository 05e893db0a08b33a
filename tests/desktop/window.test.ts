// The real desktop window under Xvfb: the embedded UI loads on talvik://app/, the native
// commands answer through the bridge, and a screenshot of the window is kept.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Session } from '../support/webdriver.ts';
import { installerProprietaire, ouvrirFenetre, type Fenetre } from '../support/fenetreBureau.ts';

const binary = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const screenshots = resolve('test-output/screenshots');
const work = mkdtempSync(join(tmpdir(), 'garolan-desktop-'));
const profile = join(work, 'profil');
const openerLog = join(work, 'ouvreur.log');
const opener = join(work, 'ouvreur.sh');

// Stands in for xdg-open: records each argument on its own line, launches nothing.
writeFileSync(opener, `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a" >> '${openerLog}'; done\n`);
chmodSync(opener, 0o755);

interface Outcome {
  ok: boolean;
  value?: unknown;
  error?: string;
}

// Runs every call inside the page and reports each outcome, so one failure shows them all.
const invokeAll = `
  const calls = arguments[0];
  const done = arguments[arguments.length - 1];
  (async () => {
    const results = [];
    for (const [command, args] of calls) {
      try {
        results.push({ ok: true, value: JSON.parse(await window.talvikHost.invoke(command, args)) });
      } catch (error) {
        results.push({ ok: false, error: String(error && error.message) });
      }
    }
    return results;
  })().then(done, (error) => done([{ ok: false, error: String(error) }]));`;

describe('fenêtre de bureau', () => {
  let fenetre: Fenetre;
  let session: Session;

  before(async () => {
    mkdirSync(screenshots, { recursive: true });
    fenetre = await ouvrirFenetre(binary, ['--donnees', join(work, 'donnees')], {
      USERPROFILE: profile,
      GAROLAN_OPENER: opener,
    });
    session = fenetre.session;
    // A first start asks for the owner; the set-up is typed in the real window like a person would.
    await installerProprietaire(session);
  });

  after(async () => {
    await fenetre?.fermer();
  });

  test('la page embarquée est servie sur talvik://app/ avec le pont natif', async () => {
    const page = await session.execute<Record<string, unknown>>(`return {
      origin: location.href,
      title: document.title,
      lang: document.documentElement.lang,
      bridge: typeof window.talvikHost?.invoke,
      secure: window.isSecureContext,
      idb: typeof indexedDB,
    };`);
    assert.deepEqual(page, {
      origin: 'talvik://app/index.html',
      title: 'TALVIK Garolan Pro — Application hors ligne TALVIK',
      lang: 'fr',
      bridge: 'function',
      secure: true,
      idb: 'object',
    });
  });

  test('les trois commandes répondent à travers le pont', async () => {
    const results = await session.executeAsync<Outcome[]>(invokeAll, [
      [
        ['enregistrer_fichier_local',
          { dossierApp: 'TALVIK Garolan Pro', nomFichier: 'Facture été/2026:01.pdf', contenuBase64: 'QU JD\n', ouvrirApres: false }],
        ['enregistrer_fichier_local',
          { dossierApp: 'TALVIK Garolan Pro', nomFichier: 'x.pdf', contenuBase64: 'QU*D', ouvrirApres: false }],
        ['enregistrer_fichier_local', { dossierApp: 'TALVIK Garolan Pro', nomFichier: 'x.pdf' }],
        ['ouvrir_url_externe', { url: 'https://wa.me/242060000000?text=Bonjour;$(touch${IFS}/tmp/garolan-pwned)' }],
        ['ouvrir_url_externe', { url: 'http://wa.me/242060000000' }],
        ['lire_source_appareil', {}],
        ['commande_inconnue', {}],
      ],
    ]);
    const [saved, badBase64, missingArgs, opened, refused, device, unknown] = results;

    const expectedPath = join(profile, 'Documents', 'TALVIK Garolan Pro', 'Facture _t__2026_01.pdf');
    assert.deepEqual(saved, { ok: true, value: expectedPath });
    assert.equal(readFileSync(expectedPath, 'utf8'), 'ABC');

    assert.deepEqual(badBase64, { ok: false, error: 'Caractère base64 invalide' });
    assert.equal(existsSync(join(profile, 'Documents', 'TALVIK Garolan Pro', 'x.pdf')), false);
    assert.equal(missingArgs?.ok, false);
    assert.match(missingArgs?.error ?? '', /contenuBase64/);

    assert.deepEqual(opened, { ok: true, value: null });
    assert.equal(refused?.ok, false);
    assert.match(refused?.error ?? '', /WhatsApp/);
    await waitForFile(openerLog);
    assert.equal(
      readFileSync(openerLog, 'utf8'),
      'https://wa.me/242060000000?text=Bonjour;$(touch${IFS}/tmp/garolan-pwned)\n',
      'the link reaches the opener as one argument, never through a shell',
    );
    assert.equal(existsSync('/tmp/garolan-pwned'), false);

    const machineId = ['/etc/machine-id', '/var/lib/dbus/machine-id']
      .filter((path) => existsSync(path))
      .map((path) => readFileSync(path, 'utf8').trim())
      .find((text) => text !== '');
    assert.deepEqual(device, { ok: true, value: machineId ?? 'POSTE-LOCAL-FALLBACK' });
    assert.deepEqual(unknown, { ok: false, error: 'Commande inconnue : commande_inconnue' });
  });

  test('la fenêtre porte le titre du produit et se capture', async () => {
    const found = spawnSync('xdotool', ['search', '--name', '^TALVIK Garolan Pro$'], { encoding: 'utf8' });
    assert.equal(found.status, 0, 'the GTK window is mapped with its title');
    // The X server's own picture of the screen: what a user would see, window and all.
    const shot = join(screenshots, 'desktop-window.png');
    execFileSync('import', ['-window', 'root', shot]);
    const colours = execFileSync('convert', [shot, '-crop', '1200x800+0+0', '-format', '%k', 'info:'], {
      encoding: 'utf8',
    });
    assert.ok(Number(colours) > 50, 'the window shows a rendered page, not a blank area');
  });
});

describe('démarrage impossible', () => {
  test('sans affichage graphique, le message de démarrage est donné', () => {
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(binary, [], { env, encoding: 'utf8', timeout: 10_000 });
    assert.equal(run.status, 1);
    assert.match(run.stderr, /^Erreur au démarrage de l'application TALVIK : /);
  });
});

async function waitForFile(path: string): Promise<void> {
  for (let i = 0; i < 50 && !existsSync(path); i++) await new Promise((r) => setTimeout(r, 100));
}
