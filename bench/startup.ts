// Start-up of the desktop window: time from process start to the page's first paint and load
// event, and peak memory of the process tree (garolan and its WebKit processes). Prints figures,
// never fails on them. Needs a display: xvfb-run -a node --import tsx bench/startup.ts [runs]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

const binary = resolve(process.env.GAROLAN_BIN ?? 'build/garolan');
const runs = Number(process.argv[2] ?? 5);
const ticksPerSecond = 100; // USER_HZ on Linux
const bootEpochMs = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))?.[1]) * 1000;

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
  paintMs: number;
  loadMs: number;
  peakRss: number;
  peakPss: number;
}

// Memory sampling reads /proc many times a second; on two cores that slows the start it
// measures, so timing runs and memory runs are separate.
async function once(sampleMemory: boolean): Promise<Figures> {
  const data = mkdtempSync(join(tmpdir(), 'garolan-bench-'));
  const child = spawn(binary, ['--chronometre', '--donnees', data], {
    env: { ...process.env, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const pid = child.pid ?? -1;
  const startMs = bootEpochMs + (Number(statFields(pid)[19]) / ticksPerSecond) * 1000;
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
      const timer = setTimeout(() => reject(new Error('pas de mesure en 20 s')), 20_000);
      createInterface({ input: child.stdout! }).on('line', (text) => {
        if (!text.startsWith('{')) return;
        clearTimeout(timer);
        resolveLine(text);
      });
    });
    const page = JSON.parse(line) as { timeOrigin: number; firstPaint: number | null; loadEventEnd: number };
    // Memory once the page is shown and settled.
    await new Promise((r) => setTimeout(r, 1500));
    if (sampleMemory) sample();
    return {
      paintMs: page.firstPaint === null ? NaN : page.timeOrigin + page.firstPaint - startMs,
      loadMs: page.timeOrigin + page.loadEventEnd - startMs,
      peakRss,
      peakPss,
    };
  } finally {
    clearInterval(sampler);
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    rmSync(data, { recursive: true, force: true });
  }
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const range = (values: number[]) =>
  `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const mb = (bytes: number) => (bytes / 1024 / 1024).toFixed(0);

const all: Figures[] = [];
const sampled: Figures[] = [];
for (let i = 0; i < runs; i++) all.push(await once(false));
for (let i = 0; i < runs; i++) sampled.push(await once(true));
console.log(`démarrage de la fenêtre, ${runs} lancements (médiane, min–max)`);
for (const [label, key] of [['premier rendu', 'paintMs'], ['événement load', 'loadMs']] as const) {
  const values = all.map((f) => f[key]);
  console.log(`  ${label.padEnd(15)} ${median(values).toFixed(0)} ms (${range(values)} ms), objectif < 1500 ms`);
}
const pss = sampled.map((f) => f.peakPss);
const rss = sampled.map((f) => f.peakRss);
console.log(`  mémoire PSS max ${mb(median(pss))} Mo (${mb(Math.min(...pss))}–${mb(Math.max(...pss))} Mo), objectif < 500 Mo`);
console.log(`  mémoire RSS max ${mb(median(rss))} Mo (somme brute, bibliothèques partagées comptées par processus)`);
