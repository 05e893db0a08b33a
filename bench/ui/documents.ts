// PDF documents in Chromium, each beside pdfmake alone on the same page description in the same run:
// a record sheet, and list statements of 1,000 and 5,000 rows. The application's way builds and
// composes the description on the page (a slice of rows at a time) and has the worker lay it out, the
// rows sent in slices; pdfmake alone lays the finished description out on the page's own thread. Printed for each: time to the PDF's bytes, the ratio to pdfmake
// alone, and the longest gap between two animation frames meanwhile (what the user sees as a
// freeze). Prints figures, never fails on them; it fails only when no PDF comes back.
// Needs build/garolan: node --import tsx bench/ui/documents.ts [--fumee]
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { FUMEE, taille, tailles } from '../fumee.ts';

type Voie = 'application' | 'pdfmake-seul';

interface Mesure {
  ms: number;
  ecartImagesMs: number;
  octets: number;
}

interface BancDocuments {
  preparer(): Promise<void>;
  repos(): Promise<number>;
  mesurer(voie: Voie, lignes: number): Promise<Mesure>;
}

const racine = fileURLToPath(new URL('../..', import.meta.url));

// The page side. `lignes` 0 means the record sheet of one record.
const entreePage = `
import pdfMake from 'pdfmake/build/pdfmake';
import { trouverModule } from './app/domain/catalogue/recherche.ts';
import { exemplesStockes } from './app/domain/catalogue/testEnregistrements.ts';
import { lireMiseEnPage } from './app/domain/documents/miseEnPage.ts';
import { structureDepuis } from './app/domain/structure/structure.ts';
import { composerPage } from './app/features/documents/composition.ts';
import { etatEnregistrements, etatEnregistrementsParTranches, ficheEnregistrement } from './app/features/documents/construction.ts';
import { cederAuNavigateur } from './app/platform/ceder.ts';
import { materialiser } from './app/platform/pdf/description.ts';
import { creerGenerateurPdf } from './app/platform/pdf/generateur.ts';
import { FICHIERS_POLICES } from './app/platform/pdf/protocole.ts';
import { creerMagasinMemoire } from './app/platform/magasinCles.ts';

const module = trouverModule('module1');
const exemples = exemplesStockes('module1');
const contexte = { structure: structureDepuis({ nomOrganisme: 'Garage Espoir', villeSignature: 'Brazzaville' }), aujourdhui: '13/12/2026' };
const miseEnPage = lireMiseEnPage(creerMagasinMemoire(), 'module1');
let generer = null;

function enregistrements(n) {
  return Array.from({ length: n }, (_, i) => ({ ...exemples[i % exemples.length], id: 'r' + i, numero_fiche: 'ORD-' + String(i + 1).padStart(5, '0') }));
}

const options = { titre: 'État — ' + module.nom, orientation: 'portrait', miseEnPage };

function description(n) {
  if (n === 0) return ficheEnregistrement(module, exemples[0], 'portrait', contexte);
  return etatEnregistrements(module, enregistrements(n), options, contexte);
}

/** As the application exports: a statement built a slice at a time. */
async function descriptionSansBloquer(n) {
  if (n === 0) return description(0);
  return etatEnregistrementsParTranches(module, enregistrements(n), options, contexte, cederAuNavigateur);
}

function suivreImages() {
  // The start counts as a frame: a thread that never lets one through shows its whole time.
  const images = [performance.now()];
  let enCours = true;
  const boucle = (t) => {
    images.push(t);
    if (enCours) requestAnimationFrame(boucle);
  };
  requestAnimationFrame(boucle);
  return {
    images,
    arreter() {
      enCours = false;
      let ecart = performance.now() - images[images.length - 1];
      for (let i = 1; i < images.length; i++) ecart = Math.max(ecart, images[i] - images[i - 1]);
      return ecart;
    },
  };
}
const image = () => new Promise((r) => requestAnimationFrame(() => r()));

async function base64(url) {
  const octets = new Uint8Array(await (await fetch(url)).arrayBuffer());
  let binaire = '';
  for (let i = 0; i < octets.length; i += 0x8000) binaire += String.fromCharCode(...octets.subarray(i, i + 0x8000));
  return btoa(binaire);
}

window.bancDocuments = {
  async preparer(codeWorker) {
    const url = URL.createObjectURL(new Blob([codeWorker], { type: 'text/javascript' }));
    generer = creerGenerateurPdf(() => new Worker(url, { type: 'module' }));
    const vfs = {};
    for (const fichier of Object.values(FICHIERS_POLICES)) vfs[fichier] = await base64('/polices/' + fichier);
    pdfMake.addVirtualFileSystem(vfs);
    pdfMake.addFonts({ Roboto: { ...FICHIERS_POLICES } });
    pdfMake.setUrlAccessPolicy(() => false);
    // The first document of each way loads fonts and code: not what is measured.
    await generer(composerPage(description(0)));
    await pdfMake.createPdf(materialiser(composerPage(description(0)))).getBase64();
  },
  async repos() {
    const suivi = suivreImages();
    while (suivi.images.length < 30) await image();
    return suivi.arreter();
  },
  async mesurer(voie, n) {
    // pdfmake alone gets the finished description; the application starts from the records.
    const toute = voie === 'pdfmake-seul' ? materialiser(composerPage(description(n))) : null;
    await image();
    const suivi = suivreImages();
    const debut = performance.now();
    const resultat =
      voie === 'application' ? await generer(composerPage(await descriptionSansBloquer(n))) : await pdfMake.createPdf(toute).getBase64();
    const ms = performance.now() - debut;
    return { ms, ecartImagesMs: suivi.arreter(), octets: Math.floor((resultat.length * 3) / 4) };
  },
};
`;

