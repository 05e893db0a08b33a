// Runs PBKDF2-HMAC-SHA-256 off the page's thread for pages without WebCrypto (a collaborator's page
// over plain http), so the screen keeps painting and taking input for the second or so it takes.
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import type { DemandePbkdf2, ReponsePbkdf2 } from './crypto';

export function repondre({ motDePasse, sel, iterations, longueur }: DemandePbkdf2): ReponsePbkdf2 {
  try {
    // The synchronous version: nothing else shares this thread, and it is faster than the yielding one.
    return { ok: true, cle: pbkdf2(sha256, motDePasse, sel, { c: iterations, dkLen: longueur }) };
  } catch (erreur) {
    return { ok: false, message: erreur instanceof Error ? erreur.message : String(erreur) };
  }
}

// The UI is type-checked against the DOM library, not the worker one; this is all of the worker
// scope the file uses.
interface PorteeWorker {
  onmessage: ((evenement: MessageEvent<DemandePbkdf2>) => void) | null;
  postMessage(reponse: ReponsePbkdf2, transfert: Transferable[]): void;
}

const portee = globalThis as unknown as PorteeWorker;
portee.onmessage = ({ data }) => {
  const reponse = repondre(data);
  portee.postMessage(reponse, reponse.ok ? [reponse.cle.buffer] : []);
};
