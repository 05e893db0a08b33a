// @vitest-environment happy-dom
// The accounts card of the Équipe screen: the creation form with its defaults, refusals and reset
// after a creation, and the account table with its badges and buttons.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CarteComptesEquipe, type ProprietesCarteComptesEquipe } from './CarteComptesEquipe';
import type { FormulaireCollaborateur } from './collaborateurs';
import type { Compte } from './comptes';
import { compteDeTest } from './testComptes';

const proprio = compteDeTest({ identifiant: 'KossiM', nom_complet: 'Kossi Mbemba', role: 'proprietaire' });
const ama = compteDeTest({ identifiant: 'ama', nom_complet: 'Ama Ilunga', role: 'gestionnaire', premier_acces: true });
const bruno = compteDeTest({ identifiant: 'bruno', nom_complet: 'Bruno Okemba', actif: false, premier_acces: false });

let hote: HTMLElement;

afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

type Creer = ProprietesCarteComptesEquipe['surCreer'];

function monter(changement: Partial<ProprietesCarteComptesEquipe> = {}) {
  const p = {
    comptes: [proprio, ama, bruno],
    paysCode: 'CG',
    occupe: false,
    message: null,
    surCreer: vi.fn<Creer>(async () => true),
    surRevoquer: vi.fn<(c: Compte) => void>(),
    surReactiver: vi.fn<(c: Compte) => void>(),
    ...changement,
  };
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<CarteComptesEquipe {...p} />, hote));
  return p;
}

function remonter(p: ProprietesCarteComptesEquipe) {
  act(() => render(<CarteComptesEquipe {...p} />, hote));
}

const champ = (nom: string) => hote.querySelector<HTMLInputElement & HTMLSelectElement>(`[name="${nom}"]`)!;
const valeurs = () =>
  Object.fromEntries(
    ['nomComplet', 'identifiant', 'motDePasse', 'pin', 'role', 'telephone', 'nomWifi'].map((n) => [n, champ(n).value]),
  );
const ligneMessage = () => hote.querySelector('.talvik-notice')?.textContent ?? null;
const lignes = () => [...hote.querySelectorAll('tbody tr')];
const cellules = (ligne: Element) => [...ligne.querySelectorAll('td')].map((td) => td.textContent);
const boutonsDe = (ligne: Element) => [...ligne.querySelectorAll('button')];