const serveur = await demarrerModeNavigateur();
const [page, worker] = await Promise.all([
  build({
    stdin: { contents: entreePage, resolveDir: racine, loader: 'ts', sourcefile: 'banc-documents.ts' },
    bundle: true,
    format: 'esm',
    write: false,
    target: 'es2022',
    define: { 'import.meta.env.BASE_URL': '"/"' },
    logLevel: 'error',
  }),
  build({
    entryPoints: [fileURLToPath(new URL('../../app/platform/pdf/pdf.worker.ts', import.meta.url))],
    bundle: true,
    format: 'esm',
    write: false,
    target: 'es2022',
    // A worker from a blob: URL has no base to resolve "/polices/…" against: the page's origin is given.
    define: { 'import.meta.env.BASE_URL': JSON.stringify(serveur.url.endsWith('/') ? serveur.url : `${serveur.url}/`) },
    logLevel: 'error',
  }),
]);
const scriptPage = page.outputFiles[0]!.text;
const scriptWorker = worker.outputFiles[0]!.text;

const ESSAIS = taille(5, 1);
const TAILLES = tailles([0, 1000, 5000], 50);

const navigateur = await lancerChromium();
try {
  const onglet = await navigateur.newPage();
  await onglet.goto(serveur.url);
  await onglet.addScriptTag({ content: scriptPage, type: 'module' });
  await onglet.waitForFunction(() => 'bancDocuments' in window);
  type Fenetre = { bancDocuments: BancDocuments & { preparer(code: string): Promise<void> } };
  await onglet.evaluate((code) => (window as unknown as Fenetre).bancDocuments.preparer(code), scriptWorker);
  const repos = await onglet.evaluate(() => (window as unknown as Fenetre).bancDocuments.repos());
  const mesurer = (voie: Voie, n: number) =>
    onglet.evaluate(([voie, n]) => (window as unknown as Fenetre).bancDocuments.mesurer(voie, n), [voie, n] as const);

  const ms = (v: number) => `${v.toFixed(0).padStart(5)} ms`;
  const mediane = (valeurs: number[]) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)]!;
  console.log(`Chromium, PDF A4 portrait de module1 (${ESSAIS} essais, médianes ; écart au repos entre deux images : ${ms(repos)})`);
  console.log('  objectif : aucune image espacée de plus de 50 ms pendant la génération par l’application');
  for (const n of TAILLES) {
    const libelle = n === 0 ? "fiche d'un enregistrement" : `état de ${n} lignes`;
    const resultats: Record<Voie, Mesure[]> = { application: [], 'pdfmake-seul': [] };
    // Alternated, so a noisy moment of the machine falls on both ways.
    for (let i = 0; i < ESSAIS; i++) {
      for (const voie of ['pdfmake-seul', 'application'] as const) resultats[voie].push(await mesurer(voie, n));
    }
    const app = resultats.application;
    const seul = resultats['pdfmake-seul'];
    if (app.some((m) => m.octets < 1000)) throw new Error(`aucun PDF pour ${libelle}`);
    const tApp = mediane(app.map((m) => m.ms));
    const tSeul = mediane(seul.map((m) => m.ms));
    const objectif = n === 0 ? 'objectif ≤ 150 ms' : n === 1000 ? 'objectif ≤ 1,2 × pdfmake seul' : '';
    console.log(`  ${libelle}`);
    const ecarts = (mesures: Mesure[]) => {
      const e = mesures.map((m) => m.ecartImagesMs);
      return `image la plus espacée ${ms(mediane(e))} (pire ${ms(Math.max(...e))})`;
    };
    console.log(`    application (worker)  ${ms(tApp)}  ${(tApp / tSeul).toFixed(2)} × pdfmake seul  ${ecarts(app)}${objectif ? `  — ${objectif}` : ''}`);
    console.log(`    pdfmake seul (page)   ${ms(tSeul)}                       ${ecarts(seul)}  — ${Math.round(app[0]!.octets / 1024)} Kio`);
  }
  if (FUMEE) console.log('(mode fumée : chiffres sans valeur)');
} finally {
  await navigateur.close();
  await serveur.arreter();
}
