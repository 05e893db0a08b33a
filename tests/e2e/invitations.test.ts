// Team invitations in Chromium: a collaborator created with its invitation, the block's code, link,
// message and QR code (the screenshot of the QR read back by zbarimg gives the link shown), the
// copies, WhatsApp, the check by hand, and "Inviter (15 min)" making a new one; at phone, tablet
// and wide sizes with the layout check.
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
const TAILLES = [
  { nom: 'telephone', width: 390, height: 844 },
  { nom: 'tablette', width: 800, height: 1000 },
  { nom: 'large', width: 1366, height: 900 },
] as const;

interface InvitationStockee {
  code: string;
  statut: string;
  lien_local: string;
}

async function invitationsStockees(page: Page): Promise<InvitationStockee[]> {
  const meta = await lireTable(page, 'meta');
  return (meta.find((m) => m['cle'] === 'invitations_equipe')?.['valeur'] as InvitationStockee[] | undefined) ?? [];
}

/** The QR image as the page paints it, read by a real decoder. */
async function lireQr(page: Page, chemin: string): Promise<string> {
  const image = page.locator('.talvik-invitation__qr img');
  // Centred, so the fixed header does not cover it in the screenshot.
  await image.evaluate((e) => e.scrollIntoView({ block: 'center' }));
  await image.screenshot({ path: chemin });
  return execFileSync('zbarimg', ['-q', '--raw', chemin], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString('utf8')
    .trim();
}

describe('team invitations in the browser', { timeout: 240_000 }, () => {
  let session: SessionNavigateur;

  before(async () => {
    mkdirSync(DOSSIER_CAPTURES, { recursive: true });
    session = await ouvrirSessionNavigateur();
    await session.contexte.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.serveur.url });
    // WhatsApp's address is answered here: nothing leaves the machine.
    await session.contexte.route('https://wa.me/**', (route) =>
      route.fulfill({ status: 200, contentType: 'text/html', body: '<title>wa</title>' }),
    );
    await session.page.goto(session.serveur.url);
    await installerSiNecessaire(session.page);
  });

  after(async () => {
    await session?.fermer();
  });

  it('creates a collaborator with an invitation whose QR code reads as the link shown', async () => {
    const { page } = session;
    await new PageCoquille(page).entreeMenu('Équipe').click();
    const champ = (nom: string) => page.locator(`form [name="${nom}"]`);
    await champ('nomComplet').fill('Gilbert Mabiala');
    await champ('identifiant').fill('gil');
    await champ('motDePasse').fill('atelier1');
    await champ('pin').fill('135790');
    await champ('telephone').fill('+242 06 555 12 34');
    await champ('nomWifi').fill('Garage-Invite');
    await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
    const annonce = page.getByText(/^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/);
    await annonce.waitFor({ timeout: 20_000 });
    const code = /Invitation (\d{6})/.exec((await annonce.textContent()) ?? '')![1]!;

    const bloc = page.locator('.talvik-invitation');
    const lien = (await bloc.locator('.talvik-invitation__lien').textContent()) ?? '';
    assert.equal(lien, `${session.serveur.url.replace(/\/+$/, '')}/rejoindre-equipe?invite=${code}`);
    assert.equal(await bloc.locator('.talvik-invitation__code').textContent(), code);
    const message = (await bloc.locator('.talvik-invitation__message').textContent()) ?? '';
    const lignes = message.split('\n');
    assert.equal(lignes.length, 18);
    assert.equal(lignes[7], "Connectez votre appareil à Garage-Invite. L'appareil maître doit être allumé et le partage local actif.");
    assert.equal(lignes[10], lien);
    assert.equal(await bloc.getByRole('img', { name: `QR Code invitation ${code}` }).count(), 1);
    assert.equal(await lireQr(page, `${DOSSIER_CAPTURES}/invitation-qr.png`), lien);

    const stockees = await invitationsStockees(page);
    assert.deepEqual(
      stockees.map((i) => [i.code, i.statut, i.lien_local]),
      [[code, 'active', lien]],
    );

    await page.getByRole('button', { name: 'Copier le lien' }).click();
    await page.getByText("Lien d'invitation exact copié dans le presse-papiers.").waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), lien);
    await page.getByRole('button', { name: "Copier l'invitation" }).click();
    await page.getByText("Message d'invitation copié dans le presse-papiers.").waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), message);

    const [discussion] = await Promise.all([
      page.waitForEvent('popup'),
      page.getByRole('button', { name: 'Envoyer sur WhatsApp' }).click(),
    ]);
    const adresse = new URL(discussion.url());
    assert.equal(`${adresse.origin}${adresse.pathname}`, 'https://wa.me/242065551234');
    assert.equal(adresse.searchParams.get('text'), message);
    await discussion.close();
  });

  it('checks a code by hand once, then "Inviter (15 min)" makes a new one', async () => {
    const { page } = session;
    const code = (await invitationsStockees(page))[0]?.code;
    assert.ok(code);
    const saisie = page.locator('input[name="codeInvitation"]');
    await saisie.fill('12a34');
    assert.equal(await saisie.inputValue(), '1234');
    await page.getByRole('button', { name: "Valider l'invitation" }).click();
    await page.getByText("Saisissez le code d'invitation à 6 chiffres.").waitFor();

    await saisie.fill(code);
    await page.getByRole('button', { name: "Valider l'invitation" }).click();
    await page
      .getByText(`Invitation ${code} vérifiée et validée pour Gilbert Mabiala (gil). Ce collaborateur peut se connecter.`)
      .waitFor();
    assert.equal(await saisie.inputValue(), '');
    assert.equal((await invitationsStockees(page))[0]!.statut, 'consommee');
    const journal = await lireTable(page, 'journal');
    assert.ok(journal.some((e) => e['action'] === 'INVITATION_VALIDEE' && e['cible'] === code && e['utilisateur'] === 'gil'));

    await saisie.fill(code);
    await page.getByRole('button', { name: "Valider l'invitation" }).click();
    await page.getByText('Cette invitation a déjà été utilisée.').waitFor();

    await page.getByRole('row', { name: /gil/ }).getByRole('button', { name: 'Inviter (15 min)' }).click();
    const annonce = page.getByText(/^Nouvelle invitation 15 minutes générée pour Gilbert Mabiala : code \d{6}\.$/);
    await annonce.waitFor();
    const nouveau = /code (\d{6})/.exec((await annonce.textContent()) ?? '')![1]!;
    const stockees = await invitationsStockees(page);
    assert.deepEqual(
      stockees.map((i) => [i.code, i.statut]),
      [
        [nouveau, 'active'],
        [code, 'consommee'],
      ],
    );
    assert.equal(await page.locator('.talvik-invitation__code').textContent(), nouveau);
  });

  for (const taille of TAILLES) {
    it(`lays the invitation out at ${taille.width}×${taille.height}, its QR still readable`, async () => {
      const { page } = session;
      await page.setViewportSize({ width: taille.width, height: taille.height });
      const bloc = page.locator('.talvik-invitation');
      await bloc.scrollIntoViewIfNeeded();
      await page.screenshot({ path: `${DOSSIER_CAPTURES}/invitation-${taille.nom}.png`, fullPage: true });
      assert.deepEqual(await fautesDisposition(page), [], `${taille.width}×${taille.height}`);
      const lien = (await bloc.locator('.talvik-invitation__lien').textContent()) ?? '';
      assert.equal(await lireQr(page, `${DOSSIER_CAPTURES}/invitation-qr-${taille.nom}.png`), lien);
    });
  }
});
