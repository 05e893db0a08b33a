// @vitest-environment happy-dom
// The shell's view: loading notice, then the dashboard from the catalogue; menu navigation; the
// unsaved-changes dialog; the start failure.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { Coquille } from './Coquille';
import { ControleurCoquille, type DependancesCoquille } from './controleur';
import { dependancesDeTest } from './testCoquille';
import { SAISIE_ASSISTANT_INITIALE } from '../features/accounts/assistant';

let hote: HTMLElement;

afterEach(() => {
  render(null, hote);
  hote.remove();
});

function controleur(changement: Partial<DependancesCoquille> = {}) {
  return new ControleurCoquille(dependancesDeTest(changement));
}

/** The owner set-up done through the controller, as the set-up screen would. */
async function installer(c: ControleurCoquille) {
  await attendre(() => c.etat.pret);
  await act(() => c.comptes.terminerAssistant({ ...SAISIE_ASSISTANT_INITIALE, identifiant: 'Chef', pin: '123456', etape: 2 }));
}

async function monter(c: ControleurCoquille) {
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<Coquille controleur={c} />, hote));
}

/** Lets the start sequence (IndexedDB requests) run to its end. */
async function attendre(condition: () => boolean) {
  for (let i = 0; i < 200 && !condition(); i++) await act(() => new Promise((r) => setTimeout(r, 5)));
}

const bouton = (texte: string) =>
  [...hote.querySelectorAll('button')].find(
    (b) => b.textContent?.trim() === texte || b.getAttribute('aria-label') === texte,
  );

describe('Coquille', () => {
  it('shows the loading notice, then the dashboard with quick access to every module', async () => {
    const c = controleur();
    await monter(c);
    expect(hote.querySelector('[role="status"]')?.textContent).toBe('Chargement de TALVIK Garolan Pro...');
    await attendre(() => c.etat.pret);
    expect(hote.querySelector('nav.talvik-laterale')).toBeNull(); // no way in before the owner exists
    await installer(c);
    expect(hote.querySelector('h1')?.textContent).toBe('Tableau de bord — Mon Entreprise');
    expect([...hote.querySelectorAll('.talvik-acces__nom')].map((n) => n.textContent)).toEqual([
      'Factures réparations, pannes véhicules et encaissements',
      "Grille tarifs main-d'œuvre, vidanges et forfaits garage",
      'Stocks huiles moteur, filtres, bougies et pièces auto',
      'Carnet clients particuliers, taxis, motos et véhicules',
      'Caisse garage, achats pièces, apprentis et bénéfice',
    ]);
    expect(bouton('Charger des exemples (5 modules)')).toBeDefined();
    act(() => c.comptes.verrouiller());
    expect(hote.querySelector('nav.talvik-laterale')).toBeNull();
    expect(c.etat.raisonVerrou).toBe('Session verrouillée manuellement.');
  });

  it('navigates from the side bar and back, and holds a navigation while a form is dirty', async () => {
    const c = controleur();
    await monter(c);
    await installer(c);
    // Tablet layout: narrow side bar with short names, back button in the header.
    act(() => c.majDisposition({ largeur: 800, hauteur: 1000, pointeurGrossier: false }));
    await act(() => bouton('Stocks & Pièces')!.click());
    // The workspace's code arrives on its first opening.
    await attendre(() => hote.querySelector('h1') !== null);
    expect(hote.querySelector('h1')?.textContent).toBe('Stocks huiles moteur, filtres, bougies et pièces auto');
    expect(hote.querySelector('[aria-current="page"]')?.textContent).toBe('Stocks & Pièces');
    act(() => c.signalerEspaceModifie(true));
    await act(() => bouton('Audit')!.click());
    expect(hote.querySelector('[role="dialog"] h2')?.textContent).toBe('Modifications non enregistrées');
    await act(() => bouton('Quitter sans enregistrer')!.click());
    await attendre(() => hote.querySelector('h1')?.textContent === "Journal d'audit chaîné (SHA-256)");
    expect(hote.querySelector('[role="dialog"]')).toBeNull();
    await act(() => bouton('Retour')!.click());
    expect(hote.querySelector('h1')?.textContent).toBe('Stocks huiles moteur, filtres, bougies et pièces auto');
  });

  it('shows why the start failed instead of the frame', async () => {
    const c = controleur({ ouvrirMagasin: () => Promise.reject(new Error('quota dépassé')) });
    await monter(c);
    await attendre(() => c.etat.echec !== null);
    expect(hote.querySelector('[role="alert"]')?.textContent).toBe(
      "TALVIK Garolan Pro n'a pas pu démarrer (base locale) : quota dépassé",
    );
  });
});
