// Encrypted backup: export and restore of 5,000 and 50,000 records through the app's own code
// (store read, key derivation, encryption, indented file written into chunks, delivery; file read in
// chunks, derivation, decryption, one-transaction restore), with the page's peak JS heap (Chromium),
// beside the same steps done by Node's crypto and JSON.stringify in the same run (the anchor), and the
// engine's floor: the same records put and read by bare IndexedDB calls, the file's Blob read alone.
// The page side is bench/ui/sauvegardeBanc.ts. Prints figures, never fails on them.
// Chromium: node --import tsx bench/ui/sauvegarde.ts (delivery = the download's Blob).
// Desktop window (WebKitGTK, real bridge: the file goes to the host as a request body):
//   xvfb-run -a node --import tsx bench/ui/sauvegarde.ts --fenetre
// --fumee: the smallest size, a smoke run. Needs build/garolan (or GAROLAN_BIN).
import { build } from 'esbuild';
import { mkdtempSync, rmSync } from 'node:fs';
import { createCipheriv, createDecipheriv, pbkdf2, randomBytes } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { Session, WebDriver } from '../../tests/support/webdriver.ts';
import { tailles } from '../fumee.ts';
import type { Etapes, ResultatSauvegarde } from './bancTypes.ts';

const entree = fileURLToPath(new URL('./sauvegardeBanc.ts', import.meta.url));
const paquet = await build({ entryPoints: [entree], bundle: true, format: 'iife', write: false, target: 'es2022', logLevel: 'error' });
const script = paquet.outputFiles[0]!.text;

/** One size in a fresh page: prepare, then measure; the peak heap when the engine can tell it. */
interface Page {
  mesurer(n: number): Promise<{ r: ResultatSauvegarde; tas: { depart: number; pic: number } | null }>;
}

async function dansChromium(pour: (page: Page) => Promise<void>) {
  const serveur = await demarrerModeNavigateur();
  const navigateur = await lancerChromium();
  try {
    await pour({
      async mesurer(n) {
        const onglet = await navigateur.newPage();
        await onglet.goto(serveur.url);
        await onglet.addScriptTag({ content: script });
        await onglet.evaluate(`window.bancSauvegarde.preparer(${n})`);
        const cdp = await onglet.context().newCDPSession(onglet);
        await cdp.send('HeapProfiler.collectGarbage');
        const tas = async () => ((await cdp.send('Runtime.getHeapUsage')) as { usedSize: number }).usedSize;
        const depart = await tas();
        let pic = depart;
        let fini = false;
        const releve = (async () => {
          while (!fini) {
            pic = Math.max(pic, await tas().catch(() => 0));
            await new Promise((r) => setTimeout(r, 20));
          }
        })();
        const r = (await onglet.evaluate(`window.bancSauvegarde.mesurer(${n})`)) as ResultatSauvegarde;
        fini = true;
        await releve;
        await onglet.close();
        return { r, tas: { depart, pic } };
      },
    });
  } finally {
    await navigateur.close();
    await serveur.arreter();
  }
}

async function dansLaFenetre(pour: (page: Page) => Promise<void>) {
  const travail = mkdtempSync(join(tmpdir(), 'garolan-banc-sauvegarde-'));
  // The saved files go to this run's documents folder, removed at the end.
  const profil = join(travail, 'profil');
  const driver = await WebDriver.start({ env: { ...process.env, NO_AT_BRIDGE: '1', USERPROFILE: profil } });
  try {
    const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
    const session = await Session.open(driver, binaire, ['--automation', '--donnees', join(travail, 'donnees')]);
    // Long steps outlast a script's time: started, then polled.
    const lancer = async <T>(appel: string): Promise<T> => {
      await session.execute(
        `window.resultatBanc = null;
         ${appel}.then((r) => (window.resultatBanc = { r: r ?? true }), (e) => (window.resultatBanc = { erreur: String(e) }));
         return true;`,
      );
      for (;;) {
        const resultat = await session.execute<{ r: T; erreur?: string } | null>('return window.resultatBanc;');
        if (resultat?.erreur) throw new Error(resultat.erreur);
        if (resultat) return resultat.r;
        await new Promise((r) => setTimeout(r, 200));
      }
    };
    await pour({
      async mesurer(n) {
        await session.navigate('talvik://app/index.html');
        await session.execute(`${script}; return true;`);
        await lancer(`window.bancSauvegarde.preparer(${n})`);
        return { r: await lancer<ResultatSauvegarde>(`window.bancSauvegarde.mesurer(${n})`), tas: null };
      },
    });
    await session.close().catch(() => undefined);
  } finally {
    await driver.stop();
    rmSync(travail, { recursive: true, force: true });
  }
}

