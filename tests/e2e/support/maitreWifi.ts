// The main device's side of Wi-Fi sharing for collaborator tests: the headless server started from
// a snapshot, driven through the host commands it reads on its standard input (publish, take the
// pending mutations, revoke a session), stopped and started again on the same port and state
// folder (a Wi-Fi outage). Requests always go to 127.0.0.1.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { cheminBinaire } from '../../support/garolan.ts';

const DELAI_DEMARRAGE_MS = 15_000;

export interface MaitreWifi {
  /** "http://127.0.0.1:<port>/" */
  url: string;
  /** One host command; answers its JSON result. */
  commande(nom: string, args?: Record<string, unknown>): Promise<Record<string, unknown>>;
  publier(instantane: unknown): Promise<Record<string, unknown>>;
  /** Stops the server (SIGTERM); `redemarrer` brings it back on the same port with the same state. */
  couper(): Promise<void>;
  redemarrer(): Promise<void>;
  fermer(): Promise<void>;
}

export async function demarrerMaitreWifi(instantane: unknown, port: number): Promise<MaitreWifi> {
  const dossier = await mkdtemp(join(tmpdir(), 'garolan-maitre-'));
  const fichier = join(dossier, 'instantane.json');
  await writeFile(fichier, JSON.stringify(instantane));
  const dossierEtat = join(dossier, 'etat');
  let processus: ChildProcessWithoutNullStreams | null = null;
  let attente: ((ligne: string) => void)[] = [];
  let fin: Promise<unknown> = Promise.resolve();

  const lancer = async () => {
    const p = spawn(cheminBinaire(), ['--serveur-wifi', fichier, '--port', String(port), '--etat', dossierEtat]);
    processus = p;
    fin = new Promise((r) => p.once('exit', r));
    const sortie: string[] = [];
    createInterface({ input: p.stderr }).on('line', (l) => sortie.push(l));
    let pret = false;
    await new Promise<void>((resoudre, rejeter) => {
      const minuteur = setTimeout(() => rejeter(new Error(`Serveur muet\n${sortie.join('\n')}`)), DELAI_DEMARRAGE_MS);
      createInterface({ input: p.stdout }).on('line', (ligne) => {
        if (!pret) {
          try {
            const etat = JSON.parse(ligne) as { actif?: boolean; port?: number };
            if (etat.actif === true) {
              pret = true;
              clearTimeout(minuteur);
              if (etat.port !== port) rejeter(new Error(`port ${etat.port} au lieu de ${port}`));
              else resoudre();
            }
          } catch {
            sortie.push(ligne);
          }
          return;
        }
        attente.shift()?.(ligne);
      });
      p.once('exit', (code) => {
        clearTimeout(minuteur);
        if (!pret) rejeter(new Error(`Serveur arrêté (code ${code})\n${sortie.join('\n')}`));
      });
    });
  };

  const couper = async () => {
    if (!processus) return;
    processus.kill('SIGTERM');
    await fin;
    processus = null;
    attente = [];
  };

  await lancer();
  const maitre: MaitreWifi = {
    url: `http://127.0.0.1:${port}/`,
    commande(nom, args = {}) {
      const p = processus;
      if (!p) return Promise.reject(new Error('serveur arrêté'));
      return new Promise((resoudre) => {
        attente.push((ligne) => resoudre(JSON.parse(ligne) as Record<string, unknown>));
        p.stdin.write(`${nom} ${JSON.stringify(args)}\n`);
      });
    },
    publier: (nouveau) => maitre.commande('maj_snapshot_wifi', { snapshotJson: JSON.stringify(nouveau) }),
    couper,
    redemarrer: lancer,
    async fermer() {
      await couper();
      await rm(dossier, { recursive: true, force: true });
    },
  };
  return maitre;
}
