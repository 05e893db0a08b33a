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
    surExporterSauvegarde: vi.fn(),
    surChoisirSauvegarde: vi.fn(),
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
    expect(boutons().map((b) => b.textContent)).toEqual([
      retablir,
      'Exporter sauvegarde AES-256-GCM',
      'Restaurer sauvegarde',
      'Générer des exemples',
      'Effacer les exemples',
    ]);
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

  it('export opens the dialog; restore picks a JSON file, the same one again included', () => {
    const p = monter();
    act(() => bouton('Exporter sauvegarde AES-256-GCM')!.click());
    expect(p.surExporterSauvegarde).toHaveBeenCalledOnce();
    const entree = hote.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(entree.accept).toBe('application/json,.json');
    const ouvrir = vi.spyOn(entree, 'click').mockImplementation(() => undefined);
    act(() => bouton('Restaurer sauvegarde')!.click());
    expect(ouvrir).toHaveBeenCalledOnce();
    const fichier = new File(['{}'], 'grl-sauvegarde-1.talvik.json', { type: 'application/json' });
    for (let fois = 0; fois < 2; fois++) {
      Object.defineProperty(entree, 'files', { value: [fichier], configurable: true });
      act(() => {
        entree.dispatchEvent(new Event('change', { bubbles: true }));
      });
    }
    expect(vi.mocked(p.surChoisirSauvegarde).mock.calls).toEqual([[fichier], [fichier]]);
  });

  it('disables the buttons while busy, not the sliders', () => {
    const p = monter({ occupe: true });
    expect(boutons().map((b) => b.disabled)).toEqual([true, true, true, true, true]);
    act(() => bouton('Générer des exemples')!.click());
    expect(p.surGenerer).not.toHaveBeenCalled();
    expect(curseur('Hauteur')?.disabled).toBe(false);
  });
});
