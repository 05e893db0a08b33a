// How long a change saved on a collaborator's phone takes to show on the owner's side, end to end
// with real clients: the owner is the desktop window (WebKitWebDriver) sharing on 127.0.0.1, the
// phone is Chromium at 390×844 that joined through an invitation. Each change is a repair order
// typed in the phone's form and saved with its "Enregistrer" button (the real UI, not the client
// module: 50 forms take about a minute and keep the phone's own work in the figure).
//   t0  the click on "Enregistrer", Date.now() in the phone page;
//   t1  the record read in the window's store (IndexedDB polled in the window every 10 ms), and
//       the row in the window's open list; Date.now() in the window (same host clock).
// Changes start at a random point of the owner's 2-second exchange, so the figure carries the real
// spread of phases. Anchor, in the same run: a bare GET /api/wifi/info from the phone page on the
// same loopback. Also printed: the phone's own delay before its POST, the POST's answer time and
// the wait after it, which tell where a slow arrival comes from. Prints figures, never fails on
// them. --fumee: 3 changes. Needs build/garolan (or GAROLAN_BIN) and a display:
//   xvfb-run -a node --import tsx bench/ui/arrivee.ts [--fumee]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { lancerChromium, surveiller } from '../../tests/support/chromium.ts';
import { ouvrirProprietaire, menu, jusqua, partagerEtInviter, rejoindre, type Collaborateur } from '../../tests/support/equipeWifi.ts';
import { cheminBinaire } from '../../tests/support/garolan.ts';
import type { Session } from '../../tests/support/webdriver.ts';
import { taille } from '../fumee.ts';

const CHANGEMENTS = taille(50, 3);
const CYCLE_MS = 2_000;
const OBJECTIF_P95_MS = 2_500;
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const ALI: Collaborateur = {
  nomComplet: 'Ali Ouédraogo',
  identifiant: 'ali',
  motDePasse: 'atelier1',
  pin: '135790',
  nouveauMotDePasse: 'perso123',
  nouveauPin: '222222',
};

interface Vu {
  /** Date.now() in the window when the record was read in its store, 0 if never. */
  base: number;
  /** Same for the row of the open list. */
  liste: number;
}

/**
 * Run in the window until the record with `plaque` is in its store and its list, or `delai` ends.
 * The store is read by the page itself: a WebDriver round trip per read would blur the figure.
 */
const GUETTER = `const [plaque, delai, fin] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
  const vu = { base: 0, liste: 0 };
  const ouverture = indexedDB.open('talvik_com_talvik_garolan_auto');
  ouverture.onerror = () => fin(vu);
  ouverture.onsuccess = () => {
    const base = ouverture.result;
    const limite = Date.now() + delai;
    let lecture = false;
    const tour = () => {
      if (!vu.liste && [...document.querySelectorAll('tbody tr')].some((tr) => tr.textContent.includes(plaque))) vu.liste = Date.now();
      if (!vu.base && !lecture) {
        lecture = true;
        const r = base.transaction('ordres_reparation').objectStore('ordres_reparation').getAll();
        r.onsuccess = () => {
          lecture = false;
          if (!vu.base && r.result.some((o) => o.immatriculation_modele === plaque)) vu.base = Date.now();
        };
        r.onerror = () => (lecture = false);
      }
      if ((vu.base && vu.liste) || Date.now() > limite) {
        base.close();
        fin(vu);
      } else setTimeout(tour, 10);
    };
    tour();
  };`;

/** The click on "Enregistrer" as the phone page saw it, kept for the bench to read. */
function noterClics(page: Page): Promise<void> {
  return page.evaluate(() => {
    document.addEventListener(
      'click',
      (e) => {
        const bouton = e.target instanceof Element ? e.target.closest('button') : null;
        if (bouton?.textContent?.trim() === 'Enregistrer') (window as unknown as { clicBanc: number }).clicBanc = Date.now();
      },
      true,
    );
  });
}

/** The phone's form: a new repair order whose number and plate are `plaque`, then "Enregistrer". */
async function saisirOrdre(page: Page, plaque: string): Promise<void> {
  const champ = (cle: string) => page.locator(`[name="${cle}"]`);
  await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
  await champ('numero_fiche').fill(plaque);
  await champ('immatriculation_modele').fill(plaque);
  await champ('nom_client').fill('Client Banc');
  await champ('quantite').fill('1');
  await champ('prix_unitaire').fill('15000');
  await champ('montant_verse').fill('5000');
  await page.evaluate(() => performance.clearResourceTimings());
}

interface Envoi {
  clic: number;
  /** The POST /api/wifi/mutate: sent and answered, host clock. */
  depart: number;
  reponse: number;
}

function lireEnvoi(page: Page): Promise<Envoi> {
  return page.evaluate(() => {
    const envoi = performance
      .getEntriesByType('resource')
      .find((e): e is PerformanceResourceTiming => e.name.endsWith('/api/wifi/mutate'));
    const origine = performance.timeOrigin;
    return {
      clic: (window as unknown as { clicBanc: number }).clicBanc,
      depart: envoi ? origine + envoi.startTime : Number.NaN,
      reponse: envoi ? origine + envoi.responseEnd : Number.NaN,
    };
  });
}

