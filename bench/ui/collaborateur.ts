// A collaborator's refresh in Chromium against the headless Wi-Fi server: the main device publishes
// a 10,000-record snapshot with one more record each turn, the phone's "Synchroniser" reads it and
// the dashboard count shows the new figure; beside it, a plain fetch + JSON.parse of the same
// snapshot in the same page, the floor any refresh stands on. Prints figures, never fails on them.
// Needs build/garolan (or GAROLAN_BIN): node --import tsx bench/ui/collaborateur.ts [--fumee]
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { lancerChromium } from '../../tests/support/chromium.ts';
import { cheminBinaire } from '../../tests/support/garolan.ts';
import { taille } from '../fumee.ts';

const N = taille(10_000, 200);
const TOURS = taille(8, 1);
const PORT = 47_897;

const ordre = (i: number) => ({
  id: `or-${i}`,
  numero_fiche: `ORD-${String(i).padStart(6, '0')}`,
  date_entree: '02/03/2026',
  date_sortie: '03/03/2026',
  immatriculation_modele: `CG-${i}-BZ Toyota Corolla`,
  nom_client: `Client numéro ${i}`,
  type_client: 'Taxi urbain',
  panne_intervention: 'Vidange & Filtres',
  quantite: 1 + (i % 3),
  prix_unitaire: 15_000 + i,
  montant_total: 15_000 + i,
  montant_verse: 5_000,
  reste_a_payer: 10_000 + i,
  statut: 'Diagnostic en cours',
  version_enregistrement: 1,
  op_uuid: `op-${i}`,
  cree_le: '2026-03-02T08:00:00.000Z',
  modifie_le: '2026-03-02T08:00:00.000Z',
  est_exemple: false,
  est_formation: false,
});

const instantane = (n: number) => ({
  app_nom: 'TALVIK Garolan Pro',
  app_version: '1.0.1',
  identifiant_paquet: 'com.talvik.garolan.banc',
  structure: { nomOrganisme: 'Garage du Banc' },
  comptes: [{ id: 'c-b', identifiant: 'banc', nom_complet: 'Banc', role: 'lecteur', actif: true, sel_hex: '00'.repeat(16), pin_hash_hex: 'a'.repeat(64), mot_de_passe_hash_hex: '', premier_acces: false }],
  invitations: [],
  tables: { ordres_reparation: Array.from({ length: n }, (_, i) => ordre(i)), tarifs_main_oeuvre: [], stocks_pieces: [], clients_vehicules: [], caisse_garage: [] },
  tombstones: [],
});

const dossier = await mkdtemp(join(tmpdir(), 'garolan-banc-collab-'));
const fichier = join(dossier, 'instantane.json');
await writeFile(fichier, JSON.stringify(instantane(N)));
const serveur = spawn(cheminBinaire(), ['--serveur-wifi', fichier, '--port', String(PORT), '--etat', join(dossier, 'etat')]);
const lignes = createInterface({ input: serveur.stdout })[Symbol.asyncIterator]();
await lignes.next(); // the status line
const commande = async (nom: string, args: unknown) => {
  serveur.stdin.write(`${nom} ${JSON.stringify(args)}\n`);
  return (await lignes.next()).value as string;
};

const base = `http://127.0.0.1:${PORT}`;
const poster = (chemin: string, corps: unknown) =>
  fetch(base + chemin, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(corps) }).then((r) => r.json() as Promise<Record<string, unknown>>);
const connexion = await poster('/api/wifi/login', { identifiant: 'banc', pin_hash_hex: 'a'.repeat(64), device_label: 'banc' });
const jeton = String(connexion.token);

const navigateur = await lancerChromium();
try {
  const page = await navigateur.newPage({ viewport: { width: 390, height: 844 } });
  await page.addInitScript((t) => sessionStorage.setItem('talvik-wifi-secondary-token', t), jeton);
  await page.goto(`${base}/`);
  const badge = page.locator('.talvik-badge[data-module="module1"]');
  await page.waitForFunction((n) => document.querySelector('.talvik-badge[data-module="module1"]')?.textContent === String(n), N, { timeout: 60_000 });

  const rafraichir: number[] = [];
  const brut: number[] = [];
  for (let tour = 1; tour <= TOURS; tour++) {
    await commande('maj_snapshot_wifi', { snapshotJson: JSON.stringify(instantane(N + tour)) });
    // Timed inside the page, from the button's click event to the mutation that shows the new count.
    const mesure = page.evaluate(
      (n) =>
        new Promise<number>((resoudre) => {
          let debut = 0;
          const bouton = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Synchroniser');
          bouton?.addEventListener('click', () => void (debut = performance.now()), { once: true, capture: true });
          const observateur = new MutationObserver(() => {
            if (debut > 0 && document.querySelector('.talvik-badge[data-module="module1"]')?.textContent === String(n)) {
              observateur.disconnect();
              resoudre(performance.now() - debut);
            }
          });
          observateur.observe(document.body, { subtree: true, childList: true, characterData: true });
          // The 4-second turn may have shown the count before the click: that turn is not counted.
          setTimeout(() => resoudre(-1), 10_000);
        }),
      N + tour,
    );
    await page.getByRole('button', { name: 'Synchroniser' }).click();
    const ms = await mesure;
    if (ms >= 0) rafraichir.push(ms);
    brut.push(
      await page.evaluate(async (t) => {
        const d = performance.now();
        const r = await fetch('/api/wifi/snapshot', { headers: { Authorization: `Bearer ${t}`, Accept: 'application/json' }, cache: 'no-store' });
        const corps = (await r.json()) as { tables: { ordres_reparation: unknown[] } };
        if (corps.tables.ordres_reparation.length === 0) throw new Error('instantané vide');
        return performance.now() - d;
      }, jeton),
    );
  }
  await badge.waitFor();
  const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)] ?? 0;
  const taillePaquet = JSON.stringify(instantane(N)).length;
  console.log(`Rafraîchissement collaborateur, ${N} fiches (${(taillePaquet / 1e6).toFixed(1)} Mo), ${TOURS} tours, médianes :`);
  console.log(`  Synchroniser → compteur à jour : ${mediane(rafraichir).toFixed(0)} ms`);
  console.log(`  fetch + JSON.parse seuls       : ${mediane(brut).toFixed(0)} ms`);
  console.log(`  rapport                        : ${(mediane(rafraichir) / Math.max(mediane(brut), 1)).toFixed(2)}×`);
} finally {
  await navigateur.close();
  serveur.kill('SIGTERM');
  await rm(dossier, { recursive: true, force: true });
}
