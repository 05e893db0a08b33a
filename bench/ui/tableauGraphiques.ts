// Dashboard opening in Chromium with 10,000 cash book entries, with the charts and without them (the
// owner's "Masquer les graphiques", the anchor measured in the same run): time from a reload of the
// dashboard to the owner's cards shown, and to the takings chart drawn, as the page notes them. Prints
// figures, never fails on them.
// Needs build/garolan: node --import tsx bench/ui/tableauGraphiques.ts [--fumee]
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { installerSiNecessaire } from '../../tests/support/installation.ts';
import { taille } from '../fumee.ts';

const entree = fileURLToPath(new URL('./tableauGraphiquesBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022' });
const script = paquet.outputFiles[0]!.text;
const CLE_MASQUES = 'talvik-tableau-graphiques-masques';

const n = taille(10_000, 200);
const repetitions = taille(7, 1);

const serveur = await demarrerModeNavigateur();
const navigateur = await lancerChromium();
try {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  await page.goto(serveur.url);
  await installerSiNecessaire(page);
  await page.addScriptTag({ content: script });
  await page.evaluate(`window.bancTableau.remplirCaisse(${n})`);

  // Noted by the page itself, in ms since the navigation started, the moment each element is added:
  // the test runner's own waiting polls at up to 500 ms steps and would blur a difference this size.
  await page.addInitScript(`
    window.__moments = {};
    new MutationObserver(() => {
      const m = window.__moments;
      if (m.cartes === undefined && document.querySelector('[data-carte="stocks"]')) m.cartes = performance.now();
      if (m.graphique === undefined && document.querySelector('[data-graphe="encaissements"] rect')) m.graphique = performance.now();
    }).observe(document, { childList: true, subtree: true });
  `);

  /**
   * From the reload to the owner's cards, and to the takings chart drawn. A reload, not a return to
   * the dashboard: on a return the cards of the last visit show at once while the tables are read
   * again, which would time the drawing and not the reading.
   */
  async function ouverture(avecGraphiques: boolean): Promise<{ cartes: number; graphique: number }> {
    await page.reload();
    await page.locator('[data-carte="stocks"]').waitFor({ timeout: 120_000 });
    if (avecGraphiques) await page.locator('[data-graphe="encaissements"] rect').first().waitFor({ timeout: 120_000 });
    const m = (await page.evaluate('window.__moments')) as { cartes: number; graphique?: number };
    return { cartes: m.cartes, graphique: m.graphique ?? m.cartes };
  }

  const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]!;
  const mesures: Record<'sans' | 'avec', { cartes: number[]; graphique: number[] }> = {
    sans: { cartes: [], graphique: [] },
    avec: { cartes: [], graphique: [] },
  };
  // Interleaved, so a machine busy for a while slows both cases alike.
  for (let i = 0; i <= repetitions; i++) {
    for (const cas of ['sans', 'avec'] as const) {
      await page.evaluate(([cle, valeur]) => localStorage.setItem(cle!, valeur!), [CLE_MASQUES, cas === 'sans' ? '1' : '0']);
      const m = await ouverture(cas === 'avec');
      // The first round warms the page's caches and is not counted.
      if (i === 0) continue;
      mesures[cas].cartes.push(m.cartes);
      mesures[cas].graphique.push(m.graphique);
    }
  }
  // The reloads dropped the bench's script: put it back for the in-page measure.
  await page.addScriptTag({ content: script });
  const calcul = (await page.evaluate('window.bancTableau.calculerGraphiques(5)')) as number;
  const sans = mediane(mesures.sans.cartes);
  const avec = mediane(mesures.avec.graphique);
  const f = (v: number) => v.toFixed(0).padStart(5);
  console.log(`tableau de bord, ${n} opérations de caisse, du rechargement à l'affichage (médiane de ${repetitions}), en ms`);
  console.log(`  sans graphiques (ancre) : cartes ${f(sans)}`);
  console.log(`  avec graphiques         : cartes ${f(mediane(mesures.avec.cartes))}  graphique dessiné ${f(avec)}`);
  console.log(`  surcoût des graphiques  : ${f(avec - sans)} ms  (rapport ${(avec / Math.max(1, sans)).toFixed(2)} × l'ancre)`);
  console.log(`  dont calcul des deux graphiques sur la table lue (médiane de 5) : ${f(calcul)} ms`);
  console.log('objectif : ≤ 300 ms de plus qu’avec les graphiques masqués (figure indicative, jamais un échec)');
} finally {
  await navigateur.close();
  await serveur.arreter();
}