/** Steps in the order they run (an engine may hand the object back with its keys sorted). */
const ORDRE = ['lecture', 'contenu JSON', 'derivation', 'chiffrement', 'dechiffrement', 'serialisation', 'livraison', 'analyse', 'ecriture',
  'Blob du banc prêt', 'lecture Blob seule', 'ouverture', 'IndexedDB put nu', 'IndexedDB getAll nu'];
const rang = (etape: string) => (ORDRE.includes(etape) ? ORDRE.indexOf(etape) : -1);
const dansLOrdre = (e: Etapes) => Object.entries(e).sort(([a], [b]) => rang(a) - rang(b));
const total = (e: Etapes) => Object.values(e).reduce((a, b) => a + b, 0);
const ms = (v: number | undefined) => (v === undefined ? '—' : `${Math.round(v)} ms`);
const mo = (octets: number) => `${(octets / 1e6).toFixed(1)} Mo`;

/**
 * The same work with Node's crypto: PBKDF2, AES-256-GCM both ways, JSON.stringify(…, null, 2) of the
 * arrays and JSON.parse of that text back into bytes.
 */
async function reference(octetsContenu: number): Promise<Etapes> {
  const contenu = randomBytes(octetsContenu);
  let t = performance.now();
  const etapes: Etapes = {};
  const marquer = (nom: string) => {
    const m = performance.now();
    etapes[nom] = m - t;
    t = m;
  };
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const cle = await promisify(pbkdf2)('phrase du banc 2026', sel, 600_000, 32, 'sha256');
  marquer('derivation');
  const chiffreur = createCipheriv('aes-256-gcm', cle, iv);
  const donnees = Buffer.concat([chiffreur.update(contenu), chiffreur.final(), chiffreur.getAuthTag()]);
  marquer('chiffrement');
  const texte = JSON.stringify({ version: 1, sel: [...sel], iv: [...iv], donnees: [...donnees] }, null, 2);
  const octetsTexte = Buffer.from(texte);
  marquer('serialisation');
  const decodees = JSON.parse(octetsTexte.toString('utf8')) as { donnees: number[] };
  Uint8Array.from(decodees.donnees);
  marquer('lecture');
  const dechiffreur = createDecipheriv('aes-256-gcm', cle, iv);
  dechiffreur.setAuthTag(donnees.subarray(donnees.length - 16));
  Buffer.concat([dechiffreur.update(donnees.subarray(0, donnees.length - 16)), dechiffreur.final()]);
  marquer('dechiffrement');
  return etapes;
}

const fenetre = process.argv.includes('--fenetre');
console.log(
  fenetre
    ? 'Sauvegarde chiffrée, fenêtre de bureau (WebKitGTK, pont réel) : export et restauration par le code de l’application, à côté de Node'
    : 'Sauvegarde chiffrée (Chromium) : export et restauration par le code de l’application, à côté de Node',
);
await (fenetre ? dansLaFenetre : dansChromium)(async (page) => {
  for (const n of tailles([5_000, 50_000], 200)) {
    const { r, tas } = await page.mesurer(n);
    const node = await reference(r.octetsContenu);
    const piste = (nom: string, e: Etapes, ref?: Etapes) =>
      console.log(
        `  ${nom.padEnd(13)} ${dansLOrdre(e)
          .map(([k, v]) => `${k} ${ms(v)}${ref?.[k] ? ` (×${(v / ref[k]!).toFixed(1)} Node)` : ''}`)
          .join(', ')} — total ${ms(total(e))}`,
      );
    console.log(`${n} fiches : contenu ${mo(r.octetsContenu)}, fichier ${mo(r.octetsFichier)} (×${(r.octetsFichier / r.octetsContenu).toFixed(1)}), livraison : ${r.livraison}`);
    const { lecture: lectureNode, ...sansLecture } = node;
    piste('export', r.export, sansLecture);
    piste('restauration', r.restauration, { derivation: node['derivation']!, dechiffrement: node['dechiffrement']!, lecture: lectureNode! });
    piste('Node', node);
    console.log(`  plancher      ${dansLOrdre(r.plancher).map(([k, v]) => `${k} ${ms(v)}`).join(', ')}`);
    const derivation = (r.export['derivation']! + r.restauration['derivation']!) / 2;
    console.log(`  ancre : dérivation page / Node = ×${(derivation / node['derivation']!).toFixed(2)}`);
    if (tas) {
      console.log(
        `  pic du tas JS : ${mo(tas.pic)} (départ ${mo(tas.depart)}, hausse ${mo(tas.pic - tas.depart)} = ×${((tas.pic - tas.depart) / r.octetsContenu).toFixed(1)} le contenu; hors ArrayBuffers)`,
      );
    }
    if (r.lignesRestaurees !== n) throw new Error(`restauration : ${r.lignesRestaurees} fiches au lieu de ${n}`);
  }
});
