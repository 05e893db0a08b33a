// Automatic backups in the real desktop window under Xvfb: turned on in the settings, the first file
// is written to its own folder, checked and shown on the dashboard; closing the window as a person
// does (the window manager's close request) writes one more before the process ends; in a new page
// session the phrase is asked again and a wrong one is refused. Every file opens in the Python script.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, describe, test } from 'node:test';
import { menu } from '../support/equipeWifi.ts';
import { PROPRIETAIRE } from '../support/installation.ts';
import { cliquer, installerProprietaire, ouvrirFenetre, saisirChamps, type Fenetre } from '../support/fenetreBureau.ts';
import type { Session } from '../support/webdriver.ts';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const travail = mkdtempSync(join(tmpdir(), 'garolan-sauvegarde-auto-'));
const profil = join(travail, 'profil');
const donnees = join(travail, 'donnees');
const dossierAuto = join(profil, 'Documents', 'TALVIK Garolan Pro', 'Sauvegardes automatiques');
const PHRASE = 'phrase automatique 2026';

const attendre = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

const fichiers = () => (existsSync(dossierAuto) ? readdirSync(dossierAuto).sort() : []);

function dechiffrer(nom: string, phrase = PHRASE): { ordres_reparation: unknown[] } {
  const lu = spawnSync('python3', ['tests/outils/sauvegarde.py', 'dechiffrer', join(dossierAuto, nom), phrase], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
  assert.equal(lu.status, 0, lu.stderr);
  return JSON.parse(lu.stdout) as { ordres_reparation: unknown[] };
}

async function jusqua(condition: () => boolean | Promise<boolean>, message: string, delaiMs = 60_000): Promise<void> {
  const limite = Date.now() + delaiMs;
  while (Date.now() < limite) {
    if (await condition()) return;
    await attendre(200);
  }
  throw new Error(`délai dépassé : ${message}`);
}

const texte = (s: Session, selecteur: string) =>
  s.execute<string>(`return document.querySelector(arguments[0])?.textContent ?? '';`, [selecteur]).catch(() => '');

function fenetresX(): string[] {
  const r = spawnSync('xdotool', ['search', '--onlyvisible', '--name', 'TALVIK Garolan Pro'], { encoding: 'utf8' });
  return r.stdout.split('\n').filter(Boolean);
}

describe('sauvegardes automatiques dans la fenêtre de bureau', { timeout: 300_000 }, () => {
  let fenetre: Fenetre | undefined;
  after(async () => {
    await fenetre?.fermer();
  });

  test('turned on, written and checked; the phrase asked again in a new session; once more at closing', async () => {
    fenetre = await ouvrirFenetre(binaire, ['--donnees', donnees], { USERPROFILE: profil });
    let s = fenetre.session;
    await installerProprietaire(s);
    await cliquer(s, 'Charger des exemples (5 modules)');
    await s.waitFor(`return Number(document.querySelector('[data-total]')?.textContent) > 0;`);
    assert.match(await texte(s, '[data-sauvegarde-auto]'), /^Sauvegardes automatiques désactivées\./);

    await cliquer(s, 'Paramètres');
    await cliquer(s, 'Activer les sauvegardes automatiques');
    await saisirChamps(s, { phraseAuto: PHRASE, confirmationAuto: `${PHRASE}!` });
    await cliquer(s, 'Activer', `document.querySelector('[role="dialog"]')`);
    assert.equal(await texte(s, '[role="dialog"] [role="alert"]'), 'Les deux phrases secrètes ne sont pas identiques.');
    await saisirChamps(s, { confirmationAuto: PHRASE });
    await cliquer(s, 'Activer', `document.querySelector('[role="dialog"]')`);
    await s.waitFor(`return (document.querySelector('.talvik-info--fermable span')?.textContent ?? '').startsWith('Sauvegarde automatique écrite et vérifiée');`, 60_000);
    const premiers = fichiers();
    assert.equal(premiers.length, 1);
    assert.match(premiers[0]!, /^grl-sauvegarde-auto-[a-z]{6}-\d{8}-\d{6}\.talvik\.json$/);
    const contenu = dechiffrer(premiers[0]!);
    assert.ok(contenu.ordres_reparation.length > 0);

    await menu(s, 'Accueil');
    await s.waitFor(`return !!document.querySelector('[data-sauvegarde-auto="a-jour"]');`);
    assert.match(await texte(s, '[data-sauvegarde-auto] .talvik-ligne-sauvegarde__texte'), /^Dernière sauvegarde : \d\d\/\d\d\/\d{4} à \d\d:\d\d \(vérifiée\)$/);

    // The page loaded again is a new session: settings kept, phrase forgotten. (A WebDriver window
    // keeps its store in memory only, so a reload stands for the program started again.)
    await s.navigate('talvik://app/index.html');
    await s.waitFor(`return !!document.querySelector('[data-sauvegarde-auto]') || !!document.querySelector('button.talvik-acces-compte__valider');`);
    if (await s.execute<boolean>(`return !!document.querySelector('button.talvik-acces-compte__valider');`)) {
      await saisirChamps(s, { identifiant: PROPRIETAIRE.identifiant, pin: PROPRIETAIRE.pin });
      await s.waitFor(`const b = document.querySelector('button.talvik-acces-compte__valider');
        if (!b || b.disabled) return false; b.click(); return true;`);
    }
    await s.waitFor(`return !!document.querySelector('[data-sauvegarde-auto]');`);
    assert.match(await texte(s, '[data-sauvegarde-auto]'), /En attente de la phrase secrète de cette session\./);
    await cliquer(s, 'Saisir la phrase secrète');
    await saisirChamps(s, { phraseAuto: 'une autre phrase' });
    await cliquer(s, 'Valider', `document.querySelector('[role="dialog"]')`);
    await s.waitFor(`return (document.querySelector('[role="dialog"] [role="alert"]')?.textContent ?? '').startsWith('Cette phrase secrète n’ouvre pas la dernière sauvegarde automatique');`, 30_000);
    await saisirChamps(s, { phraseAuto: PHRASE });
    await cliquer(s, 'Valider', `document.querySelector('[role="dialog"]')`);
    await s.waitFor(`return !document.querySelector('[role="dialog"]') && !(document.querySelector('[data-sauvegarde-auto]')?.textContent ?? '').includes('En attente');`, 30_000);
    assert.equal(fichiers().length, 1);

    // The close button's request, as a window manager sends it: the backup at closing comes first,
    // then the process ends.
    const [idFenetre] = fenetresX();
    assert.ok(idFenetre, 'fenêtre X introuvable');
    const ferme = spawnSync('python3', ['tests/outils/fermer_fenetre.py', idFenetre], { encoding: 'utf8' });
    assert.equal(ferme.status, 0, ferme.stderr);
    await jusqua(() => fenetresX().length === 0, 'la fenêtre ne se ferme pas');
    const apres = fichiers();
    assert.equal(apres.length, 2, apres.join(', '));
    dechiffrer(apres[1]!);
  });
});
