// @vitest-environment happy-dom
// The conflict dialog as drawn: accessible name, the first conflict's table with the differing row
// marked, and every button held while a choice is being written.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Conflit } from './conflits';
import { ModaleConflitsSync, type ProprietesModaleConflits } from './ModaleConflitsSync';

let hote: HTMLElement;

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

const conflit = (id: string, source: Conflit['source'] = 'paquet'): Conflit => ({
  table: 'clients_vehicules',
  id,
  local: { id, version_enregistrement: 4, modifie_le: 'a', nom_client: 'Awa', telephone: '01' },
  distant: { id, version_enregistrement: 4, modifie_le: 'b', nom_client: 'Awa', telephone: '02' },
  source,
});

function monter(changement: Partial<ProprietesModaleConflits> = {}) {
  const p: ProprietesModaleConflits = {
    conflits: [conflit('premier'), conflit('second', 'wifi')],
    resolutionEnCours: false,
    surReporter: vi.fn(),
    surChoisir: vi.fn(),
    ...changement,
  };
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<ModaleConflitsSync {...p} />, hote));
  return p;
}

const bouton = (texte: string) => [...hote.querySelectorAll('button')].find((b) => b.textContent?.trim() === texte)!;

describe('ModaleConflitsSync', () => {
  it('shows the first conflict, its rows, and marks the one that differs', () => {
    const p = monter();
    const dialogue = hote.querySelector('[role="dialog"]')!;
    expect(dialogue.getAttribute('aria-label')).toBe('Résolution de conflit de synchronisation');
    expect(dialogue.querySelector('h2')?.textContent).toBe('Conflit de synchronisation (2 restants)');
    expect(dialogue.querySelector('.talvik-conflits__module')?.textContent).toBe(
      'Module : Carnet clients particuliers, taxis, motos et véhicules · Fiche premierConflit paquet local (.json)',
    );
    expect([...dialogue.querySelectorAll('thead th')].map((th) => th.textContent)).toEqual([
      'Champ',
      'Ma version locale (v4)',
      'Version distante / Maître (v4)',
    ]);
    const lignes = [...dialogue.querySelectorAll('tbody tr')].map((tr) => [tr.getAttribute('data-champ'), tr.classList.contains('talvik-conflits__ligne--differe')]);
    expect(lignes).toEqual([
      ['nom_client', false],
      ['telephone', true],
    ]);
    act(() => bouton('Garder ma version locale').click());
    act(() => bouton('Prendre la version distante').click());
    act(() => bouton('Reporter').click());
    expect(p.surChoisir).toHaveBeenNthCalledWith(1, 'local');
    expect(p.surChoisir).toHaveBeenNthCalledWith(2, 'distant');
    expect(p.surReporter).toHaveBeenCalledTimes(1);
  });

  it('holds the three buttons while a resolution runs, and shows the Wi-Fi badge', () => {
    monter({ conflits: [conflit('x', 'wifi')], resolutionEnCours: true });
    expect([...hote.querySelectorAll('button')].map((b) => b.disabled)).toEqual([true, true, true]);
    expect(hote.querySelector('.talvik-conflits__badge')?.textContent).toBe('Conflit Wi-Fi (HTTP 409)');
    expect(hote.querySelector('h2')?.textContent).toBe('Conflit de synchronisation (1 restant)');
  });
});
