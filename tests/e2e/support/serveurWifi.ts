// Starts the host's Wi-Fi server alone (`--serveur-wifi SNAPSHOT --port N --etat DIR`) for a test
// file: the real server and API, listening on 127.0.0.1 only. The status line it prints gives the
// port; the address it reports is never used, requests always go to 127.0.0.1.
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { cheminBinaire } from '../../support/garolan.ts';

const DELAI_DEMARRAGE_MS = 15_000;

export interface ServeurWifi {
  /** "http://127.0.0.1:<port>/" */
  url: string;
  /** Folder standing for the local application data (the state file lives below it). */
  dossierEtat: string;
  /** Stops with SIGTERM and answers the exit code; later calls answer the same. */
  arreter(): Promise<number | null>;
}

export async function demarrerServeurWifi(instantane: unknown, port = 47_860): Promise<ServeurWifi> {
  const dossier = await mkdtemp(join(tmpdir(), 'garolan-wifi-'));
  const fichier = join(dossier, 'instantane.json');
  await writeFile(fichier, JSON.stringify(instantane));
  const dossierEtat = join(dossier, 'etat');
  const processus = spawn(cheminBinaire(), ['--serveur-wifi', fichier, '--port', String(port), '--etat', dossierEtat], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const fin = new Promise<number | null>((r) => processus.once('exit', (code) => r(code)));
  const sortie: string[] = [];
  createInterface({ input: processus.stderr }).on('line', (ligne) => sortie.push(ligne));

  const portEcoute = await new Promise<number>((resoudre, rejeter) => {
    const minuteur = setTimeout(() => {
      processus.kill('SIGKILL');
      rejeter(new Error(`Serveur Wi-Fi muet après ${DELAI_DEMARRAGE_MS} ms\n${sortie.join('\n')}`));
    }, DELAI_DEMARRAGE_MS);
    createInterface({ input: processus.stdout }).on('line', (ligne) => {
      sortie.push(ligne);
      try {
        const etat = JSON.parse(ligne) as { actif?: boolean; port?: number };
        if (etat.actif === true && typeof etat.port === 'number') {
          clearTimeout(minuteur);
          resoudre(etat.port);
        }
      } catch {
        // not the status line
      }
    });
    processus.once('exit', (code) => {
      clearTimeout(minuteur);
      rejeter(new Error(`Serveur Wi-Fi arrêté (code ${code})\n${sortie.join('\n')}`));
    });
  });

  let arret: Promise<number | null> | undefined;
  return {
    url: `http://127.0.0.1:${portEcoute}/`,
    dossierEtat,
    arreter() {
      arret ??= (async () => {
        processus.kill('SIGTERM');
        const code = await fin;
        await rm(dossier, { recursive: true, force: true });
        return code;
      })();
      return arret;
    },
  };
}
