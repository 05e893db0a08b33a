// A Wi-Fi team with two real clients, ready for work: the owner's desktop window (through
// WebKitWebDriver) set up, sharing started on the Équipe screen and a collaborator created with an
// invitation; a phone page in Chromium opens that invitation on 127.0.0.1 (never the LAN address
// the window shows), redeems the code and goes through first access. Window steps are scripts run
// in the page, typed and clicked as a person would.
import type { Page } from 'playwright-core';
import { PROPRIETAIRE } from './installation.ts';
import { Session, WebDriver } from './webdriver.ts';

export interface FenetreProprietaire {
  session: Session;
  fermer(): Promise<void>;
}

export interface Collaborateur {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  nouveauMotDePasse: string;
  nouveauPin: string;
}

export interface Invitation {
  /** The invitation link with its host rewritten to 127.0.0.1. */
  lienLocal: string;
  code: string;
  port: number;
}

const BADGE = `document.querySelector('.talvik-partage__badge')?.textContent ?? ''`;
const attendre = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));
/** The page renders typed values on its next frame: a click earlier would act on the old ones. */
const UNE_IMAGE = `const fin = arguments[arguments.length - 1]; requestAnimationFrame(() => setTimeout(() => fin(true), 50));`;

/** Runs `script` in the window until it returns true (it clicks, fills, or only checks). */
export async function jusqua(s: Session, script: string, args: unknown[] = [], delaiMs = 15_000): Promise<void> {
  const fin = Date.now() + delaiMs;
  while (Date.now() < fin) {
    if (await s.execute<boolean>(script, args)) return;
    await attendre(100);
  }
  throw new Error(`délai dépassé : ${script.slice(0, 120)}`);
}

/** A click on the first enabled button whose text (or aria-label) is `texte`. */
export const cliquer = (s: Session, texte: string, dans = 'document') =>
  jusqua(
    s,
    `const portee = ${dans}; const b = portee && [...portee.querySelectorAll('button')].find((b) =>
      b.textContent.trim() === arguments[0] || b.getAttribute('aria-label') === arguments[0]);
    if (!b || b.disabled) return false; b.click(); return true;`,
    [texte],
  );

/** An entry of the window's side menu. */
export const menu = (s: Session, libelle: string) =>
  jusqua(s, `const b = [...document.querySelectorAll('nav.talvik-laterale button')].find((b) => b.title === arguments[0]);
    if (!b) return false; b.click(); return true;`, [libelle]);

/** Types in the window's fields: the value, then the input and change events the forms listen to. */
export async function saisir(s: Session, valeurs: Record<string, string>, portee = 'document'): Promise<void> {
  await jusqua(s, `return Object.keys(arguments[0]).every((n) => ${portee}?.querySelector('[name="' + n + '"]'));`, [valeurs]);
  await s.execute(
    `for (const [nom, valeur] of Object.entries(arguments[0])) {
      const champ = ${portee}.querySelector('[name="' + nom + '"]');
      champ.focus();
      champ.value = valeur;
      champ.dispatchEvent(new Event('input', { bubbles: true }));
      champ.dispatchEvent(new Event('change', { bubbles: true }));
    }`,
    [valeurs],
  );
  await s.executeAsync(UNE_IMAGE);
}

/** The desktop window on a fresh profile in `dossier`, its owner set up, on the dashboard. */
export async function ouvrirProprietaire(binaire: string, dossier: string): Promise<FenetreProprietaire> {
  const driver = await WebDriver.start({
    env: { ...process.env, NO_AT_BRIDGE: '1', XDG_DATA_HOME: `${dossier}/xdg`, LOCALAPPDATA: `${dossier}/local` },
  });
  let session: Session;
  try {
    session = await Session.open(driver, binaire, ['--automation', '--donnees', `${dossier}/profil`]);
  } catch (erreur) {
    await driver.stop();
    throw erreur;
  }
  const fermer = async () => {
    await session.close().catch(() => undefined);
    await driver.stop();
  };
  try {
    await session.navigate('talvik://app/index.html');
    await saisir(session, { identifiant: PROPRIETAIRE.identifiant, pin: PROPRIETAIRE.pin });
    await cliquer(session, 'Configurer ma structure');
    await session.waitFor(`return document.body.innerText.includes('Créer le compte et démarrer');`);
    await session.executeAsync(UNE_IMAGE);
    await cliquer(session, 'Créer le compte et démarrer');
    await session.waitFor(`return document.body.innerText.includes('Tableau de bord');`);
  } catch (erreur) {
    await fermer();
    throw erreur;
  }
  return { session, fermer };
}

/** Starts sharing on the Équipe screen and creates `c` with a 15-minute invitation. */
export async function partagerEtInviter(s: Session, c: Collaborateur): Promise<Invitation> {
  await menu(s, 'Équipe');
  await cliquer(s, 'Activer le partage Wi-Fi local');
  await s.waitFor(`return (${BADGE}).startsWith('Actif · http://');`);
  await saisir(
    s,
    { nomComplet: c.nomComplet, identifiant: c.identifiant, motDePasse: c.motDePasse, pin: c.pin },
    `document.querySelector('form.talvik-comptes__formulaire')`,
  );
  await cliquer(s, 'Créer collaborateur & invitation 15 min');
  await s.waitFor(`return !!document.querySelector('.talvik-invitation__lien')?.textContent;`);
  const [lien, code] = await s.execute<[string, string]>(
    `return [document.querySelector('.talvik-invitation__lien').textContent, document.querySelector('.talvik-invitation__code').textContent];`,
  );
  const local = new URL(lien);
  local.hostname = '127.0.0.1';
  return { lienLocal: local.href, code, port: Number(local.port) };
}

/** The phone opens the invitation, redeems the code and goes through first access to the home screen. */
export async function rejoindre(page: Page, invitation: Invitation, c: Collaborateur): Promise<void> {
  const champ = (cle: string) => page.locator(`[name="${cle}"]`);
  await page.goto(invitation.lienLocal);
  await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
  await page.getByRole('button', { name: "Valider le code d'invitation" }).click();
  await page.getByText(`Invitation validée pour ${c.nomComplet}.`, { exact: false }).waitFor({ timeout: 10_000 });
  await page.getByText('Premier accès — Personnalisation obligatoire').waitFor();
  await champ('motDePasse').fill(c.motDePasse);
  await champ('pin').fill(c.pin);
  await champ('nouveauMotDePasse').fill(c.nouveauMotDePasse);
  await champ('confirmationMotDePasse').fill(c.nouveauMotDePasse);
  await champ('nouveauPin').fill(c.nouveauPin);
  await champ('confirmationPin').fill(c.nouveauPin);
  await page.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }).click();
  await page.locator('.talvik-bandeau-collab').getByText(/^Connecté au Wi-Fi équipe/).waitFor({ timeout: 20_000 });
}
