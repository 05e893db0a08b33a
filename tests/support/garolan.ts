// Starts the host binary in browser mode (`--navigateur --port 0`) for a test file, reads the URL it
// prints, and stops it afterwards. GAROLAN_BIN overrides the binary path (default build/garolan).
import { spawn } from 'node:child_process';
import { access, constants, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { isAbsolute, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const RACINE_DEPOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const DELAI_DEMARRAGE_MS = 15_000;
const DELAI_ARRET_MS = 5_000;
const MOTIF_URL = /http:\/\/127\.0\.0\.1:(\d+)\//;

export interface ModeNavigateur {
  /** Root URL of the served UI, ending with "/". */
  url: string;
  arreter(): Promise<void>;
}

export function cheminBinaire(): string {
  const chemin = process.env.GAROLAN_BIN ?? 'build/garolan';
  return isAbsolute(chemin) ? chemin : join(RACINE_DEPOT, chemin);
}

export async function demarrerModeNavigateur(): Promise<ModeNavigateur> {
  const binaire = cheminBinaire();
  try {
    await access(binaire, constants.X_OK);
  } catch {
    throw new Error(`Binaire introuvable ou non exécutable : ${binaire} (construire l'hôte ou définir GAROLAN_BIN)`);
  }
  // Whatever the host keeps on disk during the run stays out of the person's own folders.
  const donnees = await mkdtemp(join(tmpdir(), 'garolan-e2e-'));
  const processus = spawn(binaire, ['--navigateur', '--port', '0'], {
    cwd: RACINE_DEPOT,
    stdio: ['ignore', 'pipe', 'pipe'],
    // GAROLAN_OPENER: with a display, browser mode would open the system browser; a test never does.
    env: { ...process.env, XDG_DATA_HOME: donnees, NO_AT_BRIDGE: '1', GAROLAN_OPENER: 'true' },
  });
  const sortie: string[] = [];
  const fin = new Promise<void>((r) => processus.once('exit', () => r()));
  let termine = false;
  void fin.then(() => (termine = true));

  const url = await new Promise<string>((resoudre, rejeter) => {
    const echouer = (raison: string) => {
      clearTimeout(minuteur);
      processus.kill('SIGKILL');
      rejeter(new Error(`${raison}\n--- sortie de ${binaire} ---\n${sortie.join('\n')}`));
    };
    const minuteur = setTimeout(() => echouer(`Aucune URL annoncée en ${DELAI_DEMARRAGE_MS / 1000} s`), DELAI_DEMARRAGE_MS);
    createInterface({ input: processus.stderr }).on('line', (ligne) => sortie.push(ligne));
    createInterface({ input: processus.stdout }).on('line', (ligne) => {
      sortie.push(ligne);
      const trouve = MOTIF_URL.exec(ligne);
      if (trouve) {
        clearTimeout(minuteur);
        resoudre(`http://127.0.0.1:${trouve[1]}/`);
      }
    });
    processus.once('error', (erreur) => echouer(`Lancement impossible : ${erreur.message}`));
    processus.once('exit', (code, signal) => echouer(`Arrêt avant l'annonce de l'URL (code ${code}, signal ${signal})`));
  });

  return {
    url,
    async arreter() {
      if (!termine) {
        processus.kill('SIGTERM');
        const delai = new Promise<'delai'>((r) => setTimeout(() => r('delai'), DELAI_ARRET_MS).unref());
        if ((await Promise.race([fin, delai])) === 'delai') {
          processus.kill('SIGKILL');
          await fin;
        }
      }
      await rm(donnees, { recursive: true, force: true });
    },
  };
}