/** A bare round trip on the same loopback, timed in the phone page. */
function allerRetour(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const debut = performance.now();
    const r = await fetch('/api/wifi/info', { cache: 'no-store', headers: { Accept: 'application/json' } });
    await r.text();
    return performance.now() - debut;
  });
}

const attendre = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

function centile(valeurs: readonly number[], p: number): number {
  const tries = valeurs.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (tries.length === 0) return Number.NaN;
  return tries[Math.min(tries.length - 1, Math.max(0, Math.ceil(p * tries.length) - 1))]!;
}

const colonne = (v: number) => (Number.isFinite(v) ? `${v.toFixed(0).padStart(6)} ms` : '     — ms');
const ligne = (libelle: string, v: readonly number[]) =>
  `  ${libelle.padEnd(42)} p50 ${colonne(centile(v, 0.5))}  p95 ${colonne(centile(v, 0.95))}  max ${colonne(centile(v, 1))}`;

async function mesurer(s: Session, page: Page) {
  const arriveesBase: number[] = [];
  const arriveesListe: number[] = [];
  const avantEnvoi: number[] = [];
  const envois: number[] = [];
  const apresReponse: number[] = [];
  const ancre: number[] = [];
  let manquees = 0;
  for (let i = 1; i <= CHANGEMENTS; i++) {
    const plaque = `AR-${String(i).padStart(3, '0')}-BZ`;
    // The window watches before anything is typed; its verdict comes with window timestamps.
    const guet = s.executeAsync<Vu>(GUETTER, [plaque, 20_000]);
    await attendre(Math.random() * CYCLE_MS);
    await saisirOrdre(page, plaque);
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    const vu = await guet;
    await page.getByText(plaque).first().waitFor();
    const envoi = await lireEnvoi(page);
    if (vu.base === 0) manquees++;
    else {
      arriveesBase.push(vu.base - envoi.clic);
      avantEnvoi.push(envoi.depart - envoi.clic);
      envois.push(envoi.reponse - envoi.depart);
      apresReponse.push(vu.base - envoi.reponse);
    }
    if (vu.liste !== 0) arriveesListe.push(vu.liste - envoi.clic);
    ancre.push(await allerRetour(page));
  }
  return { arriveesBase, arriveesListe, avantEnvoi, envois, apresReponse, ancre, manquees };
}

const dossier = mkdtempSync(join(tmpdir(), 'garolan-banc-arrivee-'));
const proprietaire = await ouvrirProprietaire(cheminBinaire(), dossier);
const navigateur = await lancerChromium();
try {
  const s = proprietaire.session;
  const invitation = await partagerEtInviter(s, ALI);
  const contexte = await navigateur.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
  const page = await contexte.newPage();
  const surveillance = surveiller(page);
  await rejoindre(page, invitation, ALI);
  await noterClics(page);

  // The owner keeps the repair orders' list open; the phone opens the same module.
  await menu(s, MODULE1);
  await jusqua(s, `return [...document.querySelectorAll('h1')].some((h) => h.textContent === arguments[0]);`, [MODULE1]);
  await page.locator('.talvik-acces').first().click();

  const r = await mesurer(s, page);
  if (surveillance.requetesExternes.length > 0) throw new Error(`requêtes hors 127.0.0.1 : ${surveillance.requetesExternes.join(', ')}`);

  const n = r.arriveesBase.length;
  console.log(`Arrivée chez le Propriétaire d'une modification faite sur un téléphone (${CHANGEMENTS} modifications, échange toutes les ${CYCLE_MS} ms)`);
  console.log('  fenêtre de bureau (WebKitGTK) ↔ téléphone Chromium 390×844, serveur Wi-Fi sur 127.0.0.1:' + String(invitation.port));
  console.log(ligne(`clic → fiche dans la base (${n})`, r.arriveesBase));
  console.log(ligne(`clic → ligne dans la liste ouverte (${r.arriveesListe.length})`, r.arriveesListe));
  console.log('  détail :');
  console.log(ligne('  clic → envoi du POST /api/wifi/mutate', r.avantEnvoi));
  console.log(ligne('  POST /api/wifi/mutate (réponse)', r.envois));
  console.log(ligne('  réponse → fiche dans la base', r.apresReponse));
  console.log(ligne('ancre : GET /api/wifi/info (aller-retour)', r.ancre));
  const p50 = centile(r.arriveesBase, 0.5);
  const p95 = centile(r.arriveesBase, 0.95);
  const a50 = centile(r.ancre, 0.5);
  console.log(`  rapport p50 arrivée / p50 ancre : ${(p50 / Math.max(a50, 0.1)).toFixed(0)}×`);
  console.log(`  objectif : p95 ≤ ${OBJECTIF_P95_MS} ms → p95 mesuré ${p95.toFixed(0)} ms${p95 <= OBJECTIF_P95_MS ? ' (atteint)' : ' (manqué)'}`);
  // A change that never arrives is a fault, not a figure.
  if (r.manquees > 0) throw new Error(`${r.manquees} modification(s) jamais vue(s) dans la base de la fenêtre en 20 s`);
} finally {
  await navigateur.close();
  await proprietaire.fermer();
  rmSync(dossier, { recursive: true, force: true });
}
