// Documents in the real desktop window under Xvfb: a record sheet exported as PDF through the worker
// and the host's file saving (fonts and worker served on talvik://), and a 40-row statement printed
// through WebKitGTK's print operation to a file (the test option that skips the dialog): every page
// carries the table's header row and its "A4 Portrait · Page n / N" footer.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cliquer, installerProprietaire, ouvrirFenetre, type Fenetre } from '../support/fenetreBureau.ts';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const captures = resolve('test-output/screenshots');
const travail = mkdtempSync(join(tmpdir(), 'garolan-documents-'));
const profil = join(travail, 'profil');
const impression = join(travail, 'impression.pdf');
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';

const texteDe = (chemin: string) => spawnSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });

describe('documents dans la fenêtre de bureau', () => {
  let fenetre: Fenetre;

  before(async () => {
    mkdirSync(captures, { recursive: true });
    fenetre = await ouvrirFenetre(binaire, ['--donnees', join(travail, 'donnees'), '--impression-vers', impression], {
      USERPROFILE: profil,
    });
    const { session } = fenetre;
    await installerProprietaire(session);
    await cliquer(session, 'Charger des exemples (5 modules)');
    await session.waitFor(`return document.querySelector('[data-total]')?.textContent.includes('15');`);
    // 37 more repair orders straight into the store, copies of a sample under their own numbers.
    await session.executeAsync(`const fin = arguments[arguments.length - 1];
      const ouverture = indexedDB.open('talvik_com_talvik_garolan_auto');
      ouverture.onsuccess = () => {
        const base = ouverture.result;
        const table = base.transaction('ordres_reparation', 'readwrite').objectStore('ordres_reparation');
        table.getAll().onsuccess = (e) => {
          const [modele] = e.target.result;
          for (let i = 1; i <= 37; i++) {
            table.put({ ...modele, id: 'copie-' + i, op_uuid: 'op-copie-' + i, numero_fiche: 'ORD-' + String(i).padStart(3, '0'), est_exemple: false });
          }
          table.transaction.oncomplete = () => { base.close(); fin(true); };
        };
      };`);
    await cliquer(session, MODULE1, "document.querySelector('nav.talvik-laterale')");
    await session.waitFor(`return document.querySelector('.talvik-espace__compte')?.textContent === '40 éléments';`);
  });

  after(async () => {
    await fenetre?.fermer();
  });

  test('le visualiseur imprime un état de 40 lignes vers le fichier : en-tête et pied numéroté sur chaque page', async () => {
    const { session } = fenetre;
    await session.execute(`[...document.querySelectorAll('.talvik-outils [role="radio"]')].find((b) => b.textContent === 'Portrait').click();`);
    await cliquer(session, 'Aperçu');
    await session.waitFor(`return document.body.innerText.includes('Page 1 / 3');`);
    // Painted before the X server's picture is taken.
    await session.executeAsync(`const fin = arguments[arguments.length - 1];
      requestAnimationFrame(() => setTimeout(() => fin(true), 300));`);
    execFileSync('import', ['-window', 'root', join(captures, 'desktop-visionneuse.png')]);
    await cliquer(session, 'Imprimer', "document.querySelector('[role=dialog]')");

    let texte = '';
    for (let i = 0; i < 150 && !/Page \d+ \/ \d+/.test(texte); i++) {
      await new Promise((r) => setTimeout(r, 200));
      if (existsSync(impression)) texte = (texteDe(impression).stdout ?? '').normalize('NFKC');
    }
    const pages = texte.split('\f').filter((p) => p.trim() !== '');
    assert.ok(pages.length >= 2, `${pages.length} page(s) :\n${texte}`);
    for (const [i, page] of pages.entries()) {
      assert.match(page, /N° fiche \//, `page ${i + 1} sans en-tête de tableau`);
      assert.match(page, new RegExp(`A4 Portrait · Page ${i + 1} / ${pages.length}`), `page ${i + 1}`);
      assert.doesNotMatch(page, /Visualiseur|Rechercher|Enregistrer PDF/, 'only the print copy is printed');
    }
    assert.match(pages.at(-1)!, /TOTAL \(40\)/);
    assert.equal(spawnSync('qpdf', ['--check', impression]).status, 0);
    await cliquer(session, 'Fermer le visualiseur documentaire');
  });

  test("la fiche exportée en PDF est enregistrée par l'hôte, avec les polices Roboto incorporées", async () => {
    const { session } = fenetre;
    await session.execute(`document.querySelector('input[type=search]').value = 'REP-GRL-001';
      document.querySelector('input[type=search]').dispatchEvent(new Event('input', { bubbles: true }));`);
    await cliquer(session, 'Ouvrir');
    await session.waitFor(`return !!document.querySelector('.talvik-fiche');`);
    await cliquer(session, 'Exporter PDF');
    await session.waitFor(`return /Fichier enregistré dans : .*module1-portrait-\\d+\\.pdf/.test(document.body.innerText);`, 30_000);
    const dossier = join(profil, 'Documents', 'TALVIK Garolan Pro');
    const fichier = readdirSync(dossier).find((f) => /^module1-portrait-\d+\.pdf$/.test(f));
    assert.ok(fichier, readdirSync(dossier).join(', '));
    const chemin = join(dossier, fichier);
    assert.equal(spawnSync('qpdf', ['--check', chemin]).status, 0);
    assert.match(spawnSync('pdffonts', [chemin], { encoding: 'utf8' }).stdout, /Roboto/);
    assert.match(texteDe(chemin).stdout.normalize('NFKC'), /ORDRE DE RÉPARATION[\s\S]*REP-GRL-001/);
  });
});
