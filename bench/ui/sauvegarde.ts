// Encrypted backup in Chromium: export and restore of 5,000 and 50,000 records through the app's own
// code (store read, key derivation, encryption, indented file written into chunks, the download's
// Blob; file read in chunks, derivation, decryption, one-transaction restore), with the page's peak
// JS heap, beside the same steps done by Node's crypto and JSON.stringify in the same run.
// Prints figures, never fails on them. Needs build/garolan: node --import tsx bench/ui/sauvegarde.ts
import { build } from 'esbuild';
import { createCipheriv, pbkdf2, randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { demarrerModeNavigateur } from '../../tests/support/garolan.ts';
import { tailles } from '../fumee.ts';

interface Etapes {
  [etape: string]: number;
}
interface ResultatPage {
  octetsContenu: number;
  octetsFichier: number;
  export: Etapes;
  restauration: Etapes;
  lignesRestaurees: number;
}

const racine = fileURLToPath(new URL('../..', import.meta.url));

const entreePage = `
import { CATALOGUE } from './app/domain/catalogue/modules.ts';
import { ouvrirMagasin } from './app/domain/store/magasin.ts';
import { placerEnregistrements } from './app/domain/store/acces.ts';
import { chiffrerSauvegarde, dechiffrerSauvegarde } from './app/features/backup/chiffrement.ts';
import { octetsContenu, planDepuisContenu } from './app/features/backup/contenu.ts';
import { sourceDepuisFichier } from './app/features/backup/controleurSauvegarde.ts';
import { LecteurFichier, ecrireFichier, fichierDepuis } from './app/features/backup/fichier.ts';
import { appliquerRestauration, lireTablesModules } from './app/features/backup/restauration.ts';

const PHRASE = 'phrase du banc 2026';
let magasin;

window.bancSauvegarde = {
  async preparer(n) {
    magasin = await ouvrirMagasin({ nom: 'banc_sauvegarde_' + n });
    for (const module of CATALOGUE) {
      const lignes = [];
      for (let i = 0; i < n / CATALOGUE.length; i++) {
        const exemple = module.exemples[i % module.exemples.length];
        lignes.push({ ...exemple, id: module.id + '-' + i, op_uuid: 'op-' + module.id + '-' + i, version_enregistrement: 1,
          cree_le: '2026-11-29T08:00:00.000Z', modifie_le: '2026-11-29T08:00:00.000Z', est_exemple: false, est_formation: false });
      }
      await placerEnregistrements(magasin, module.table, lignes);
    }
  },
  async mesurer() {
    const ex = {};
    let t = performance.now();
    const marquer = (nom) => { const m = performance.now(); ex[nom] = (ex[nom] ?? 0) + m - t; t = m; };
    const tables = await lireTablesModules(magasin);
    const contenu = octetsContenu(new Date().toISOString(), {}, tables);
    marquer('lecture');
    let etape = 'derivation';
    const fichier = await chiffrerSauvegarde(contenu, PHRASE, { surEtape: (e) => { marquer(etape); etape = e; } });
    marquer(etape);
    const morceaux = ecrireFichier(fichier);
    marquer('serialisation');
    const blob = new Blob(morceaux, { type: 'application/json' });
    marquer('livraison');

    const re = {};
    t = performance.now();
    const marquerR = (nom) => { const m = performance.now(); re[nom] = (re[nom] ?? 0) + m - t; t = m; };
    const lecteur = new LecteurFichier();
    for await (const m of sourceDepuisFichier(blob).morceaux()) lecteur.ajouter(m);
    const lu = fichierDepuis(lecteur.terminer());
    marquerR('lecture');
    let etapeR = 'derivation';
    const clair = await dechiffrerSauvegarde(lu, PHRASE, { surEtape: (e) => { marquerR(etapeR); etapeR = e; } });
    marquerR(etapeR);
    const plan = planDepuisContenu(clair);
    marquerR('analyse');
    const r = await appliquerRestauration(magasin, plan, 'banc');
    marquerR('ecriture');
    return { octetsContenu: contenu.length, octetsFichier: blob.size, export: ex, restauration: re, lignesRestaurees: r.lignes };
  },
};
`;

const paquet = await build({
  stdin: { contents: entreePage, resolveDir: racine, loader: 'ts', sourcefile: 'banc-sauvegarde.ts' },
  bundle: true,
  format: 'esm',
  write: false,
  target: 'es2022',
  logLevel: 'warning',
});

const total = (e: Etapes) => Object.values(e).reduce((a, b) => a + b, 0);
const ms = (v: number | undefined) => (v === undefined ? '—' : `${Math.round(v)} ms`);
const mo = (octets: number) => `${(octets / 1e6).toFixed(1)} Mo`;

/** The same work with Node's crypto: PBKDF2, AES-256-GCM, JSON.stringify(…, null, 2) of arrays. */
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
  Buffer.from(texte);
  marquer('serialisation');
  return etapes;
}

const serveur = await demarrerModeNavigateur();
const navigateur = await lancerChromium();
try {
  console.log('Sauvegarde chiffrée (Chromium) : export et restauration par le code de l’application, à côté de Node');
  for (const n of tailles([5_000, 50_000], 200)) {
    const onglet = await navigateur.newPage();
    await onglet.goto(serveur.url);
    await onglet.addScriptTag({ content: paquet.outputFiles[0]!.text, type: 'module' });
    await onglet.waitForFunction(() => 'bancSauvegarde' in window);
    type Fenetre = { bancSauvegarde: { preparer(n: number): Promise<void>; mesurer(): Promise<ResultatPage> } };
    await onglet.evaluate((nombre) => (window as unknown as Fenetre).bancSauvegarde.preparer(nombre), n);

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
    const r = await onglet.evaluate(() => (window as unknown as Fenetre).bancSauvegarde.mesurer());
    fini = true;
    await releve;
    const node = await reference(r.octetsContenu);
    const piste = (nom: string, e: Etapes, ref?: Etapes) =>
      console.log(
        `  ${nom.padEnd(13)} ${Object.entries(e)
          .map(([k, v]) => `${k} ${ms(v)}${ref?.[k] ? ` (×${(v / ref[k]!).toFixed(1)} Node)` : ''}`)
          .join(', ')} — total ${ms(total(e))}`,
      );
    console.log(`${n} fiches : contenu ${mo(r.octetsContenu)}, fichier ${mo(r.octetsFichier)} (×${(r.octetsFichier / r.octetsContenu).toFixed(1)})`);
    piste('export', r.export, node);
    piste('restauration', r.restauration);
    piste('Node', node);
    console.log(
      `  pic du tas JS : ${mo(pic)} (départ ${mo(depart)}, hausse ${mo(pic - depart)} = ×${((pic - depart) / r.octetsContenu).toFixed(1)} le contenu; hors ArrayBuffers)`,
    );
    if (r.lignesRestaurees !== n) throw new Error(`restauration : ${r.lignesRestaurees} fiches au lieu de ${n}`);
    await onglet.close();
  }
} finally {
  await navigateur.close();
  await serveur.arreter();
}
