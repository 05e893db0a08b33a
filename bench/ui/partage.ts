// The main device's Wi-Fi exchange cycle (take, apply, build, publish) with 1,000 and 10,000
// records, idle and with one collaborator change per cycle: the publication of what changed beside
// the whole snapshot built and sent each time (the anchor). Prints figures, never fails on them.
// In Chromium the bridge is a stand-in that serialises its arguments; its transfer in the window
// is estimated at 55 ms per MB. With --fenetre the same cycles run in the desktop window's engine
// through the real bridge to the host (xvfb-run -a node --import tsx bench/ui/partage.ts --fenetre).
// --fumee: the smallest size, a smoke run. Needs build/garolan (or GAROLAN_BIN).
import { build } from 'esbuild';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { Session, WebDriver } from '../../tests/support/webdriver.ts';
import { taille, tailles } from '../fumee.ts';
import type { MesuresCycle } from './bancTypes.ts';

const entree = fileURLToPath(new URL('./partageBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022' });
const script = paquet.outputFiles[0]!.text;

type Mode = 'repos' | 'un';
type Appel = (n: number, mode: Mode, entier: boolean, cycles: number) => Promise<MesuresCycle>;

async function dansChromium(mesurer: (appel: Appel) => Promise<void>) {
  const serveur = await demarrerModeNavigateur();
  const navigateur = await lancerChromium();
  try {
    const page = await navigateur.newPage();
    await page.goto(serveur.url);
    await page.addScriptTag({ content: script });
    await mesurer((n, mode, entier, cycles) =>
      page.evaluate(`window.bancPartage.cycle(${n}, ${JSON.stringify(mode)}, ${entier}, ${cycles})`) as Promise<MesuresCycle>,
    );
  } finally {
    await navigateur.close();
    await serveur.arreter();
  }
}

async function dansLaFenetre(mesurer: (appel: Appel) => Promise<void>) {
  const driver = await WebDriver.start({ env: { ...process.env, NO_AT_BRIDGE: '1' } });
  try {
    const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
    const donnees = mkdtempSync(join(tmpdir(), 'garolan-banc-'));
    const session = await Session.open(driver, binaire, ['--automation', '--donnees', donnees]);
    await session.navigate('talvik://app/index.html');
    await session.execute(`${script}; return true;`);
    // Whole snapshots of 10,000 records take longer than a script may run: started, then polled.
    await mesurer(async (n, mode, entier, cycles) => {
      await session.execute(
        `window.resultatBanc = null;
         window.bancPartage.cycle(arguments[0], arguments[1], arguments[2], arguments[3])
           .then((r) => (window.resultatBanc = r), (e) => (window.resultatBanc = { erreur: String(e) }));
         return true;`,
        [n, mode, entier, cycles],
      );
      for (;;) {
        const resultat = await session.execute<MesuresCycle | null>('return window.resultatBanc;');
        if (resultat) return resultat;
        await new Promise((r) => setTimeout(r, 200));
      }
    });
    await session.close().catch(() => undefined);
  } finally {
    await driver.stop();
  }
}

const fenetre = process.argv.includes('--fenetre');
const MS_PAR_MO_PONT = 55;
const cycles = taille(10, 2);
console.log(fenetre ? 'moteur de la fenêtre (WebKitGTK), pont réel vers l’hôte' : 'Chromium, pont simulé (arguments sérialisés)');
console.log(`cycle d'échange du poste principal (tirer + appliquer + construire + publier), moyenne sur ${cycles} cycles`);
await (fenetre ? dansLaFenetre : dansChromium)(async (appel) => {
  const ms = (v: number) => `${v.toFixed(1).padStart(7)} ms`;
  for (const n of tailles([1000, 10_000], 200)) {
    for (const mode of ['repos', 'un'] as const) {
      const delta = await appel(n, mode, false, cycles);
      const entier = await appel(n, mode, true, cycles);
      if ('erreur' in delta || 'erreur' in entier) {
        console.log(`  ${n} fiches, ${mode} : échec ${JSON.stringify({ delta, entier })}`);
        continue;
      }
      const libelle = `${String(n).padStart(6)} fiches, ${mode === 'repos' ? 'au repos        ' : 'un changement   '}`;
      const ligne = (nom: string, m: MesuresCycle) => {
        const mo = m.octets / 1e6;
        const pont = m.pont ? '' : `, + pont estimé ${(mo * MS_PAR_MO_PONT).toFixed(1)} ms`;
        return `    ${nom.padEnd(22)}${ms(m.moyenne)} (pire ${m.pire.toFixed(1)}, blocage ${m.blocage.toFixed(1)} ms), ${(m.octets / 1024).toFixed(1)} ko envoyés${pont}`;
      };
      console.log(`  ${libelle}`);
      console.log(ligne('ce qui a changé', delta));
      console.log(ligne('instantané entier', entier));
      const total = (m: MesuresCycle) => m.moyenne + (m.pont ? 0 : (m.octets / 1e6) * MS_PAR_MO_PONT);
      console.log(
        `    rapport entier / changé : ${(total(entier) / total(delta)).toFixed(1)}×${n === 10_000 && mode === 'un' ? ' (objectif ≤ 100 ms par cycle)' : ''}`,
      );
    }
  }
});
