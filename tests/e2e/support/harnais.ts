// Mounts a UI component on the app's own page without the shell: bundles a bench entry from app/
// (script and style sheet) with esbuild, serves the app's page from browser mode with the app's own
// script held back, and injects the bundle in its place. Components are then tested in a real
// engine before any screen carries them.
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';

export interface Paquet {
  script: string;
  styles: string;
}

const paquets = new Map<string, Promise<Paquet>>();

/** The bundle of one bench entry (path from the repository root), built once per test run. */
export function paquetHarnais(entreeDepuisRacine: string): Promise<Paquet> {
  let paquet = paquets.get(entreeDepuisRacine);
  if (!paquet) {
    paquet = construire(fileURLToPath(new URL(`../../../${entreeDepuisRacine}`, import.meta.url)));
    paquets.set(entreeDepuisRacine, paquet);
  }
  return paquet;
}

async function construire(entree: string): Promise<Paquet> {
  const resultat = await build({
    entryPoints: [entree],
    bundle: true,
    format: 'iife',
    target: 'es2022',
    write: false,
    // Needed for esbuild to split the imported CSS into its own output; nothing is written there.
    outdir: 'harnais',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    // What Vite would put there: the app is served from the root of its origin.
    define: { 'import.meta.env.BASE_URL': '"/"' },
    logLevel: 'warning',
  });
  const texte = (extension: string) => resultat.outputFiles.find((f) => f.path.endsWith(extension))?.text ?? '';
  return { script: texte('.js'), styles: texte('.css') };
}

/**
 * Opens the served page, whose icons and origin are the app's, but holds back the app's own script
 * and style sheet: the shell would otherwise start, open the store and keep listeners on a page
 * whose body the bench replaces.
 */
export async function ouvrirHarnais(page: Page, urlApplication: string, paquet: Paquet): Promise<void> {
  await page.route(/\/app\/[^/]+\.js$/, (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
  await page.route(/\/app\/[^/]+\.css$/, (route) => route.fulfill({ contentType: 'text/css', body: '' }));
  await page.goto(urlApplication);
  await page.addStyleTag({ content: paquet.styles });
  await page.addScriptTag({ content: paquet.script });
}
