// The session store: survives reloads, emptied when the window closes (sessionStorage).
import { creerMagasinSurStockage, type MagasinCles } from './magasinCles';

let instance: MagasinCles | undefined;

export function session(): MagasinCles {
  instance ??= creerMagasinSurStockage(() => globalThis.sessionStorage);
  return instance;
}
