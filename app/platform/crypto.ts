// Salts and secret hashes for PINs and passwords: PBKDF2-HMAC-SHA-256, identical on the main device,
// on a collaborator's device and in the Wi-Fi server's comparisons, whichever engine computes it.
import { pbkdf2Async } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { octetsAleatoires, sourceCrypto, type SourceAleatoire } from './random';

/** Work factor of every stored hash; changing it makes every existing PIN and password unusable. */
export const ITERATIONS_HACHAGE = 600_000;
export const LONGUEUR_HACHAGE = 32;
export const OCTETS_SEL = 16;

export interface ParametresPbkdf2 {
  iterations: number;
  /** Length of the derived key, in bytes. */
  longueur: number;
}

/** One PBKDF2-HMAC-SHA-256 engine: WebCrypto, noble in a worker, or noble on the page's thread. */
export type Pbkdf2 = (
  motDePasse: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  parametres: ParametresPbkdf2,
) => Promise<Uint8Array<ArrayBuffer>>;

// Messages exchanged with pbkdf2.worker.ts.
export interface DemandePbkdf2 extends ParametresPbkdf2 {
  motDePasse: Uint8Array<ArrayBuffer>;
  sel: Uint8Array<ArrayBuffer>;
}
export type ReponsePbkdf2 = { ok: true; cle: Uint8Array<ArrayBuffer> } | { ok: false; message: string };

/** The part of Worker the hash needs, so tests can stand in for it. */
export interface WorkerPbkdf2 {
  postMessage(demande: DemandePbkdf2): void;
  onmessage: ((evenement: MessageEvent<ReponsePbkdf2>) => void) | null;
  onerror: ((evenement: ErrorEvent) => void) | null;
  terminate(): void;
}
export type CreerWorkerPbkdf2 = () => WorkerPbkdf2;

export function hexDepuisOctets(octets: Uint8Array): string {
  let hex = '';
  for (const o of octets) hex += o.toString(16).padStart(2, '0');
  return hex;
}

const NON_HEX = /[^0-9a-fA-F]/;

/** Decodes a stored salt; a damaged one must fail loudly, never hash against different bytes. */
export function octetsDepuisHex(hex: string): Uint8Array<ArrayBuffer> {
  if (hex.length === 0) throw new Error('Sel invalide : texte vide.');
  if (hex.length % 2 !== 0) throw new Error(`Sel invalide : nombre impair de chiffres hexadécimaux (${hex.length}).`);
  const mauvais = NON_HEX.exec(hex);
  if (mauvais) {
    throw new Error(`Sel invalide : caractère non hexadécimal « ${mauvais[0]} » en position ${mauvais.index + 1}.`);
  }
  const octets = new Uint8Array(hex.length / 2);
  for (let i = 0; i < octets.length; i++) octets[i] = Number.parseInt(hex.slice(2 * i, 2 * i + 2), 16);
  return octets;
}

export function genererSelHex(octets: number = OCTETS_SEL, source: SourceAleatoire = sourceCrypto): string {
  return hexDepuisOctets(octetsAleatoires(octets, source));
}

export async function hacherAvecWebCrypto(
  motDePasse: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  { iterations, longueur }: ParametresPbkdf2,
  subtle: SubtleCrypto = globalThis.crypto.subtle,
): Promise<Uint8Array<ArrayBuffer>> {
  const cle = await subtle.importKey('raw', motDePasse, 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations }, cle, longueur * 8);
  return new Uint8Array(bits);
}

// noble checks the clock after each round and hands the thread back once this many milliseconds
// have gone by, so a page without workers still takes input while it hashes. Paints come less
// often (up to ~170 ms apart in Chromium, which runs scheduler.yield continuations before frames).
const TRANCHE_MS = 10;

export function hacherAvecNoble(
  motDePasse: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  { iterations, longueur }: ParametresPbkdf2,
): Promise<Uint8Array<ArrayBuffer>> {
  return pbkdf2Async(sha256, motDePasse, sel, { c: iterations, dkLen: longueur, asyncTick: TRANCHE_MS });
}

export const creerWorkerPbkdf2: CreerWorkerPbkdf2 = () =>
  new Worker(new URL('./pbkdf2.worker.ts', import.meta.url), { type: 'module', name: 'pbkdf2' });

/**
 * One worker per hash: the few hashes of a login or an account creation run side by side on
 * separate cores, and nothing stays alive between them. A worker that cannot start (blocked,
 * missing file, no module workers) must not make a login impossible, so the hash then runs in place.
 */
export function hacherDansWorker(
  motDePasse: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  parametres: ParametresPbkdf2,
  creerWorker: CreerWorkerPbkdf2 = creerWorkerPbkdf2,
): Promise<Uint8Array<ArrayBuffer>> {
  let worker: WorkerPbkdf2;
  try {
    worker = creerWorker();
  } catch {
    return hacherAvecNoble(motDePasse, sel, parametres);
  }
  return new Promise((resoudre, rejeter) => {
    const finir = () => {
      worker.onmessage = null;
      worker.onerror = null;
      worker.terminate();
    };
    worker.onmessage = ({ data }) => {
      finir();
      if (data.ok) resoudre(data.cle);
      else rejeter(new Error(`Hachage impossible : ${data.message}`));
    };
    worker.onerror = (evenement) => {
      evenement.preventDefault();
      finir();
      hacherAvecNoble(motDePasse, sel, parametres).then(resoudre, rejeter);
    };
    worker.postMessage({ motDePasse, sel, ...parametres });
  });
}

export interface EnvironnementHachage {
  subtle?: SubtleCrypto | undefined;
  creerWorker?: CreerWorkerPbkdf2 | undefined;
}

export type VoieHachage = 'webcrypto' | 'worker' | 'sur-place';

export function choisirHacheur(env: EnvironnementHachage): { voie: VoieHachage; hacher: Pbkdf2 } {
  const { subtle, creerWorker } = env;
  if (subtle) return { voie: 'webcrypto', hacher: (m, s, p) => hacherAvecWebCrypto(m, s, p, subtle) };
  if (creerWorker) return { voie: 'worker', hacher: (m, s, p) => hacherDansWorker(m, s, p, creerWorker) };
  return { voie: 'sur-place', hacher: hacherAvecNoble };
}

/** What this page offers: crypto.subtle only exists in secure contexts, so not over plain http. */
export function environnementCourant(): EnvironnementHachage {
  return {
    subtle: globalThis.crypto?.subtle,
    creerWorker: typeof Worker === 'function' ? creerWorkerPbkdf2 : undefined,
  };
}

export interface ReglagesHachage {
  /** Tests of callers pass a small count; stored hashes always use ITERATIONS_HACHAGE. */
  iterations?: number;
  hacheur?: Pbkdf2;
}

const encodeur = new TextEncoder();

export async function hacherSecret(secret: string, selHex: string, reglages: ReglagesHachage = {}): Promise<string> {
  const sel = octetsDepuisHex(selHex);
  const hacher = reglages.hacheur ?? choisirHacheur(environnementCourant()).hacher;
  const parametres = { iterations: reglages.iterations ?? ITERATIONS_HACHAGE, longueur: LONGUEUR_HACHAGE };
  return hexDepuisOctets(await hacher(encodeur.encode(secret), sel, parametres));
}
