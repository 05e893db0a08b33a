// Module workspace in Chromium with 10,000 and 100,000 records: time from a keystroke, a filter
// change or a sort click to the rendered list (next frame). Prints figures, never fails on them.
// The table draws its first 200 rows and more on demand, so the page never lays out 100,000 rows.
// Needs build/garolan: node --import tsx bench/ui/espace.ts [--fumee]
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { installerSiNecessaire } from '../../tests/support/installation.ts';
import { tailles } from '../fumee.ts';

const entree = fileURLToPath(new URL('./magasinBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022' });
const script = paquet.outputFiles[0]!.text;
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';

// Runs one change in the page and waits for the frame after the re-render.
const MESURER = `async (action) => {
  const attendreRendu = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const t0 = performance.now();
  action();
  await attendreRendu();
  return performance.now() - t0;
}`;

const serveur = await demarrerModeNavigateur();
const navigateur = await lancerChromium();
try {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  await page.goto(serveur.url);
  // A first start asks for the owner; the session then survives the reloads below.
  await installerSiNecessaire(page);
  console.log('espace de travail (module 1), du geste à la liste affichée, en ms');
  for (const n of tailles([10_000, 100_000], 200)) {
    await page.addScriptTag({ content: script });
    await page.evaluate(`window.bancMagasin.remplirApplication(${n})`);
    await page.reload();
    await page.getByRole('heading', { level: 1 }).waitFor();
    const debut = Date.now();
    await page.locator('nav.talvik-laterale').getByRole('button', { name: MODULE1 }).click();
    await page.locator('table.talvik-table--liste tbody tr').first().waitFor({ timeout: 120_000 });
    const ouverture = Date.now() - debut;
    const mesurer = (corps: string) => page.evaluate(`(${MESURER})(() => { ${corps} })`) as Promise<number>;
    const saisir = (texte: string) =>
      mesurer(`const i = document.querySelector('input[type=search]'); i.value = ${JSON.stringify(texte)};
               i.dispatchEvent(new Event('input', { bubbles: true }));`);
    const immediate = await saisir('o');
    await saisir('');
    // A person reads the list before typing: by then the search texts are built in the background.
    await page.waitForTimeout(2000);
    const premiere = await saisir('o');
    const frappes: number[] = [];
    for (const texte of ['or', 'ord', 'ord-', 'ord-2', 'ord-20', 'ord-202', 'ord-2026', 'ord-2026-1']) frappes.push(await saisir(texte));
    const vidage = await saisir('');
    const filtre = await mesurer(`const s = document.querySelector('select[aria-label="Filtrer par statut"]');
      s.value = 'Attente pièces'; s.dispatchEvent(new Event('change', { bubbles: true }));`);
    await mesurer(`const s = document.querySelector('select[aria-label="Filtrer par statut"]');
      s.value = 'TOUS'; s.dispatchEvent(new Event('change', { bubbles: true }));`);
    const tris: number[] = [];
    for (const libelle of ['Client / Chauffeur', 'Total facture', 'Date entrée']) {
      tris.push(await mesurer(`[...document.querySelectorAll('th button')].find((b) => b.textContent.startsWith(${JSON.stringify(libelle)})).click();`));
    }
    const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]!;
    const f = (v: number) => v.toFixed(0).padStart(5);
    console.log(`  ${String(n).padStart(7)} fiches : ouverture ${f(ouverture)}  1re frappe immédiate ${f(immediate)}, après 2 s ${f(premiere)}  frappe (médiane) ${f(mediane(frappes))}  max ${f(Math.max(...frappes))}  effacer ${f(vidage)}  filtre ${f(filtre)}  tri texte/montant/date ${tris.map(f).join(' /')}`);
  }
  console.log('objectifs : < 50 ms à 10 000 fiches, < 250 ms à 100 000 (figures indicatives, jamais un échec)');
} finally {
  await navigateur.close();
  await serveur.arreter();
}
