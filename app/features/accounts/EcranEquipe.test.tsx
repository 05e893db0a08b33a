// @vitest-environment happy-dom
// The Équipe screen's package buttons: shown only when given, the file chooser limited to JSON and
// emptied after each choice so the same file can be imported again.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EcranEquipe, type ProprietesPaquetSync } from './EcranEquipe';
import { compteDeTest } from './testComptes';

let hote: HTMLElement;

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

function monter(paquetSync?: ProprietesPaquetSync) {
  hote = document.createElement('div');
  document.body.append(hote);
  act(() =>
    render(
      <EcranEquipe
        comptes={[compteDeTest({ identifiant: 'KossiM', role: 'proprietaire' })]}
        paysCode="CG"
        occupe={false}
        message={null}
        surCreer={async () => true}
        surRevoquer={() => {}}
        surReactiver={() => {}}
        paquetSync={paquetSync}
      />,
      hote,
    ),
  );
}

const libelles = () => [...hote.querySelectorAll('.talvik-sync__actions button')].map((b) => b.textContent);

describe('EcranEquipe: package buttons', () => {
  it('are absent without the right', () => {
    monter();
    expect(libelles()).toEqual([]);
    expect(hote.querySelector('input[type="file"]')).toBeNull();
  });

  it('sit under the account table; the chooser takes JSON and is emptied after each choice', () => {
    const paquetSync = { surExporter: vi.fn(), surImporter: vi.fn() };
    monter(paquetSync);
    expect(libelles()).toEqual(['Exporter paquet sync (.json)', 'Importer paquet sync (.json)']);
    expect(hote.querySelector('.talvik-comptes__table + .talvik-sync__actions')).not.toBeNull();
    act(() => (hote.querySelector('.talvik-sync__actions button') as HTMLButtonElement).click());
    expect(paquetSync.surExporter).toHaveBeenCalledTimes(1);

    const champ = hote.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(champ.accept).toBe('application/json');
    const fichier = new File(['{}'], 'sync-grl-1.json', { type: 'application/json' });
    Object.defineProperty(champ, 'files', { value: [fichier], configurable: true });
    let valeurVidee = false;
    Object.defineProperty(champ, 'value', {
      configurable: true,
      get: () => '',
      set: (v: string) => {
        if (v === '') valeurVidee = true;
      },
    });
    act(() => {
      champ.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(paquetSync.surImporter).toHaveBeenCalledWith(fichier);
    expect(valeurVidee).toBe(true);
  });
});
