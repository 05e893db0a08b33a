// One program per data folder, with real windows under Xvfb: on a session bus a second start on the
// same folder presents the running window and exits, another folder gets its own window; without
// a bus the folder's lock refuses the second start with a message.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

const binaire = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const travail = mkdtempSync(join(tmpdir(), 'garolan-instance-'));
const sansBus = join(travail, 'run-sans-bus');
mkdirSync(sansBus);
// A second start that hands over to the first: no web view, so well under this.
const DELAI_SECOND_LANCEMENT_MS = 15_000;
const DELAI_FENETRE_MS = 60_000;

const attendre = (ms: number) => new Promise((r) => setTimeout(r, ms));

function xdotool(...args: string[]): string[] {
  const fait = spawnSync('xdotool', args, { encoding: 'utf8' });
  return fait.status === 0 ? fait.stdout.split('\n').filter(Boolean) : [];
}

const fenetresDe = (pid: number) => xdotool('search', '--onlyvisible', '--pid', String(pid));
const pidAuPremierPlan = () => Number(xdotool('getwindowfocus', 'getwindowpid')[0] ?? 0);

async function jusqua(condition: () => boolean, ms: number, quoi: string): Promise<void> {
  const fin = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > fin) throw new Error(`pas vu à temps : ${quoi}`);
    await attendre(200);
  }
}

describe('une instance par dossier de données', () => {
  let bus: ChildProcess;
  let envBus: NodeJS.ProcessEnv;
  const lances: ChildProcess[] = [];

  // Without a bus in reach: no address, and a runtime folder without a bus socket.
  const envSansBus = (): NodeJS.ProcessEnv => {
    const env: NodeJS.ProcessEnv = { ...envBus, XDG_RUNTIME_DIR: sansBus };
    delete env.DBUS_SESSION_BUS_ADDRESS;
    return env;
  };

  async function ouvrir(dossier: string): Promise<ChildProcess> {
    const processus = spawn(binaire, ['--donnees', dossier], { env: envBus, stdio: 'ignore' });
    lances.push(processus);
    await jusqua(
      () => processus.exitCode === null && fenetresDe(processus.pid!).length > 0,
      DELAI_FENETRE_MS,
      `la fenêtre sur ${dossier}`,
    );
    return processus;
  }

  function relancer(dossier: string, env: NodeJS.ProcessEnv) {
    const debut = Date.now();
    const fait = spawnSync(binaire, ['--donnees', dossier], {
      env,
      encoding: 'utf8',
      timeout: DELAI_SECOND_LANCEMENT_MS,
    });
    return { ...fait, duree: Date.now() - debut };
  }

  before(async () => {
    // A session bus of the test's own, as a desktop session has one.
    bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1', `--address=unix:tmpdir=${travail}`], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const adresse = await new Promise<string>((resoudre, rejeter) => {
      createInterface({ input: bus.stdout! }).once('line', resoudre);
      bus.once('exit', (code) => rejeter(new Error(`dbus-daemon arrêté (code ${code})`)));
    });
    envBus = {
      ...process.env,
      DBUS_SESSION_BUS_ADDRESS: adresse,
      XDG_DATA_HOME: join(travail, 'xdg'),
      NO_AT_BRIDGE: '1',
      GTK_A11Y: 'none',
    };
  });

  after(async () => {
    for (const processus of lances) if (processus.exitCode === null) processus.kill('SIGTERM');
    await attendre(500);
    for (const processus of lances) if (processus.exitCode === null) processus.kill('SIGKILL');
    bus?.kill();
    rmSync(travail, { recursive: true, force: true });
  });

  test('un second lancement présente la fenêtre ouverte ; un autre dossier a la sienne', async () => {
    const premier = await ouvrir(join(travail, 'garage'));
    const autre = await ouvrir(join(travail, 'autre-garage'));

    // The other folder's window in front, then the first folder is started again, spelled
    // differently.
    const fenetreAutre = fenetresDe(autre.pid!)[0]!;
    xdotool('windowraise', fenetreAutre);
    xdotool('windowfocus', '--sync', fenetreAutre);
    assert.equal(pidAuPremierPlan(), autre.pid);

    const second = relancer(join(travail, 'garage', '..', 'garage') + '/', envBus);
    assert.equal(second.error, undefined, `second lancement : ${second.error}`);
    assert.equal(second.status, 0, second.stderr);
    assert.match(second.stdout, /déjà ouvert/);
    await jusqua(() => pidAuPremierPlan() === premier.pid, 10_000, 'la première fenêtre au premier plan');

    assert.equal(premier.exitCode, null);
    assert.equal(autre.exitCode, null);
    assert.equal(fenetresDe(premier.pid!).length, 1);
    assert.equal(fenetresDe(autre.pid!).length, 1);
  });

  // The folder lock guards where no bus does: a start outside the bus, even on a folder whose
  // window registered on one, is refused and says why.
  test('sans bus de session, le verrou du dossier refuse un second lancement', async () => {
    const cas = [
      { nom: 'dossier d’une fenêtre sur le bus', dossier: join(travail, 'garage') },
      { nom: 'dossier d’une fenêtre sans bus', dossier: join(travail, 'garage-sans-bus') },
    ];
    const sansBusOuvert = spawn(binaire, ['--donnees', cas[1]!.dossier], { env: envSansBus(), stdio: 'ignore' });
    lances.push(sansBusOuvert);
    await jusqua(() => fenetresDe(sansBusOuvert.pid!).length > 0, DELAI_FENETRE_MS, 'la fenêtre sans bus');

    for (const { nom, dossier } of cas) {
      const second = relancer(dossier, envSansBus());
      assert.equal(second.status, 1, `${nom} : ${second.stderr}`);
      assert.match(second.stderr, /déjà ouvert sur le dossier de données .*--donnees/, nom);
    }
    assert.equal(sansBusOuvert.exitCode, null);
  });
});
