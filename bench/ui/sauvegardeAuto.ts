// Automatic backup in the desktop window (WebKitGTK, real host folder), for 1,000 and 10,000 repair
// orders: one run (file written, read back through the host, decrypted and compared) beside the
// manual export of the same store in the same window (the anchor: same derivation, encryption and
// write, without the check); then how long the window takes to close when the person closes it with
// the backup at closing on, beside a window of the same store closing without it. Prints figures,
// never fails on them. --fumee: 200 records. Needs build/garolan (or GAROLAN_BIN) and a display:
//   xvfb-run -a node --import tsx bench/ui/sauvegardeAuto.ts [--fumee]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cliquer, installerProprietaire, ouvrirFenetre, remplirOrdres, saisirChamps, type Fenetre } from '../../tests/support/fenetreBureau.ts';
import { cheminBinaire } from '../../tests/support/garolan.ts';
import type { Session } from '../../tests/support/webdriver.ts';
import { tailles } from '../fumee.ts';

const TAILLES = tailles([1_000, 10_000], 200);
const PHRASE = 'phrase du banc 2026';
const attendre = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

/** Milliseconds from `debut` until the settings notice starts with `texte` (the page may be too busy to answer). */
async function jusquaNotice(s: Session, texte: string, debut: number): Promise<number> {
  const limite = Date.now() + 300_000;
  while (Date.now() < limite) {
    const notice = await s
      .execute<string>(`return document.querySelector('.talvik-info--fermable span')?.textContent ?? '';`)
      .catch(() => '');
    if (notice.startsWith(texte)) return Date.now() - debut;
    await attendre(25);
  }
  throw new Error(`notice jamais vue : ${texte}`);
}

const fenetresX = () =>
  spawnSync('xdotool', ['search', '--onlyvisible', '--name', 'TALVIK Garolan Pro'], { encoding: 'utf8' }).stdout.split('\n').filter(Boolean);

/** Closes the window as a window manager's close button does; milliseconds until it is gone. */
async function fermerCommeUnePersonne(): Promise<number> {
  const [id] = fenetresX();
  if (!id) throw new Error('fenêtre X introuvable');
  const debut = Date.now();
  const envoi = spawnSync('python3', ['tests/outils/fermer_fenetre.py', id], { encoding: 'utf8' });
  if (envoi.status !== 0) throw new Error(envoi.stderr);
  while (fenetresX().length > 0) {
    if (Date.now() - debut > 300_000) throw new Error('la fenêtre ne se ferme pas');
    await attendre(20);
  }
  return Date.now() - debut;
}

async function fenetreRemplie(dossier: string, n: number): Promise<Fenetre> {
  const fenetre = await ouvrirFenetre(cheminBinaire(), ['--donnees', join(dossier, 'donnees')], { USERPROFILE: join(dossier, 'profil') });
  await installerProprietaire(fenetre.session);
  await fenetre.session.executeAsync(remplirOrdres, [n]);
  // The dashboard's counts follow the records put behind its back once the page is loaded again.
  await fenetre.session.navigate('talvik://app/index.html');
  await fenetre.session.waitFor(`return document.body.innerText.includes('Tableau de bord');`);
  return fenetre;
}

async function mesurer(n: number) {
  const dossier = mkdtempSync(join(tmpdir(), 'garolan-banc-sauvegarde-auto-'));
  let fenetre: Fenetre | undefined;
  try {
    fenetre = await fenetreRemplie(dossier, n);
    const s = fenetre.session;
    await cliquer(s, 'Paramètres');
    await cliquer(s, 'Exporter sauvegarde AES-256-GCM');
    await s.waitFor(`return !!document.querySelector('[role="dialog"] input[type="password"]');`);
    await s.execute(
      `const champ = document.querySelector('[role="dialog"] input[type="password"]');
      champ.value = arguments[0];
      champ.dispatchEvent(new Event('input', { bubbles: true }));`,
      [PHRASE],
    );
    await attendre(100);
    let debut = Date.now();
    await cliquer(s, 'Chiffrer et enregistrer');
    const manuel = await jusquaNotice(s, 'Sauvegarde chiffrée AES-256-GCM créée', debut);

    await cliquer(s, 'Activer les sauvegardes automatiques');
    await saisirChamps(s, { phraseAuto: PHRASE, confirmationAuto: PHRASE });
    debut = Date.now();
    await cliquer(s, 'Activer', `document.querySelector('[role="dialog"]')`);
    const auto = await jusquaNotice(s, 'Sauvegarde automatique écrite et vérifiée', debut);
    const fermetureAvec = await fermerCommeUnePersonne();
    await fenetre.fermer();
    fenetre = undefined;

    // The same store in a window without automatic backups.
    const nu = mkdtempSync(join(tmpdir(), 'garolan-banc-sauvegarde-auto-nu-'));
    try {
      fenetre = await fenetreRemplie(nu, n);
      const fermetureSans = await fermerCommeUnePersonne();
      return { manuel, auto, fermetureAvec, fermetureSans };
    } finally {
      await fenetre?.fermer();
      fenetre = undefined;
      rmSync(nu, { recursive: true, force: true });
    }
  } finally {
    await fenetre?.fermer();
    rmSync(dossier, { recursive: true, force: true });
  }
}

console.log('Sauvegarde automatique dans la fenêtre de bureau (WebKitGTK, dossier réel de l’hôte)');
console.log('  ancre : « Exporter sauvegarde » du même magasin dans la même fenêtre (dérivation, chiffrement, écriture)');
for (const n of TAILLES) {
  const r = await mesurer(n);
  console.log(
    `  ${String(n).padStart(6)} fiches : manuelle ${r.manuel} ms · automatique (écrite, relue, déchiffrée, comparée) ${r.auto} ms ` +
      `(×${(r.auto / Math.max(r.manuel, 1)).toFixed(2)}) · fermeture avec sauvegarde ${r.fermetureAvec} ms, sans ${r.fermetureSans} ms`,
  );
}
