// Start-up of the desktop window: time from spawn to the page's first paint, load event and first
// real screen, beside a bare WebKitGTK window (bench/startup/bare-window.c) as the yardstick, and
// peak memory of the process tree (garolan and its WebKit processes). Prints figures, never fails
// on them. Needs a display: xvfb-run -a -s "-screen 0 1400x1000x24" node --import tsx
// bench/startup.ts [runs]
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, statSync } from 'node:fs';
import { homedir, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { FUMEE } from './fumee.ts';

const binary = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
// A number of runs may be given; --fumee makes it one (a smoke run of ./test.sh).
const runs = FUMEE ? 1 : Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) ?? 5);

// The yardstick is compiled here on first use, and again whenever its source is newer.
function bareWindow(): string {
  const source = join(dirname(fileURLToPath(import.meta.url)), 'startup', 'bare-window.c');
  const cache = join(process.env.XDG_CACHE_HOME ?? join(homedir(), '.cache'), 'garolan-bench');
  const output = join(cache, 'bare-window');
  if (existsSync(output) && statSync(output).mtimeMs >= statSync(source).mtimeMs) return output;
  mkdirSync(cache, { recursive: true });
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'webkitgtk-6.0', 'gtk4'], { encoding: 'utf8' });
  execFileSync('cc', ['-O2', '-o', `${output}.tmp`, source, ...flags.trim().split(/\s+/)], { stdio: 'inherit' });
  renameSync(`${output}.tmp`, output);
  return output;
}

function statFields(pid: number): string[] {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

function tree(pid: number): number[] {
  const kids: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (Number(statFields(Number(entry))[1]) === pid) kids.push(Number(entry));
    } catch {
      // ended while we looked
    }
  }
  return [pid, ...kids.flatMap(tree)];
}

function memory(pid: number, field: 'Rss' | 'Pss'): number {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0) * 1024;
  } catch {
    return 0;
  }
}

interface Figures {
  originMs: number; // the page's time origin: process and WebKit start-up before the page
  paintMs: number;
  loadMs: number;
  screenMs: number; // NaN while the program does not report its first screen
  peakRss: number;
  peakPss: number;
}

// The page's line: its epoch origin, then offsets from it, all in ms.
interface PageTimes {
  timeOrigin: number;
  firstPaint: number | null;
  loadEventEnd: number;
  firstScreen?: number;
}

