// Start-up of garolan.exe in browser mode under Wine: from the launch to the address announced, to
// the opener called with the one-time address, and to the first page served over loopback; beside
// `garolan.exe --help` under the same Wine (the cost of starting any Windows program here), and
// the Linux program's browser mode for comparison. The opener is a test program that only notes the
// address, so no browser is ever started. Prints figures, never fails on them.
// Needs the cross-built program: GAROLAN_WINDOWS_EXE (default build/windows/garolan.exe).
// --fumee: one run of each.
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { taille } from '../fumee.ts';
import { freePort } from '../../tests/support/webdriver.ts';

const exe = resolve(process.env.GAROLAN_WINDOWS_EXE ?? 'build/windows/garolan.exe');
const linux = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const wine = resolve('tests/support/garolan-wine.sh');
const travail = mkdtempSync(join(tmpdir(), 'garolan-demarrage-win-'));
const prefixe = process.env.WINEPREFIX ?? join(resolve('build'), 'wine');
const REPETITIONS = taille(7, 1);

interface Mesure {
  annonce: number;
  ouverture: number;
  premierePage: number;
}

const ms = (debut: bigint) => Number(process.hrtime.bigint() - debut) / 1e6;
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]!;

function ouvreur(): { programme: string; journal: string } {
  const journal = join(travail, `ouvertures-${Date.now()}-${Math.random()}.txt`);
  const programme = join(travail, 'ouvreur.sh');
  writeFileSync(programme, `#!/bin/sh\nprintf '%s\\n' "$1" >> "$GAROLAN_JOURNAL_OUVERTURES"\n`);
  chmodSync(programme, 0o755);
  return { programme, journal };
}

async function premierePage(port: number, limite: number): Promise<void> {
  while (Date.now() < limite) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/`);
      if (r.ok && (await r.text()).includes('<html')) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 10));
  }
  throw new Error('aucune page servie');
}

async function lancer(commande: string, windows: boolean): Promise<Mesure> {
  const port = await freePort();
  const { programme, journal } = ouvreur();
  const debut = process.hrtime.bigint();
  const enfant = spawn(commande, ['--navigateur', '--port', String(port)], {
    // Wine's server may outlive the program: it gets a pipe of this process, not the caller's output.
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {
      ...process.env,
      GAROLAN_WINDOWS_EXE: exe,
      WINEPREFIX: prefixe,
      // Linux: a display is named so that the program opens "the browser", here the opener.
      DISPLAY: process.env.DISPLAY ?? ':garolan-banc',
      // Under Wine the opener is the same Unix program, started by Wine as a native process.
      GAROLAN_OPENER: windows ? `Z:${programme.replaceAll('/', '\\')}` : programme,
      GAROLAN_JOURNAL_OUVERTURES: journal,
      XDG_DATA_HOME: join(travail, 'donnees'),
      LOCALAPPDATA: join(travail, 'local'),
    },
  });
  enfant.stderr!.on('data', (morceau: Buffer) => process.stderr.write(morceau));
  try {
    const limite = Date.now() + 60_000;
    const annonce = await new Promise<number>((ok, ko) => {
      createInterface({ input: enfant.stdout! }).on('line', (ligne) => {
        if (ligne.includes(`mode navigateur : http://127.0.0.1:${port}/`)) ok(ms(debut));
      });
      enfant.once('exit', (code) => ko(new Error(`arrêt avant l'annonce (code ${code})`)));
    });
    let ouverture = Number.NaN;
    while (Date.now() < limite) {
      if (existsSync(journal) && readFileSync(journal, 'utf8').includes('?jeton=')) {
        ouverture = ms(debut);
        break;
      }
      await new Promise((r) => setTimeout(r, 5));
    }
    await premierePage(port, limite);
    return { annonce, ouverture, premierePage: ms(debut) };
  } finally {
    enfant.kill('SIGTERM');
    await new Promise((r) => (enfant.exitCode !== null ? r(undefined) : enfant.once('exit', r)));
  }
}

function lancementAncre(): number {
  const debut = process.hrtime.bigint();
  const r = spawnSync(wine, ['--help'], { env: { ...process.env, GAROLAN_WINDOWS_EXE: exe, WINEPREFIX: prefixe }, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`garolan.exe --help : ${r.stderr}`);
  return ms(debut);
}

if (!existsSync(exe)) throw new Error(`${exe} introuvable : construire le programme Windows (mingw-w64 et Wine)`);
// The first Wine start of a prefix sets it up (tens of seconds): done once, outside the figures.
lancementAncre();

const mesures: Record<string, number[]> = { ancre: [], annonce: [], ouverture: [], page: [], linuxPage: [] };
for (let i = 0; i < REPETITIONS; i++) {
  mesures.ancre!.push(lancementAncre());
  const w = await lancer(wine, true);
  mesures.annonce!.push(w.annonce);
  mesures.ouverture!.push(w.ouverture);
  mesures.page!.push(w.premierePage);
  if (existsSync(linux)) mesures.linuxPage!.push((await lancer(linux, false)).premierePage);
}

const ancre = mediane(mesures.ancre!);
const ligne = (libelle: string, v: number[]) =>
  console.log(`${libelle.padEnd(58)} ${mediane(v).toFixed(0).padStart(6)} ms   ×${(mediane(v) / ancre).toFixed(2)}`);
console.log(`garolan.exe --navigateur sous Wine (médianes de ${REPETITIONS} lancements ; ancre : garolan.exe --help)`);
ligne('ancre : garolan.exe --help (lancement Wine + sortie)', mesures.ancre!);
ligne('adresse annoncée', mesures.annonce!);
ligne('navigateur ouvert (ouvreur appelé avec le secret)', mesures.ouverture!);
ligne('première page servie sur 127.0.0.1', mesures.page!);
if (mesures.linuxPage!.length) ligne('à comparer : garolan --navigateur (Linux), première page', mesures.linuxPage!);
