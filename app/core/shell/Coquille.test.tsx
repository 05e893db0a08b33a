// @vitest-environment happy-dom
// The shell renders the loading notice, then the dashboard or the start failure.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { Coquille } from './Coquille';
import type { EtatCoquille } from './demarrage';

let hote: HTMLElement;

afterEach(() => {
  render(null, hote);
  hote.remove();
});

function monter(demarrer: () => Promise<EtatCoquille>) {
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<Coquille demarrer={demarrer} />, hote));
}

/** A start the test finishes when it chooses. */
function demarrageDiffere() {
  let terminer!: (etat: EtatCoquille) => void;
  const promesse = new Promise<EtatCoquille>((r) => (terminer = r));
  return { demarrer: () => promesse, terminer: (etat: EtatCoquille) => act(async () => terminer(etat)) };
}

describe('Coquille', () => {
  it('shows the loading notice until the start is ready, then the dashboard', async () => {
    const demarrage = demarrageDiffere();
    monter(demarrage.demarrer);
    expect(hote.querySelector('[role="status"]')?.textContent).toBe('Chargement de TALVIK Garolan Pro...');
    expect(hote.querySelector('h1')).toBeNull();

    await demarrage.terminer({ etape: 'prete', mode: 'navigateur' });

    expect(hote.textContent).not.toContain('Chargement');
    expect(hote.querySelector('header')?.textContent).toBe('TALVIK Garolan Pro');
    expect(hote.querySelector('h1')?.textContent).toBe('Tableau de bord');
    expect([...hote.querySelectorAll('h2')].map((h) => h.textContent)).toEqual([
      'Ordres de réparation & factures',
      "Tarifs main-d'œuvre & forfaits",
      'Stock huiles & pièces',
      'Clients, taxis & véhicules',
      'Caisse du garage',
    ]);
    expect(hote.querySelector('footer')?.textContent).toBe('Version 1.0.1');
  });

  it('shows why the start failed, as an alert', async () => {
    const demarrage = demarrageDiffere();
    monter(demarrage.demarrer);
    await demarrage.terminer({ etape: 'echec', message: 'Base locale indisponible' });
    expect(hote.querySelector('[role="alert"]')?.textContent).toBe('Base locale indisponible');
    expect(hote.querySelector('h1')).toBeNull();
  });

  it('turns a start that rejects into a failure message', async () => {
    monter(() => Promise.reject(new Error('inattendu')));
    await act(async () => {});
    expect(hote.querySelector('[role="alert"]')?.textContent).toContain('inattendu');
  });
});
