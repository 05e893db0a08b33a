// Local store and journal figures in Chromium on the real IndexedDB engine: save and delete
// throughput, loading a module of 10,000 and 100,000 records, verifying 100,000 journal entries.
// Prints figures, never fails on them. Needs build/garolan: node --import tsx bench/ui/magasin.ts
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/e2e/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/e2e/support/garolan.ts';

const entree = fileURLToPath(new URL('./magasinBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022' });
const script = paquet.outputFiles[0]!.text;

const serveur = await demarrerModeNavigateur();
const navigateur = await lancerChromium();
try {
  const page = await navigateur.newPage();
  await page.goto(serveur.url);
  await page.addScriptTag({ content: script });
  const ms = (v: number) => `${v.toFixed(0)} ms`;
  const parSeconde = (n: number, v: number) => `${((n / v) * 1000).toFixed(0)}/s`;

  const e = await page.evaluate(() => window.bancMagasin.enregistrements(2000));
  console.log('enregistrer et supprimer (une transaction par opération, entrée de journal comprise)');
  console.log(`  enregistrer       ${e.n} fiches en ${ms(e.ecriture)}  (${parSeconde(e.n, e.ecriture)})`);
  console.log(`  supprimer 1 par 1 ${e.nSuppression} fiches en ${ms(e.suppression)}  (${parSeconde(e.nSuppression, e.suppression)})`);
  console.log(`  supprimer groupé  ${e.nGroupe} fiches en ${ms(e.suppressionGroupee)} (une seule transaction)`);

  console.log('charger un module (lecture de toute la table)');
  for (const n of [10_000, 100_000]) {
    const c = await page.evaluate((taille) => window.bancMagasin.chargement(taille), n);
    const objectif = n === 10_000 ? ', objectif < 300 ms' : '';
    console.log(
      `  ${String(n).padStart(7)} fiches : lecture ${ms(c.lecture)} (première ${ms(c.premiereLecture)}), comptage hors formation ${ms(c.comptage)}${objectif}`,
    );
  }

  const j = await page.evaluate(() => window.bancMagasin.journal(100_000));
  console.log(`vérifier le journal : ${j.n} entrées en ${ms(j.verification)} (objectif < 1000 ms) → ${JSON.stringify(j.resultat)}`);
  console.log(`  dont lecture ${ms(j.lecture)}, hachage et contrôle ${ms(j.hachage)}`);
} finally {
  await navigateur.close();
  await serveur.arreter();
}
