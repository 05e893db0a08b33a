// Training, help and About in Chromium: a practice record made in training mode stays out of the
// operational list and the dashboard counts; an evaluation passed at 20/20 unlocks the certificate,
// whose PDF download is read back by pdftotext and pdfimages; help tabs, "Ouvrir la Formation" and
// the About screen; the layout check at the three sizes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { PageCoquille } from './page-models/pageCoquille.ts';
import { fautesDisposition } from './support/disposition.ts';
import { lireTable, ouvrirSessionNavigateur, type SessionNavigateur } from './support/session.ts';
import { installerSiNecessaire } from '../support/installation.ts';

const DOSSIER_CAPTURES = 'test-output/screenshots';
const MODULE1 = 'Factures réparations, pannes véhicules et encaissements';
const TAILLES = [
  { nom: 'telephone', width: 390, height: 844 },
  { nom: 'tablette', width: 800, height: 1000 },
  { nom: 'large', width: 1366, height: 900 },
] as const;

const champ = (page: Page, cle: string) => page.locator(`[name="${cle}"]`);

async function ouvrirMenu(page: Page, libelle: string) {
  await new PageCoquille(page).entreeMenu(libelle).click();
}

describe('training, help and About in the browser', { timeout: 240_000 }, () => {
  let session: SessionNavigateur;

  before(async () => {
    mkdirSync(DOSSIER_CAPTURES, { recursive: true });
    session = await ouvrirSessionNavigateur();
    await session.page.goto(session.serveur.url);
    await installerSiNecessaire(session.page);
  });

  after(async () => {
    await session?.fermer();
  });

  it('keeps a practice record out of the operational list and the counts', async () => {
    const { page } = session;
    await ouvrirMenu(page, 'Formation');
    await page.getByRole('heading', { level: 1, name: 'Formation officielle — TALVIK Garolan Pro' }).waitFor();
    await page.getByText('Apprenant : Patron · Progression : 0 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).').waitFor();
    const carte = page.locator('.talvik-formation__module').first();
    assert.equal(await carte.locator('.talvik-statut').textContent(), 'À commencer');
    await carte.getByRole('button', { name: "S'entraîner en mode formation" }).click();
    await page.getByText('Mode formation — Données fictives isolées').waitFor();
    await page.getByRole('button', { name: 'Ajouter Ordre de réparation' }).click();
    await champ(page, 'immatriculation_modele').fill('FORM-0001 — Moto école');
    await champ(page, 'nom_client').fill('Client fictif');
    await champ(page, 'quantite').fill('1');
    await champ(page, 'prix_unitaire').fill('15000');
    await champ(page, 'montant_verse').fill('0');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '1 élément');

    await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
    await page.getByText('Mode formation — Données fictives isolées').waitFor({ state: 'detached' });
    await page.getByRole('heading', { level: 1, name: MODULE1 }).waitFor();
    assert.equal(await page.locator('.talvik-espace__compte').textContent(), '0 élément');
    const stockes = await lireTable(page, 'ordres_reparation');
    assert.deepEqual(stockes.map((e) => e['est_formation']), [true]);
    await new PageCoquille(page).entreeMenu('Accueil').click();
    assert.equal(await page.locator('[data-total]').textContent(), '0');

    await ouvrirMenu(page, 'Formation');
    await page.getByText(/Fiches d'entraînement créées : 1 · Note : À évaluer/).waitFor();
  });

  it('refuses an incomplete evaluation, marks 20/20 and issues the certificate as a PDF', async () => {
    const { page } = session;
    const carte = page.locator('.talvik-formation__module').first();
    await carte.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
    await page.getByRole('heading', { name: `Évaluation vérifiée — ${MODULE1} (notée sur 20)` }).waitFor();
    await page.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    await page.getByText("Répondez à l'ensemble des 5 questions avant de valider votre évaluation.").waitFor();
    const bonnes = [
      'Ordre de réparation',
      null, // q2: the first mandatory field, whatever its label: the option that is not a distractor
      null,
      "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
      "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
    ];
    const groupes = page.locator('.talvik-formation__question');
    for (let i = 0; i < 5; i++) {
      const groupe = groupes.nth(i);
      const attendu = bonnes[i];
      if (attendu) await groupe.getByLabel(attendu, { exact: true }).check();
      else await groupe.locator('input[type="radio"]').nth(1).check();
    }
    await page.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    await page.getByText(`Évaluation réussie pour « ${MODULE1} » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !`).waitFor();
    assert.equal(await carte.locator('.talvik-statut').textContent(), 'Réussi');
    const [resultat] = await lireTable(page, 'formation');
    assert.equal(resultat?.['id'], 'Patron::module1');
    assert.equal(resultat?.['note'], 20);
    const reference = String(resultat?.['reference']);
    assert.match(reference, /^CERT-GRL-MODULE1-\d{4}$/);

    await carte.getByRole('button', { name: 'Certificat officiel' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Titre officiel TALVIK' });
    await dialogue.getByRole('heading', { name: 'Certificat de réussite TALVIK' }).waitFor();
    await dialogue.getByText('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE').waitFor();
    for (const taille of TAILLES) {
      await page.setViewportSize({ width: taille.width, height: taille.height });
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/formation-titre-${taille.nom}.png` });
      assert.deepEqual(await fautesDisposition(page), [], `titre à ${taille.width}×${taille.height}`);
    }
    const [telechargement] = await Promise.all([
      page.waitForEvent('download'),
      dialogue.getByRole('button', { name: 'Télécharger en PDF officiel' }).click(),
    ]);
    assert.equal(telechargement.suggestedFilename(), `Certificat-TALVIK-${reference}.pdf`);
    const chemin = `test-output/documents/e2e-certificat.pdf`;
    mkdirSync('test-output/documents', { recursive: true });
    await telechargement.saveAs(chemin);
    const texte = execFileSync('pdftotext', [chemin, '-']).toString('utf8').replace(/\s+/g, ' ');
    for (const attendu of ['CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE', 'Patron', `${MODULE1} — Note 20/20`, 'Fait à Brazzaville, le', `Réf. ${reference} · Page 1 / 1`]) {
      assert.ok(texte.includes(attendu), `${attendu} absent du PDF`);
    }
    const images = execFileSync('pdfimages', ['-list', chemin]).toString('utf8').trim().split('\n').slice(2);
    assert.equal(images.filter((l) => l.trim().split(/\s+/)[2] === 'image').length, 3);
    await page.getByText(/^Fichier « Certificat-TALVIK-.* » téléchargé\.$/).waitFor();
    await dialogue.getByRole('button', { name: 'Fermer' }).click();
    await dialogue.waitFor({ state: 'detached' });
  });

  it('shows the help tabs, opens the training from help, and shows About', async () => {
    const { page } = session;
    await page.setViewportSize({ width: 1366, height: 900 });
    await ouvrirMenu(page, 'Aide');
    await page.getByRole('heading', { level: 1, name: 'Aide interactive hors ligne — TALVIK Garolan Pro' }).waitFor();
    await page.getByText("Travail 100 % hors ligne et données locales").waitFor();
    await page.getByRole('tab', { name: 'Caisse & Résultat' }).click();
    await page.getByRole('heading', { name: /^Module : Caisse garage/ }).waitFor();
    await page.getByText(/^Renseignez les champs obligatoires : /).waitFor();
    for (const taille of TAILLES) {
      await page.setViewportSize({ width: taille.width, height: taille.height });
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/aide-${taille.nom}.png`, fullPage: true });
      assert.deepEqual(await fautesDisposition(page), [], `aide à ${taille.width}×${taille.height}`);
    }
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.getByRole('button', { name: 'Ouvrir la Formation' }).click();
    await page.getByRole('heading', { level: 1, name: 'Formation officielle — TALVIK Garolan Pro' }).waitFor();

    await ouvrirMenu(page, 'À propos');
    await page.getByRole('heading', { level: 1, name: 'À propos — TALVIK Garolan Pro' }).waitFor();
    await page.getByText('Version publique 1.0.1').waitFor();
    assert.equal(await page.getByRole('img', { name: 'Logo officiel TALVIK' }).count() >= 1, true);
    await page.getByText('Éditeur officiel').waitFor();
    for (const taille of TAILLES) {
      await page.setViewportSize({ width: taille.width, height: taille.height });
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/apropos-${taille.nom}.png`, fullPage: true });
      assert.deepEqual(await fautesDisposition(page), [], `à propos à ${taille.width}×${taille.height}`);
    }
  });
});
