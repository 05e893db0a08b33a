// The program in browser mode for a test: started on a free port with a desktop session whose
// browser opener is a script of the test (it only notes the one-time address it is given), with its
// own home, data and documents folders, and its console kept line by line.
import { spawn, type ChildProcess } from 'node:child_process';
import { chmod, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { cheminBinaire } from './garolan.ts';

export const DOSSIER_APP = 'TALVIK Garolan Pro';

export interface ProgrammeAvecOuvreur {
  processus: ChildProcess;
  /** Console lines, stdout and stderr. */
  sortie: string[];
  port: number;
  /** The one-time address the opener received. */
  adresse: string;
  travail: string;
  /** The application's folder in the documents folder. */
  documents: string;
  arreter(): Promise<void>;
}

/** The value `lire` gives once it gives one, polled every 100 ms. */
export async function attendre<T>(lire: () => Promise<T | undefined> | T | undefined, delaiMs = 15_000): Promise<T> {
  const fin = Date.now() + delaiMs;
  for (;;) {
    const valeur = await lire();
    if (valeur !== undefined) return valeur;
    if (Date.now() > fin) throw new Error('délai dépassé');
    await new Promise((r) => setTimeout(r, 100));
  }
}

export async function lancerAvecOuvreur(prefixe = 'garolan-navigateur-'): Promise<ProgrammeAvecOuvreur> {
  const travail = await mkdtemp(join(tmpdir(), prefixe));
  const ouvreur = join(travail, 'ouvreur.sh');
  await writeFile(ouvreur, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${join(travail, 'ouvertures.txt')}'\n`);
  await chmod(ouvreur, 0o755);
  const processus = spawn(cheminBinaire(), ['--navigateur', '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {
      ...process.env,
      // A desktop session: garolan opens the browser itself, through the test's opener.
      DISPLAY: ':garolan-test',
      GAROLAN_OPENER: ouvreur,
      HOME: join(travail, 'maison'),
      XDG_DATA_HOME: join(travail, 'donnees'),
      XDG_DOCUMENTS_DIR: '',
      NO_AT_BRIDGE: '1',
    },
  });
  const sortie: string[] = [];
  createInterface({ input: processus.stdout! }).on('line', (l) => sortie.push(l));
  createInterface({ input: processus.stderr! }).on('line', (l) => sortie.push(l));
  const arreter = async () => {
    if (processus.exitCode === null && processus.signalCode === null) {
      const fini = new Promise((r) => processus.once('exit', r));
      processus.kill('SIGTERM');
      await fini;
    }
    await rm(travail, { recursive: true, force: true });
  };
  try {
    const port = await attendre(() => {
      const m = sortie.map((l) => /mode navigateur : http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(l)).find(Boolean);
      return m ? Number(m[1]) : undefined;
    });
    const adresse = await attendre(async () => (await readFile(join(travail, 'ouvertures.txt'), 'utf8').catch(() => '')).trim() || undefined);
    return { processus, sortie, port, adresse, travail, documents: join(travail, 'maison', 'Documents', DOSSIER_APP), arreter };
  } catch (erreur) {
    await arreter();
    throw erreur;
  }
}
