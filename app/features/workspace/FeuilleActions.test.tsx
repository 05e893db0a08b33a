// @vitest-environment happy-dom
// The row action sheet: its entries under the rights, and Escape closing it like its backdrop.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { EspaceTravail } from './espace';
import { FeuilleActions } from './FeuilleActions';

let hote: HTMLElement;
afterEach(() => {
  render(null, hote);
  hote.remove();
});

function monter(peutEcrire: boolean, peutSupprimer: boolean) {
  const espace = { ouvrirFeuilleActions: vi.fn(), ouvrirFiche: vi.fn(), modifierEnregistrement: vi.fn(), demanderSuppression: vi.fn() };
  hote = document.createElement('div');
  document.body.append(hote);
  const feuille = { id: 'r1', numero_fiche: 'REP-GRL-001' };
  act(() =>
    render(
      <FeuilleActions espace={espace as unknown as EspaceTravail} feuille={feuille} peutEcrire={peutEcrire} peutSupprimer={peutSupprimer} />,
      hote,
    ),
  );
  return espace;
}

const entrees = () => [...hote.querySelectorAll('.talvik-tiroir__entree')].map((b) => b.textContent);

describe('FeuilleActions', () => {
  it.each([
    [true, true, ['Ouvrir la fiche détaillée', "Modifier l'enregistrement", 'Consulter / PDF A4 interne', 'Imprimer A4', 'Supprimer']],
    [true, false, ['Ouvrir la fiche détaillée', "Modifier l'enregistrement", 'Consulter / PDF A4 interne', 'Imprimer A4']],
    [false, false, ['Ouvrir la fiche détaillée', 'Consulter / PDF A4 interne', 'Imprimer A4']],
  ])('write %s, delete %s', (ecrire, supprimer, attendues) => {
    monter(ecrire, supprimer);
    expect(entrees()).toEqual(attendues);
  });

  it('closes on Escape, and sits on its own layer above the bottom bar', () => {
    const espace = monter(true, true);
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(espace.ouvrirFeuilleActions).toHaveBeenCalledWith(null);
    expect(hote.querySelector('.talvik-tiroir-voile--feuille')).not.toBeNull();
  });
});
