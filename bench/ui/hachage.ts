// Secret hashing in Chromium: time of one 600,000-iteration hash through WebCrypto, through noble in
// a worker (pages without crypto.subtle) and through noble on the page's thread, and how long the
// page goes without painting meanwhile. Prints figures, never fails on them.
// Needs build/garolan: node --import tsx bench/ui/hachage.ts
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { taille } from '../fumee.ts';

type Voie = 'webcrypto' | 'worker' | 'sur-place';

interface Mesure {
  ms: number;
  /** Longest time between two animation frames while hashing: what the user sees as a freeze. */
  ecartImagesMs: number;
  hashes: string[];
  parLeWorker: number;
}

interface BancHachage {
  /** Longest gap between animation frames over 30 frames with nothing else running. */
  repos(): Promise<number>;
  /** Hashes `n` secrets at once, as a first login does with the old and new PIN and password. */
  mesurer(voie: Voie, n: number, selHex: string, codeWorker: string): Promise<Mesure>;
}

const racine = fileURLToPath(new URL('../..', import.meta.url));

// The page side is small enough to live here rather than in a file of its own.
const entreePage = `
import { hacherAvecNoble, hacherAvecWebCrypto, hacherDansWorker, hacherSecret } from './app/platform/crypto.ts';

function suivreImages() {
  const images = [];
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

const premiereImage = () => new Promise((r) => requestAnimationFrame(() => r()));
let urlWorker = '';

window.bancHachage = {
  async repos() {
    const suivi = suivreImages();
    while (suivi.images.length < 30) await premiereImage();
    return suivi.arreter();
  },
  async mesurer(voie, n, selHex, codeWorker) {
    // Browser mode sends no content security policy, so the worker can come from a blob: URL.
    urlWorker ||= URL.createObjectURL(new Blob([codeWorker], { type: 'text/javascript' }));
    let parLeWorker = 0;
    const creerWorker = () => {
      const w = new Worker(urlWorker, { type: 'module' });
      w.addEventListener('message', () => parLeWorker++);
      return w;
    };
    const hacheur = {
      webcrypto: hacherAvecWebCrypto,
      worker: (m, s, p) => hacherDansWorker(m, s, p, creerWorker),
      'sur-place': hacherAvecNoble,
    }[voie];
    const secrets = Array.from({ length: n }, (_, i) => String(482913 + i));
    await premiereImage();
    const suivi = suivreImages();
    const debut = performance.now();
    const hashes = await Promise.all(secrets.map((s) => hacherSecret(s, selHex, { hacheur })));
    const ms = performance.now() - debut;
    return { ms, ecartImagesMs: suivi.arreter(), hashes, parLeWorker };
  },
};
`;

const [page, worker] = await Promise.all([
  build({
    stdin: { contents: entreePage, resolveDir: racine, loader: 'ts', sourcefile: 'banc-hachage.ts' },
    bundle: true,
    format: 'esm',
    write: false,
    target: 'es2022',
  }),
  build({
    entryPoints: [fileURLToPath(new URL('../../app/platform/pbkdf2.worker.ts', import.meta.url))],
    bundle: true,
    format: 'esm',
    write: false,
    target: 'es2022',
  }),
]);
const scriptPage = page.outputFiles[0]!.text;
const scriptWorker = worker.outputFiles[0]!.text;

const SEL = '9f3a01c47be25d80e6113fa2c9087b5d';
// OpenSSL's answer for "482913" under SEL: a figure for a wrong hash would mean nothing.
const ATTENDU = 'fb33dc850fbd48be58cbcad139abea2818456f47d508e483b7988cc98e2d6c7a';
const ESSAIS = taille(3, 1);

const serveur = await demarrerModeNavigateur();
const navigateur = await lancerChromium();
try {
  const onglet = await navigateur.newPage();
  await onglet.goto(serveur.url);
  await onglet.addScriptTag({ content: scriptPage, type: 'module' });
  await onglet.waitForFunction(() => 'bancHachage' in window);
  // Functions handed to evaluate run in the page, so each one reaches the bench through window itself.
  type Fenetre = { bancHachage: BancHachage };
  const mesurer = (voie: Voie, n: number) =>
    onglet.evaluate(
      ([voie, n, sel, code]) => (window as unknown as Fenetre).bancHachage.mesurer(voie, n, sel, code),
      [voie, n, SEL, scriptWorker] as const,
    );
  const repos = await onglet.evaluate(() => (window as unknown as Fenetre).bancHachage.repos());

  const ms = (v: number) => `${v.toFixed(0).padStart(5)} ms`;
  console.log('Chromium, hacherSecret à 600 000 itérations (PBKDF2-HMAC-SHA-256, clé de 32 octets)');
  console.log(`écart le plus long entre deux images au repos : ${ms(repos)}`);

  const lignes: [string, Voie, number, string][] = [
    ['WebCrypto', 'webcrypto', 1, 'objectif < 400 ms'],
    ['noble dans un worker', 'worker', 1, 'objectif < 1500 ms'],
    ['noble sur place', 'sur-place', 1, 'dernier recours, pages sans worker'],
    ['WebCrypto, 4 à la fois', 'webcrypto', 4, 'premier accès : 2 anciens + 2 nouveaux'],
    ['worker, 4 à la fois', 'worker', 4, 'un worker par hachage'],
  ];
  for (const [libelle, voie, n, note] of lignes) {
    const mesures: Mesure[] = [];
    for (let i = 0; i < ESSAIS; i++) mesures.push(await mesurer(voie, n));
    const temps = mesures.map((m) => m.ms).sort((a, b) => a - b);
    const ecart = Math.max(...mesures.map((m) => m.ecartImagesMs));
    const justes = mesures.every((m) => m.hashes[0] === ATTENDU);
    const horsWorker = voie === 'worker' && mesures.some((m) => m.parLeWorker !== n);
    console.log(
      `  ${libelle.padEnd(24)} ${ms(temps[Math.floor(ESSAIS / 2)]!)} (min ${ms(temps[0]!)}, max ${ms(temps[ESSAIS - 1]!)})` +
        `  image la plus espacée ${ms(ecart)}  — ${note}` +
        (justes ? '' : '  ⚠ HACHÉ DIFFÉRENT DE LA RÉFÉRENCE') +
        (horsWorker ? '  ⚠ LE WORKER N’A PAS RÉPONDU (repli sur place mesuré)' : ''),
    );
  }
} finally {
  await navigateur.close();
  await serveur.arreter();
}
