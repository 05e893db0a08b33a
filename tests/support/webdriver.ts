// Minimal W3C WebDriver client for WebKitWebDriver, which drives the real garolan window.
import { spawn, type ChildProcess } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';

export interface DriverOptions {
  env: NodeJS.ProcessEnv;
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Longest wait for one driver command; a window that stops answering fails the caller instead. */
const DELAI_COMMANDE_MS = 90_000;

/** Every process below `pid` (Linux /proc), children before grandchildren. */
function descendants(pid: number): number[] {
  const trouves: number[] = [];
  const aVoir = [pid];
  while (aVoir.length > 0) {
    const parent = aVoir.shift()!;
    let taches: string[] = [];
    try {
      taches = readdirSync(`/proc/${parent}/task`);
    } catch {
      continue;
    }
    for (const tache of taches) {
      let enfants = '';
      try {
        enfants = readFileSync(`/proc/${parent}/task/${tache}/children`, 'utf8');
      } catch {
        continue;
      }
      for (const mot of enfants.split(' ')) {
        const enfant = Number(mot);
        if (Number.isInteger(enfant) && enfant > 0 && !trouves.includes(enfant)) {
          trouves.push(enfant);
          aVoir.push(enfant);
        }
      }
    }
  }
  return trouves;
}

function tuerTous(pids: readonly number[]): void {
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

export class WebDriver {
  private constructor(
    private readonly process: ChildProcess,
    private readonly base: string,
  ) {}

  get pid(): number {
    return this.process.pid ?? -1;
  }

  static async start(options: DriverOptions): Promise<WebDriver> {
    const port = await freePort();
    // Its output (and the window's, which it starts) comes through pipes of this process, never the
    // test runner's own: a driver or window left running must not hold the runner's output open,
    // which would keep the runner waiting for the end of a test file that has ended.
    const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env: options.env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stdout?.on('data', (morceau: Buffer) => process.stdout.write(morceau));
    child.stderr?.on('data', (morceau: Buffer) => process.stderr.write(morceau));
    // Whatever way this process ends, the driver and the window it started end with it.
    const tuer = () => tuerTous([...(child.pid ? descendants(child.pid) : []), child.pid ?? -1].filter((p) => p > 0));
    process.once('exit', tuer);
    child.once('exit', () => process.removeListener('exit', tuer));
    const driver = new WebDriver(child, `http://127.0.0.1:${port}`);
    const deadline = Date.now() + 15_000;
    while (Date.now() < deadline) {
      try {
        const answer = await fetch(`${driver.base}/status`);
        if (answer.ok) return driver;
      } catch {
        // not listening yet
      }
      await sleep(100);
    }
    child.kill('SIGKILL');
    throw new Error('WebKitWebDriver ne répond pas');
  }

  async command(method: string, path: string, body?: unknown): Promise<unknown> {
    let answer: Response;
    try {
      answer = await fetch(`${this.base}${path}`, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(DELAI_COMMANDE_MS),
      });
    } catch (raison) {
      throw new Error(`${method} ${path}: WebKitWebDriver n'a pas répondu (${raison instanceof Error ? raison.message : String(raison)})`);
    }
    const json = (await answer.json()) as { value: unknown };
    if (!answer.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  /**
   * Ends the driver and whatever it started. A window the driver failed to close would otherwise
   * live on as an orphan holding the driver's output pipe, and this process would wait on that pipe
   * for ever after its work is done.
   */
  async stop(): Promise<void> {
    const pid = this.process.pid;
    const lances = pid ? descendants(pid) : [];
    if (this.process.exitCode === null && this.process.signalCode === null) {
      const exited = new Promise<void>((resolve) => this.process.once('exit', () => resolve()));
      this.process.kill('SIGTERM');
      await Promise.race([exited, sleep(5_000)]);
      if (this.process.exitCode === null && this.process.signalCode === null) this.process.kill('SIGKILL');
    }
    tuerTous(lances);
    this.process.stdout?.destroy();
    this.process.stderr?.destroy();
  }
}

export class Session {
  constructor(
    private readonly driver: WebDriver,
    private readonly id: string,
  ) {}

  /** A failed opening stops the driver: nothing of it outlives the caller's failure. */
  static async open(driver: WebDriver, binary: string, args: string[]): Promise<Session> {
    try {
      const value = (await driver.command('POST', '/session', {
        capabilities: {
          alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } },
        },
      })) as { sessionId: string };
      return new Session(driver, value.sessionId);
    } catch (erreur) {
      await driver.stop();
      throw erreur;
    }
  }

  navigate(url: string): Promise<unknown> {
    return this.driver.command('POST', `/session/${this.id}/url`, { url });
  }

  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.driver.command('POST', `/session/${this.id}/execute/sync`, {
      script,
      args,
    }) as Promise<T>;
  }

  // The script gets its arguments and, last, the callback that ends it.
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.driver.command('POST', `/session/${this.id}/execute/async`, {
      script,
      args,
    }) as Promise<T>;
  }

  async waitFor(script: string, timeoutMs = 15_000): Promise<void> {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      if (await this.execute<boolean>(script)) return;
      await sleep(100);
    }
    throw new Error(`condition jamais remplie : ${script}`);
  }

  close(): Promise<unknown> {
    return this.driver.command('DELETE', `/session/${this.id}`);
  }
}
