// Local store and journal figures in Chromium on the real IndexedDB engine: save and delete
// throughput, loading a module of 10,000 and 100,000 records, verifying 100,000 journal entries.
// Prints figures, never fails on them. Needs build/garolan: node --import tsx bench/ui/magasin.ts
// With --fenetre, the same figures in the desktop window's engine (WebKitGTK, under a display:
// xvfb-run -a node --import tsx bench/ui/magasin.ts --fenetre). --fumee: smallest sizes, a smoke run.
import { build } from 'esbuild';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { Session, WebDriver } from '../../tests/support/webdriver.ts';
import type { BancMagasin } from './bancTypes.ts';
import { taille, tailles } from '../fumee.ts';

const entree = fileURLToPath(new URL('./magasinBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022' });
const script = paquet.outputFiles[0]!.text;

type Appel = <K extends keyof BancMagasin>(
  nom: K,
  n: number,
) => Promise<Awaited<ReturnType<BancMagasin[K]>>>;

async function dansChromium(mesurer: (appel: Appel) => Promise<void>) {
  const serveur = await demarrerModeNavigateur();
  const navigateur = await lancerChromium();
  try {
    const page = await navigateur.newPage();
    await page.goto(serveur.url);
    await page.addScriptTag({ content: script });
    await mesurer((nom, n) => page.evaluate(`window.bancMagasin[${JSON.stringify(nom)}](${n})`) as never);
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
    await mesurer((nom, n) =>
      session.executeAsync(
        `const fin = arguments[arguments.length - 1];
         window.bancMagasin[arguments[0]](arguments[1]).then(fin, (e) => fin({ erreur: String(e) }));`,
        [nom, n],
      ) as never,
    );
    await session.close().catch(() => undefined);
  } finally {
    await driver.stop();
  }
}

const fenetre = process.argv.includes('--fenetre');
console.log(fenetre ? 'moteur de la fenêtre (WebKitGTK)' : 'Chromium');
await (fenetre ? dansLaFenetre : dansChromium)(async (appel) => {
  const ms = (v: number) => `${v.toFixed(0)} ms`;
  const parSeconde = (n: number, v: number) => `${((n / v) * 1000).toFixed(0)}/s`;

  const e = await appel('enregistrements', taille(2000, 50));
  console.log('enregistrer et supprimer (une transaction par opération, entrée de journal comprise)');
  console.log(`  enregistrer       ${e.n} fiches en ${ms(e.ecriture)}  (${parSeconde(e.n, e.ecriture)})`);
  console.log(`  supprimer 1 par 1 ${e.nSuppression} fiches en ${ms(e.suppression)}  (${parSeconde(e.nSuppression, e.suppression)})`);
  console.log(`  supprimer groupé  ${e.nGroupe} fiches en ${ms(e.suppressionGroupee)} (une seule transaction)`);

  console.log('charger un module (lecture de toute la table)');
  for (const n of tailles([10_000, 100_000], 200)) {
    const c = await appel('chargement', n);
    const objectif = n === 10_000 ? ', objectif < 300 ms' : '';
    console.log(
      `  ${String(n).padStart(7)} fiches : lecture ${ms(c.lecture)} (première ${ms(c.premiereLecture)}), comptage hors formation ${ms(c.comptage)}${objectif}`,
    );
  }

  const j = await appel('journal', taille(100_000, 200));
  console.log(`vérifier le journal : ${j.n} entrées en ${ms(j.verification)} (objectif < 1000 ms) → ${JSON.stringify(j.resultat)}`);
  console.log(`  dont lecture ${ms(j.lecture)}, hachage et contrôle ${ms(j.hachage)}`);
});
