// Launches the system Chromium through playwright-core, quiet and off the network, and watches each
// page for console errors and for requests that leave 127.0.0.1.
import { chromium, type Browser, type Page } from 'playwright-core';

export function lancerChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_BIN ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

export interface Surveillance {
  erreursConsole: string[];
  requetesExternes: string[];
  reponsesEnEchec: string[];
  /** Paths answered with 200, e.g. "/icones/caisse.svg". */
  chargees: Set<string>;
}

const PROTOCOLES_LOCAUX = new Set(['data:', 'blob:', 'about:']);

export function surveiller(page: Page): Surveillance {
  const s: Surveillance = { erreursConsole: [], requetesExternes: [], reponsesEnEchec: [], chargees: new Set() };
  page.on('console', (message) => {
    if (message.type() === 'error') s.erreursConsole.push(message.text());
  });
  page.on('pageerror', (erreur) => s.erreursConsole.push(`exception : ${erreur.message}`));
  page.on('request', (requete) => {
    const url = new URL(requete.url());
    if (!PROTOCOLES_LOCAUX.has(url.protocol) && url.hostname !== '127.0.0.1') s.requetesExternes.push(url.href);
  });
  page.on('requestfailed', (requete) => s.reponsesEnEchec.push(`${requete.url()} : ${requete.failure()?.errorText}`));
  page.on('response', (reponse) => {
    if (reponse.status() >= 400) s.reponsesEnEchec.push(`${reponse.url()} : ${reponse.status()}`);
    else if (reponse.status() === 200) s.chargees.add(new URL(reponse.url()).pathname);
  });
  return s;
}
