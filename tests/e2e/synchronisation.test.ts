// Synchronisation packages between two garages in Chromium: two browser-mode servers, each with its
// own browser context and store. One exports its records, the other imports them; both then change
// the same repair order, and the second import stops on the conflict dialog, settled there. The
// dialog and the Équipe buttons are checked at the phone, tablet and wide sizes.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import type { BrowserContext, Page } from 'playwright-core';
import { demarrerModeNavigateur, type ModeNavigateur } from '../support/garolan.ts';
import { surveiller, type Surveillance } from '../support/chromium.ts';
import { PageAccueil } from './page-models/pageAccueil.ts';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { fautesDisposition } from './support/disposition.ts';
import { lireTable, ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const DIALOGUE = 'Résolution de conflit de synchronisation';
const TAILLES = [
  { nom: 'telephone', width: 390, height: 844 },
  { nom: 'tablette', width: 800, height: 1000 },
  { nom: 'large', width: 1366, height: 900 },
] as const;

describe('browser mode: synchronisation packages between two devices', { timeout: 240_000 }, () => {
  /** Device A, the one that exports. */
  let session: SessionNavigateur;
  let a: Page;
  /** Device B: another server (another origin) and another context (its own storage). */
  let serveurB: ModeNavigateur;
  let contexteB: BrowserContext;
  let b: Page;
  let dossier: string;
  const surveillances: Surveillance[] = [];

  const equipe = async (page: Page) => {
    await new PageCoquille(page).entreeMenu('Équipe').click();
    await page.getByRole('heading', { level: 1, name: 'Équipe & Wi-Fi local' }).waitFor();
  };

  /** The Équipe screen's export: the browser's download, kept in the test's folder. */
  const exporter = async (page: Page): Promise<{ chemin: string; nom: string }> => {
    await equipe(page);
    const attente = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Exporter paquet sync (.json)' }).click();
    const telechargement = await attente;
    const nom = telechargement.suggestedFilename();
    const chemin = join(dossier, `${Date.now()}-${nom}`);
    await telechargement.saveAs(chemin);
    await page.getByText(`Paquet de synchronisation exporté (incluant 0 suppression(s)). Fichier « ${nom} » téléchargé.`).waitFor();
    return { chemin, nom };
  };

  /** The Équipe screen's import, through its file chooser. */
  const importer = async (page: Page, chemin: string) => {
    await equipe(page);
    const choix = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Importer paquet sync (.json)' }).click();
    await (await choix).setFiles(chemin);
  };

  /** The same repair order changed through the form, as a person does it: version 2 on each side. */
  const modifierClient = async (page: Page, client: string) => {
    await new PageCoquille(page).entreeMenu(MODULE1).click();
    const ligne = page.locator('tbody tr').filter({ hasText: 'REP-GRL-001' });
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    await page.locator('[name="nom_client"]').fill(client);
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await page.getByText('Modifications enregistrées.').waitFor();
  };

  const controlerTailles = async (page: Page, nom: string) => {
    for (const taille of TAILLES) {
      await page.setViewportSize({ width: taille.width, height: taille.height });
      await page.waitForTimeout(150);
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/synchronisation-${nom}-${taille.nom}.png` });
      assert.deepEqual(await fautesDisposition(page), [], `${nom} à ${taille.width}×${taille.height}`);
    }
  };

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), 'garolan-synchro-'));
    await mkdir(DOSSIER_CAPTURES, { recursive: true });
    session = await ouvrirSessionNavigateur();
    a = session.page;
    serveurB = await demarrerModeNavigateur();
    contexteB = await session.navigateur.newContext({ viewport: { width: 1366, height: 900 }, locale: 'fr-FR' });
    b = await contexteB.newPage();
    surveillances.push(surveiller(a), surveiller(b));
    await new PageAccueil(a, session.serveur.url).ouvrir();
    await new PageAccueil(b, serveurB.url).ouvrir();
  });

  after(async () => {
    await contexteB?.close().catch(() => {});
    await serveurB?.arreter();
    await session?.fermer();
    if (dossier) await rm(dossier, { recursive: true, force: true });
  });

  it('copies every record of one device into an empty one, and a second import changes nothing', async () => {
    await a.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await a.locator('[data-total]').filter({ hasText: '15' }).waitFor();
    const { chemin, nom } = await exporter(a);
    assert.match(nom, /^sync-grl-\d{13}\.json$/);
    const paquet = JSON.parse(await readFile(chemin, 'utf8')) as { appareil_emetteur: string; tombstones: unknown[] };
    assert.match(paquet.appareil_emetteur, /^GRL-[0-9A-F]{8}$/);
    assert.deepEqual(paquet.tombstones, []);

    await importer(b, chemin);
    await b.getByText('Synchronisation : 15 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.').waitFor();
    await importer(b, chemin);
    await b.getByText('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.').waitFor();
    assert.equal(await b.getByRole('dialog', { name: DIALOGUE }).count(), 0);
    await controlerTailles(b, 'equipe');
  });

  it('refuses a file that is not a package', async () => {
    const chemin = join(dossier, 'pas-un-paquet.json');
    await writeFile(chemin, '{ "tables": ');
    await importer(b, chemin);
    await b.getByText('Fichier de synchronisation invalide.').waitFor();
  });

  it('stops on the record both devices changed, and takes the other device’s version when asked', async () => {
    await modifierClient(a, 'Client vu au garage A');
    await modifierClient(b, 'Client vu au garage B');
    const { chemin } = await exporter(a);
    await importer(b, chemin);
    await b.getByText('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.').waitFor();

    const dialogue = b.getByRole('dialog', { name: DIALOGUE });
    await dialogue.waitFor();
    await dialogue.getByRole('heading', { name: 'Conflit de synchronisation (1 restant)' }).waitFor();
    await dialogue.getByText('Conflit paquet local (.json)').waitFor();
    const differentes = await dialogue.locator('tr.talvik-conflits__ligne--differe th').allTextContents();
    assert.deepEqual(differentes, ['Client / Chauffeur']);
    assert.match((await dialogue.locator('thead').textContent()) ?? '', /Ma version locale \(v2\).*Version distante \/ Maître \(v2\)/);
    await controlerTailles(b, 'conflit');

    await dialogue.getByRole('button', { name: 'Prendre la version distante' }).click();
    await b.getByText('Conflit résolu sur ex-module1 (version distante appliquée).').waitFor();
    await dialogue.waitFor({ state: 'detached' });

    await new PageCoquille(b).entreeMenu(MODULE1).click();
    const ligne = b.locator('tbody tr').filter({ hasText: 'REP-GRL-001' });
    assert.match((await ligne.textContent()) ?? '', /Client vu au garage A/);
    const [fiche] = (await lireTable(b, 'ordres_reparation')).filter((e) => e.id === 'ex-module1-1');
    assert.equal(fiche?.nom_client, 'Client vu au garage A');
    assert.equal(fiche?.version_enregistrement, 3);
    const journal = await lireTable(b, 'journal');
    assert.ok(journal.some((e) => e.action === 'CONFLIT_RESOLU_DISTANT' && e.cible === 'ordres_reparation:ex-module1-1' && e.details === 'version=3'));
  });

  it('drops every waiting conflict on "Reporter", the local version staying', async () => {
    // A at version 2, B at 3 since the last settlement: both reach version 4.
    await modifierClient(a, 'Client A, deuxième passage');
    await modifierClient(a, 'Client A, troisième passage');
    await modifierClient(b, 'Client B, deuxième passage');
    const { chemin } = await exporter(a);
    await importer(b, chemin);
    const dialogue = b.getByRole('dialog', { name: DIALOGUE });
    await dialogue.waitFor();
    await dialogue.getByRole('button', { name: 'Reporter' }).click();
    await dialogue.waitFor({ state: 'detached' });
    const [fiche] = (await lireTable(b, 'ordres_reparation')).filter((e) => e.id === 'ex-module1-1');
    assert.equal(fiche?.nom_client, 'Client B, deuxième passage');
    assert.equal(fiche?.version_enregistrement, 4);
    for (const s of surveillances) assert.deepEqual([...s.erreursConsole, ...s.reponsesEnEchec], []);
  });
});
