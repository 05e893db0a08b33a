// The preferences store: small settings that outlive the window (localStorage). Never the only home
// of important data.
import { creerMagasinSurStockage, type MagasinCles } from './magasinCles';

let instance: MagasinCles | undefined;

export function preferences(): MagasinCles {
  instance ??= creerMagasinSurStockage(() => globalThis.localStorage);
  return instance;
}