function saisir(nom: string, valeur: string) {
  const e = champ(nom);
  e.value = valeur;
  act(() => {
    e.dispatchEvent(new Event(e.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
  });
}

async function soumettre() {
  await act(async () => {
    hote.querySelector('form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    await new Promise((r) => setTimeout(r, 0));
  });
}

function remplir(formulaire: Partial<FormulaireCollaborateur> = {}) {
  const complet = { nomComplet: 'Chantal Mavoungou', identifiant: 'Chantal', motDePasse: 'atelier24', pin: '246810', ...formulaire };
  for (const [nom, valeur] of Object.entries(complet)) saisir(nom, valeur);
}

describe('CarteComptesEquipe — creation form', () => {
  it('has the title, the labels, the role choices and the first values for the organisation’s country', () => {
    monter();
    expect(hote.querySelector('h2')?.textContent).toBe('Créer un collaborateur & générer son invitation (15 min)');
    expect([...hote.querySelectorAll('label > span')].map((s) => s.textContent)).toEqual([
      'Nom complet *',
      'Identifiant *',
      'Mot de passe *',
      'PIN (6 chiffres) *',
      'Rôle',
      'N° WhatsApp',
      'Nom Wi-Fi',
    ]);
    expect([...champ('role').querySelectorAll('option')].map((o) => [o.value, o.textContent])).toEqual([
      ['gestionnaire', 'Gestionnaire (écriture + suppression + audit)'],
      ['operateur', 'Opérateur (saisie, sans suppression)'],
      ['lecteur', 'Lecteur (consultation seule)'],
    ]);
    expect(valeurs()).toEqual({
      nomComplet: '',
      identifiant: '',
      motDePasse: '',
      pin: '',
      role: 'operateur',
      telephone: '+242 ',
      nomWifi: 'Wi-Fi Équipe',
    });
    expect(champ('motDePasse').type).toBe('password');
    expect(champ('motDePasse').placeholder).toBe('6 caractères min.');
    expect(champ('pin').type).toBe('password');
    expect(champ('pin').getAttribute('inputmode')).toBe('numeric');
    expect(champ('pin').maxLength).toBe(6);
    expect(champ('telephone').type).toBe('tel');
    expect(hote.querySelector('button[type="submit"]')?.textContent).toBe('Créer collaborateur & invitation 15 min');
  });

  it('keeps only digits in the PIN', () => {
    monter();
    saisir('pin', '24');
    saisir('pin', '24b');
    expect(champ('pin').value).toBe('24');
    saisir('pin', '2-4 6 8 1 0 9');
    expect(champ('pin').value).toBe('246810');
  });

  it.each([
    ['a missing name', { nomComplet: '  ' }, "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ['a short password', { motDePasse: 'abc12' }, "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ['a short PIN', { pin: '2468' }, "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ['a taken identifiant', { identifiant: ' AMA ' }, 'Cet identifiant existe déjà sur cet appareil.'],
  ])('refuses %s without calling the caller', async (_cas, formulaire, message) => {
    const p = monter();
    remplir(formulaire);
    await soumettre();
    expect(ligneMessage()).toBe(message);
    expect(hote.querySelector('[role="alert"]')).not.toBeNull();
    expect(p.surCreer).not.toHaveBeenCalled();
  });

  it('hands over the form and, once created, empties the four personal fields only', async () => {
    const p = monter();
    remplir();
    saisir('role', 'lecteur');
    saisir('telephone', '+242 06 123 45 67');
    await soumettre();
    expect(p.surCreer).toHaveBeenCalledWith({
      nomComplet: 'Chantal Mavoungou',
      identifiant: 'Chantal',
      motDePasse: 'atelier24',
      pin: '246810',
      role: 'lecteur',
      telephone: '+242 06 123 45 67',
      nomWifi: 'Wi-Fi Équipe',
    });
    expect(valeurs()).toEqual({
      nomComplet: '',
      identifiant: '',
      motDePasse: '',
      pin: '',
      role: 'lecteur',
      telephone: '+242 06 123 45 67',
      nomWifi: 'Wi-Fi Équipe',
    });
  });

  it('keeps everything typed when the caller refuses, and blocks a second submit while creating', async () => {
    let repondre: (cree: boolean) => void = () => {};
    const surCreer = vi.fn<Creer>(() => new Promise((r) => (repondre = r)));
    monter({ surCreer });
    remplir();
    await soumettre();
    expect(hote.querySelector<HTMLButtonElement>('button[type="submit"]')?.disabled).toBe(true);
    await soumettre();
    expect(surCreer).toHaveBeenCalledOnce();
    await act(async () => repondre(false));
    expect(hote.querySelector<HTMLButtonElement>('button[type="submit"]')?.disabled).toBe(false);
    expect(valeurs()).toMatchObject({ nomComplet: 'Chantal Mavoungou', identifiant: 'Chantal', pin: '246810' });
  });

  it('shows the caller’s message in the same line, the latest one replacing a refusal', async () => {
    const p = monter({ message: 'Compte bruno réactivé.' });
    expect(ligneMessage()).toBe('Compte bruno réactivé.');
    await soumettre();
    expect(ligneMessage()).toMatch(/^Saisissez le nom complet/);
    remonter({ ...p, message: 'Accès de ama révoqué immédiatement.' });
    expect(ligneMessage()).toBe('Accès de ama révoqué immédiatement.');
    expect(hote.querySelector('[role="alert"]')).toBeNull();
  });
});

describe('CarteComptesEquipe — account table', () => {
  it('has the six columns and one row per account', () => {
    monter();
    expect([...hote.querySelectorAll('th')].map((th) => th.textContent)).toEqual([
      'Identifiant',
      'Nom',
      'Rôle',
      'Premier accès',
      'Statut',
      'Actions',
    ]);
    expect(lignes().map(cellules)).toEqual([
      ['KossiM', 'Kossi Mbemba', 'Propriétaire', '—', 'Actif', 'Maître'],
      ['ama', 'Ama Ilunga', 'Gestionnaire', 'À personnaliser', 'Actif', 'Révoquer'],
      ['bruno', 'Bruno Okemba', 'Opérateur', 'Personnalisé', 'Révoqué', 'Réactiver'],
    ]);
  });

  it('shows badges for the role, the first access and the status, none for the owner’s first access', () => {
    monter();
    const [ligneProprio, ligneAma, ligneBruno] = lignes();
    expect(ligneProprio!.querySelector('.talvik-comptes__role--proprietaire')).not.toBeNull();
    expect(ligneProprio!.querySelectorAll('td')[3]!.querySelector('span')).toBeNull();
    expect(ligneAma!.querySelector('.talvik-comptes__role--gestionnaire')).not.toBeNull();
    expect(ligneAma!.querySelectorAll('.talvik-statut--orange')).toHaveLength(1);
    expect(ligneAma!.querySelector('.talvik-statut--vert')?.textContent).toBe('Actif');
    expect(ligneBruno!.querySelector('.talvik-statut--rouge')?.textContent).toBe('Révoqué');
  });

  it('gives the owner row no button, and calls back with the account of the row clicked', () => {
    const p = monter();
    const [ligneProprio, ligneAma, ligneBruno] = lignes();
    expect(boutonsDe(ligneProprio!)).toHaveLength(0);
    act(() => boutonsDe(ligneAma!)[0]!.click());
    expect(p.surRevoquer).toHaveBeenCalledWith(ama);
    act(() => boutonsDe(ligneBruno!)[0]!.click());
    expect(p.surReactiver).toHaveBeenCalledWith(bruno);
    expect(p.surRevoquer).toHaveBeenCalledOnce();
  });

  it('disables every button while the caller is busy', () => {
    monter({ occupe: true });
    expect([...hote.querySelectorAll('button')].every((b) => b.disabled)).toBe(true);
  });
});
