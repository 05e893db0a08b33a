// The bridge global the desktop host defines; absent in a plain browser and on a collaborator's page.
import type { PontHote } from './hostBridge';

declare global {
  interface Window {
    talvikHost?: PontHote;
    /** Called by the desktop window once the person closes it; the window closes when it settles. */
    talvikAvantFermeture?: () => Promise<void>;
  }
}
