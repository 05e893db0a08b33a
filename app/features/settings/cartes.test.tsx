// @vitest-environment happy-dom
// The document settings cards: what typing, choosing and ticking hand to the screen.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CarteIdentite } from './CarteIdentite';
import { CarteOrientation } from './CarteOrientation';
import { CarteVisuels } from './CarteVisuels';
import { MESSAGE_RETOUR_MANUSCRIT } from '../../domain/structure/parametresStructure';
import { ORIENTATIONS_PAR_DEFAUT } from '../../domain/documents/orientation';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import { STRUCTURE_PAR_DEFAUT, type Structure } from '../../domain/structure/structure';

let hote: HTMLElement;

beforeEach(() => {
  hote = document.createElement('div');
  document.body.append(hote);
});

afterEach(() => {
  render(null, hote);
  hote.remove();
});

const base: Structure = { ...STRUCTURE_PAR_DEFAUT, niveaux: [] };
const bouton = (texte: string) => [...hote.querySelectorAll('button')].find((b) => b.textContent === texte);
const champ = <T extends Element>(libelle: string) =>
  [...hote.querySelectorAll('label')]
    .find((l) => l.querySelector('span')?.textContent === libelle)
    ?.querySelector<T & Element>('input, select, textarea') as T | null | undefined;

function saisir(element: HTMLInputElement | HTMLTextAreaElement, valeur: string) {
  element.value = valeur;
  act(() => void element.dispatchEvent(new Event('input', { bubbles: true })));
}

describe('CarteIdentite', () => {
  it("modifie la copie en cours à la frappe et n'enregistre qu'au bouton", () => {
    // A small host that keeps the copy, as the running application does.
    let courante = { ...base, paysCode: 'XX' };
    const surEnregistrer = vi.fn();
    const dessiner = (): void =>
      void act(() =>
        render(
          <CarteIdentite
            structure={courante}
            surModifier={(s) => {
              courante = s;
              dessiner();
            }}
            surEnregistrer={surEnregistrer}
          />,
          hote,
        ),
      );
    dessiner();

    expect(hote.querySelector('h2')?.textContent).toBe('Identité de votre entreprise et documents A4');
    const pays = champ<HTMLSelectElement>('Pays & devise')!;
    expect(pays.value).toBe('CG');
    expect(pays.options).toHaveLength(13);
    expect(pays.options[12]?.textContent).toBe('République démocratique du Congo (+243 — CDF)');

    saisir(champ<HTMLInputElement>('Entreprise *')!, 'Garage Moto Express');
    saisir(champ<HTMLInputElement>('Signataire')!, 'A. Mbemba');
    pays.value = 'CD';
    act(() => void pays.dispatchEvent(new Event('change', { bubbles: true })));
    expect(surEnregistrer).not.toHaveBeenCalled();
    expect(champ<HTMLTextAreaElement>('Mentions en-tête A4')!.value).toBe(
      'République démocratique du Congo\nDevise : CDF (CDF)',
    );

    act(() => bouton("Enregistrer l'identité")!.click());
    expect(surEnregistrer).toHaveBeenCalledExactlyOnceWith({
      ...base,
      nomOrganisme: 'Garage Moto Express',
      signataireNom: 'A. Mbemba',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
    });
  });
});

describe('CarteVisuels', () => {
  const logo = 'data:image/png;base64,iVBORw0KGgo=';

  function monter(structure: Structure) {
    const surEnregistrer = vi.fn();
    const surImporter = vi.fn();
    act(() => render(<CarteVisuels structure={structure} surEnregistrer={surEnregistrer} surImporter={surImporter} />, hote));
    return { surEnregistrer, surImporter };
  }

  it('cocher enregistre la copie en cours avec le drapeau ; aperçu seulement si une image existe', () => {
    const courante = { ...base, nomOrganisme: 'Pas encore enregistré', logoDataUrl: logo };
    const { surEnregistrer } = monter(courante);
    expect([...hote.querySelectorAll('img')].map((i) => i.getAttribute('alt'))).toEqual(['Aperçu logo']);
    const caseSignature = [...hote.querySelectorAll('label')].find((l) => l.textContent === 'Apposer ma signature')!.querySelector('input')!;
    act(() => caseSignature.click());
    expect(surEnregistrer).toHaveBeenCalledExactlyOnceWith({ ...courante, apposerSignature: true });
  });

  it('retour au manuscrit coupe signature et cachet avec son message', () => {
    const courante = { ...base, apposerSignature: true, apposerCachet: true, afficherLogo: true, cachetDataUrl: logo };
    const { surEnregistrer } = monter(courante);
    act(() => bouton('Retour au manuscrit')!.click());
    expect(surEnregistrer).toHaveBeenCalledExactlyOnceWith(
      { ...courante, apposerSignature: false, apposerCachet: false },
      MESSAGE_RETOUR_MANUSCRIT,
    );
  });

  it('un fichier choisi part avec la paire de champs de sa ligne, et le champ est vidé', () => {
    const { surImporter } = monter(base);
    const entrees = hote.querySelectorAll<HTMLInputElement>('input[type="file"]');
    const cachet = entrees[2]!;
    expect(cachet.accept).toContain('image/webp');
    const fichier = new File(['x'], 'cachet.png', { type: 'image/png' });
    Object.defineProperty(cachet, 'files', { value: [fichier], configurable: true });
    act(() => void cachet.dispatchEvent(new Event('change', { bubbles: true })));
    expect(surImporter).toHaveBeenCalledExactlyOnceWith('cachetDataUrl', 'apposerCachet', fichier);
    expect(cachet.value).toBe('');
  });
});

describe('orientation', () => {
  it('la carte transmet genre et orientation, et le rétablissement', () => {
    const surOrientation = vi.fn();
    const surRetablir = vi.fn();
    act(() =>
      render(<CarteOrientation orientations={ORIENTATIONS_PAR_DEFAUT} surOrientation={surOrientation} surRetablir={surRetablir} />, hote),
    );
    const lignes = [...hote.querySelectorAll('li')];
    expect(lignes.map((l) => l.querySelector('[aria-checked="true"]')?.textContent)).toEqual(['Portrait', 'Paysage', 'Paysage']);
    expect(lignes.map((l) => l.textContent?.includes('(Recommandé : Paysage)'))).toEqual([false, true, true]);
    act(() => [...lignes[0]!.querySelectorAll('button')].find((b) => b.textContent === 'Paysage')!.click());
    expect(surOrientation).toHaveBeenCalledExactlyOnceWith('fiche', 'landscape');
    act(() => bouton('Rétablir les recommandations (Portrait / Paysage)')!.click());
    expect(surRetablir).toHaveBeenCalledOnce();
  });

  it('la forme compacte omet le conseil ; les flèches changent le choix', () => {
    const surChoisir = vi.fn();
    act(() => render(<SelecteurOrientation genre="liste" valeur="landscape" surChoisir={surChoisir} compact />, hote));
    expect(hote.textContent).toBe('Orientation :PortraitPaysage');
    const groupe = hote.querySelector('[role="radiogroup"]')!;
    expect(groupe.getAttribute('aria-label')).toBe('Orientation du document A4 (impression et PDF)');
    act(() => void groupe.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true })));
    expect(surChoisir).toHaveBeenCalledExactlyOnceWith('portrait');
  });
});
