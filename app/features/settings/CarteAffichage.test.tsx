// @vitest-environment happy-dom
// The display settings card: texts per layout, sliders that call back at once, the buttons.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CarteAffichage, type ProprietesCarteAffichage } from './CarteAffichage';

let hote: HTMLElement;

afterEach(() => {
  render(null, hote);
  hote.remove();
});

function monter(changement: Partial<ProprietesCarteAffichage> = {}) {
  const p: ProprietesCarteAffichage = {
    valeurs: { hauteurChampPx: 44, espacementLibellePx: 8 },
    telephone: false,
    occupe: false,
    surAffichage: vi.fn(),
    surRetablir: vi.fn(),
    surGenerer: vi.fn(),
    surEffacer: vi.fn(),
    ...changement,
  };
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<CarteAffichage {...p} />, hote));
  return p;
}

const libelles = () => [...hote.querySelectorAll('label')].map((l) => l.querySelector('span')?.textContent);
const curseur = (debut: string) =>
  [...hote.querySelectorAll('label')]
    .find((l) => l.textContent?.startsWith(debut))
    ?.querySelector<HTMLInputElement>('input[type="range"]');
const boutons = () => [...hote.querySelectorAll('button')];
const bouton = (texte: string) => boutons().find((b) => b.textContent === texte);

describe('CarteAffichage', () => {
  it.each<[string, boolean, { hauteurChampPx: number; espacementLibellePx: number }, string[], string, string]>([
    [
      'wide layout, in px',
      false,
      { hauteurChampPx: 48, espacementLibellePx: 10 },
      ['Hauteur (48 px)', 'Écart libellé (10 px)', 'Exemple de libellé'],
      'Saisie confortable 16 px — hauteur et espacement appliqués',
      'Rétablir les valeurs par défaut',
    ],
    [
      'phone layout, in dp',
      true,
      { hauteurChampPx: 40, espacementLibellePx: 2 },
      ['Hauteur (40 dp)', 'Écart libellé (2 dp)', 'Exemple de libellé'],
      'Saisie 40 dp / 2 dp — compacte et confortable',
      'Rétablir par défaut (40 dp / 2 dp)',
    ],
  ])('%s', (_cas, telephone, valeurs, attendus, exemple, retablir) => {
    monter({ telephone, valeurs });
    expect(hote.querySelector('h2')?.textContent).toBe('Affichage des formulaires, sauvegardes chiffrées et exemples');
    expect(libelles()).toEqual(attendus);
    expect(hote.textContent).toContain('Aperçu immédiat (mémorisé pour votre compte)');
    const apercu = hote.querySelector<HTMLInputElement>('.talvik-affichage__saisie');
    expect(apercu?.value).toBe(exemple);
    expect(apercu?.readOnly).toBe(true);
    expect(boutons().map((b) => b.textContent)).toEqual([retablir, 'Générer des exemples', 'Effacer les exemples']);
  });

  it('sliders carry their bounds and their current value', () => {
    monter({ valeurs: { hauteurChampPx: 50, espacementLibellePx: 6 } });
    const bornes = (c: HTMLInputElement | null | undefined) => [c?.min, c?.max, c?.value];
    expect(bornes(curseur('Hauteur'))).toEqual(['40', '56', '50']);
    expect(bornes(curseur('Écart'))).toEqual(['2', '16', '6']);
  });

  it.each<[string, string, { hauteurChampPx: number; espacementLibellePx: number }]>([
    ['Hauteur', '52', { hauteurChampPx: 52, espacementLibellePx: 8 }],
    ['Écart', '13', { hauteurChampPx: 44, espacementLibellePx: 13 }],
  ])('moving "%s" to %s calls back at once with the other value kept', (debut, valeur, attendu) => {
    const p = monter();
    const c = curseur(debut)!;
    act(() => {
      c.value = valeur;
      c.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(p.surAffichage).toHaveBeenCalledOnce();
    expect(p.surAffichage).toHaveBeenCalledWith(attendu);
  });

  it('each button calls its own action', () => {
    const p = monter({ telephone: true });
    act(() => bouton('Rétablir par défaut (40 dp / 2 dp)')!.click());
    act(() => bouton('Générer des exemples')!.click());
    act(() => bouton('Effacer les exemples')!.click());
    expect([p.surRetablir, p.surGenerer, p.surEffacer].map((f) => vi.mocked(f).mock.calls.length)).toEqual([1, 1, 1]);
    expect(bouton('Effacer les exemples')?.className).toContain('talvik-bouton--danger');
  });

  it('disables the buttons while busy, not the sliders', () => {
    const p = monter({ occupe: true });
    expect(boutons().map((b) => b.disabled)).toEqual([true, true, true]);
    act(() => bouton('Générer des exemples')!.click());
    expect(p.surGenerer).not.toHaveBeenCalled();
    expect(curseur('Hauteur')?.disabled).toBe(false);
  });
});
