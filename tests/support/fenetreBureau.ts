// The desktop window under test: started through WebKitWebDriver with the arguments a test needs,
// and the owner set-up typed in the real window as a person would, so each test file begins on
// the dashboard. Clicks and waits go through scripts run in the page.
import { PROPRIETAIRE } from './installation.ts';
import { Session, WebDriver } from './webdriver.ts';

export interface Fenetre {
  driver: WebDriver;
  session: Session;
  fermer(): Promise<void>;
}

export async function ouvrirFenetre(binaire: string, args: string[], env: NodeJS.ProcessEnv): Promise<Fenetre> {
  const driver = await WebDriver.start({ env: { ...process.env, NO_AT_BRIDGE: '1', ...env } });
  const session = await Session.open(driver, binaire, ['--automation', ...args]);
  return {
    driver,
    session,
    async fermer() {
      await session.close().catch(() => undefined);
      await driver.stop();
    },
  };
}

/** A click on the first button whose text (or description) is `texte`, once the page has it. */
export async function cliquer(session: Session, texte: string, dans = 'document'): Promise<void> {
  const trouver = `const portee = ${dans}; const b = portee && [...portee.querySelectorAll('button')].find((b) =>
    b.textContent.trim() === arguments[0] || b.getAttribute('aria-label') === arguments[0]);`;
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    const fait = await session.execute<boolean>(`${trouver} if (!b || b.disabled) return false; b.click(); return true;`, [texte]);
    if (fait) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`bouton introuvable : ${texte}`);
}

/** Types the owner's set-up in the first-start screens and waits for the dashboard. */
export async function installerProprietaire(session: Session): Promise<void> {
  await session.navigate('talvik://app/index.html');
  await session.waitFor(`return !!document.querySelector('input[name="identifiant"]');`);
  await session.execute(
    `const saisir = (nom, valeur) => {
      const champ = document.querySelector('input[name="' + nom + '"]');
      champ.value = valeur;
      champ.dispatchEvent(new Event('input', { bubbles: true }));
    };
    saisir('identifiant', arguments[0]);
    saisir('pin', arguments[1]);`,
    [PROPRIETAIRE.identifiant, PROPRIETAIRE.pin],
  );
  // The screen renders the typed values on its next frame; submitting earlier would check the empty
  // form it had before.
  await session.executeAsync(`const fin = arguments[arguments.length - 1];
    requestAnimationFrame(() => setTimeout(() => fin(true), 50));`);
  await cliquer(session, 'Configurer ma structure');
  await session.waitFor(`return document.body.innerText.includes('Créer le compte et démarrer');`);
  await session.executeAsync(`const fin = arguments[arguments.length - 1];
    requestAnimationFrame(() => setTimeout(() => fin(true), 50));`);
  await cliquer(session, 'Créer le compte et démarrer');
  await session.waitFor(`return document.body.innerText.includes('Tableau de bord');`);
}

/**
 * A script for `executeAsync` that reads the window's store: one value per [table, key] given as
 * its first argument, a null key reading the whole table.
 */
export const lireBase = `const [lectures, fin] = [arguments[0], arguments[arguments.length - 1]];
  const ouverture = indexedDB.open('talvik_com_talvik_garolan_auto');
  ouverture.onsuccess = () => {
    const base = ouverture.result;
    Promise.all(lectures.map(([table, cle]) => new Promise((ok) => {
      const r = cle === null ? base.transaction(table).objectStore(table).getAll() : base.transaction(table).objectStore(table).get(cle);
      r.onsuccess = () => ok(r.result ?? null);
      r.onerror = () => ok(null);
    }))).then((v) => { base.close(); fin(v); });
  };
  ouverture.onerror = () => fin(null);`;

/** A script for `executeAsync`: `arguments[0]` copies of one repair order straight into the store. */
export const remplirOrdres = `const [n, fin] = [arguments[0], arguments[arguments.length - 1]];
  const ouverture = indexedDB.open('talvik_com_talvik_garolan_auto');
  ouverture.onsuccess = () => {
    const base = ouverture.result;
    const table = base.transaction('ordres_reparation', 'readwrite').objectStore('ordres_reparation');
    for (let i = 0; i < n; i++) {
      table.put({ id: 'f-' + i, op_uuid: 'op-' + i, version_enregistrement: 1, cree_le: '2026-11-29T08:00:00.000Z',
        modifie_le: '2026-11-29T08:00:00.000Z', est_exemple: false, est_formation: false,
        numero_fiche: 'ORD-' + i, nom_client: 'Client numéro ' + i, immatriculation_modele: 'BZ-' + i + '-CG Toyota',
        observations: 'Vidange, filtre à huile et plaquettes avant', prix_unitaire: 15000 + i, quantite: 2 });
    }
    table.transaction.oncomplete = () => { base.close(); fin(true); };
  };`;

/** Types into the fields named (input events as a person's typing), then waits a frame for the page to have them. */
export async function saisirChamps(session: Session, valeurs: Record<string, string>): Promise<void> {
  await session.waitFor(`return ${JSON.stringify(Object.keys(valeurs))}.every((n) => document.querySelector('[name="' + n + '"]'));`);
  await session.execute(
    `for (const [nom, valeur] of Object.entries(arguments[0])) {
      const champ = document.querySelector('[name="' + nom + '"]');
      champ.value = valeur;
      champ.dispatchEvent(new Event('input', { bubbles: true }));
    }`,
    [valeurs],
  );
  await session.executeAsync(`const fin = arguments[arguments.length - 1];
    requestAnimationFrame(() => setTimeout(() => fin(true), 50));`);
}
