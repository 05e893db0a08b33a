// @vitest-environment happy-dom
// Handing the print copy over: through the host when there is one (the copy stays until the host
// answers, whatever the time the person spends in the dialog), else through the page's own print,
// with the copy removed 3 seconds later; a failing host falls back to the page's print.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { exemplesStockes } from '../../../domain/catalogue/testEnregistrements';
import { STRUCTURE_PAR_DEFAUT } from '../../../domain/structure/structure';
import { ficheEnregistrement } from '../construction';
import { DUREE_COPIE_MS, MESSAGE_IMPRESSION_ENVOYEE, imprimerDocument } from './imprimer';

const [premier] = exemplesStockes('module1');
const description = ficheEnregistrement(trouverModule('module1'), premier!, 'portrait', {
  structure: { ...STRUCTURE_PAR_DEFAUT },
  aujourdhui: '13/12/2026',
});
const copie = () => document.querySelectorAll('#talvik-impression .talvik-impression__page').length;

/** happy-dom has no print(): a stand-in that counts its calls. */
function surveillerPrint() {
  const print = vi.fn();
  Object.defineProperty(window, 'print', { value: print, configurable: true, writable: true });
  return print;
}

afterEach(() => {
  vi.useRealTimers();
  document.getElementById('talvik-impression')?.remove();
});

describe('imprimerDocument', () => {
  it('through the host: the copy is in place while the host prints, and gone once it answers', async () => {
    const print = surveillerPrint();
    let pagesPendantImpression = 0;
    const parHote = vi.fn(async (orientation: string) => {
      pagesPendantImpression = copie();
      expect(orientation).toBe('landscape');
      return false; // cancelled: still no failure to report
    });
    const resultat = await imprimerDocument(description, 'landscape', true, window, parHote);
    expect(resultat).toEqual({ ok: true, message: MESSAGE_IMPRESSION_ENVOYEE });
    expect(pagesPendantImpression).toBeGreaterThan(0);
    expect(copie()).toBe(0);
    expect(document.documentElement.classList.contains('talvik-impression-active')).toBe(false);
    expect(print).not.toHaveBeenCalled();
  });

  it.each([
    ['no host', undefined],
    ['a host that fails', async () => Promise.reject(new Error('hôte indisponible'))],
  ])('%s: the page prints the copy, removed 3 seconds later', async (_cas, parHote) => {
    vi.useFakeTimers();
    const print = surveillerPrint();
    const attente = imprimerDocument(description, 'portrait', true, window, parHote);
    await vi.advanceTimersByTimeAsync(200);
    expect(await attente).toEqual({ ok: true, message: MESSAGE_IMPRESSION_ENVOYEE });
    expect(print).toHaveBeenCalledTimes(1);
    expect(copie()).toBeGreaterThan(0);
    await vi.advanceTimersByTimeAsync(DUREE_COPIE_MS);
    expect(copie()).toBe(0);
  });
});