// Both windows take a data folder argument and are spawned alike. Memory sampling reads /proc
// many times a second; on two cores that slows the start it measures, so timing runs and memory
// runs are separate.
async function once(command: string, args: string[], sampleMemory: boolean): Promise<Figures> {
  const data = mkdtempSync(join(tmpdir(), 'garolan-bench-'));
  // Node's epoch clock (origin + monotonic offset) against the page's: both are wall time read at
  // sub-millisecond resolution, so they line up unless the system clock steps during the run.
  const spawnMs = performance.timeOrigin + performance.now();
  const child = spawn(command, [...args, data], {
    env: { ...process.env, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const pid = child.pid ?? -1;
  let peakRss = 0;
  let peakPss = 0;
  const sample = () => {
    const pids = tree(pid);
    peakRss = Math.max(peakRss, pids.reduce((sum, p) => sum + memory(p, 'Rss'), 0));
    peakPss = Math.max(peakPss, pids.reduce((sum, p) => sum + memory(p, 'Pss'), 0));
  };
  const sampler = sampleMemory ? setInterval(sample, 25) : undefined;
  try {
    const line = await new Promise<string>((resolveLine, reject) => {
      const timer = setTimeout(() => reject(new Error(`${command} : pas de mesure en 20 s`)), 20_000);
      child.once('exit', (code) => {
        clearTimeout(timer);
        reject(new Error(`${command} s'est arrêté (code ${code}) sans mesure`));
      });
      createInterface({ input: child.stdout! }).on('line', (text) => {
        if (!text.startsWith('{')) return;
        clearTimeout(timer);
        resolveLine(text);
      });
    });
    const page = JSON.parse(line) as PageTimes;
    // Memory once the page is shown and settled.
    if (sampleMemory) {
      await new Promise((r) => setTimeout(r, 1500));
      sample();
    }
    const sinceSpawn = (offset: number | null | undefined) =>
      offset == null ? NaN : page.timeOrigin + offset - spawnMs;
    return {
      originMs: sinceSpawn(0),
      paintMs: sinceSpawn(page.firstPaint),
      loadMs: sinceSpawn(page.loadEventEnd),
      screenMs: sinceSpawn(page.firstScreen),
      peakRss,
      peakPss,
    };
  } finally {
    clearInterval(sampler);
    // The WebKit processes outlive their parent for a moment: the next start waits for them.
    const pids = tree(pid);
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
      await new Promise((r) => child.once('exit', r));
    }
    for (let i = 0; i < 250 && pids.some((p) => existsSync(`/proc/${p}`)); i++)
      await new Promise((r) => setTimeout(r, 20));
    rmSync(data, { recursive: true, force: true });
  }
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const known = (values: number[]) => values.filter((v) => !Number.isNaN(v));
const mb = (bytes: number) => (bytes / 1024 / 1024).toFixed(0);
const times = (ratio: number) => `${ratio.toFixed(2).replace('.', ',')}×`;
const spread = (values: number[], show: (v: number) => string) =>
  values.length === 0 ? '—' : `${show(median(values))} (${show(Math.min(...values))}–${show(Math.max(...values))})`;
const ms = (values: number[]) => spread(known(values), (v) => v.toFixed(0));

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
const loadBefore = load();
const bare = bareWindow();
const app = () => once(binary, ['--chronometre', '--donnees'], false);
const yardstick = () => once(bare, [], false);

// One of each per round, taking turns at going first so that drift (caches, a busy machine)
// falls on both alike. All in the one X server the bench runs under.
const rounds: { app: Figures; bare: Figures }[] = [];
for (let i = 0; i < runs; i++) {
  if (i % 2 === 0) {
    const a = await app();
    rounds.push({ app: a, bare: await yardstick() });
  } else {
    const b = await yardstick();
    rounds.push({ app: await app(), bare: b });
  }
}
const sampled: Figures[] = [];
for (let i = 0; i < runs; i++) sampled.push(await once(binary, ['--chronometre', '--donnees'], true));

const column = (text: string) => text.padEnd(24);
const of = (side: 'app' | 'bare', key: 'originMs' | 'paintMs' | 'loadMs' | 'screenMs') => rounds.map((r) => r[side][key]);
console.log(`démarrage de la fenêtre, ${runs} lancements de chaque, alternés (ms depuis le lancement : médiane (min–max))`);
console.log(`  ${''.padEnd(15)} ${column('application')} fenêtre nue`);
console.log(`  ${'début de page'.padEnd(15)} ${column(ms(of('app', 'originMs')))} ${ms(of('bare', 'originMs'))}`);
for (const [label, key] of [['premier rendu', 'paintMs'], ['événement load', 'loadMs']] as const)
  console.log(`  ${label.padEnd(15)} ${column(ms(of('app', key)))} ${column(ms(of('bare', key)))} objectif < 1500 ms`);
const screens = known(of('app', 'screenMs'));
if (screens.length > 0)
  console.log(`  ${'premier écran'.padEnd(15)} ${column(ms(screens))} ${column('—')} objectif < 1500 ms`);

// Ratios per round, so that each compares two starts made side by side.
const ratio = (top: (r: (typeof rounds)[number]) => number) =>
  spread(known(rounds.map((r) => top(r) / r.bare.loadMs)), times);
console.log(`  rapport application / fenêtre nue (médiane (min–max) des paires), objectif ≤ 1,25×`);
console.log(`    événement load                        ${ratio((r) => r.app.loadMs)}`);
if (screens.length > 0)
  console.log(`    premier écran / load fenêtre nue      ${ratio((r) => r.app.screenMs)}`);

console.log(`  charge de la machine (1 min) : ${loadBefore} au début, ${load()} à la fin`);
const pss = sampled.map((f) => f.peakPss);
const rss = sampled.map((f) => f.peakRss);
console.log(`  mémoire PSS max ${mb(median(pss))} Mo (${mb(Math.min(...pss))}–${mb(Math.max(...pss))} Mo), objectif < 500 Mo`);
console.log(`  mémoire RSS max ${mb(median(rss))} Mo (somme brute, bibliothèques partagées comptées par processus)`);
