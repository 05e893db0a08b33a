import { describe, expect, it } from 'vitest';
import { jourDeDate } from '../../domain/dates/jours';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import { libelleEcart, lireEcheance, rappelsEntretien, telephoneGarage, texteRappel } from './rappels';

const AUJOURDHUI = jourDeDate('13/12/2026')!;
const vehicule = (id: string, prochaine: string) => ({ id, nom_client: `Client ${id}`, vehicule_immat: `Auto ${id}`, telephone: '+242 06', prochaine_vidange: prochaine });

describe('reading the free-text due field', () => {
  it.each([
    ['Vidange le 20/12/2026', 'date', '20/12/2026'],
    ['révision 5/1/2027', 'date', '05/01/2027'],
    ['05-01-27 courroie', 'date', '05/01/2027'],
    ['Vidange à 215 000 km', 'kilometrage', null],
    ['119.200 Km', 'kilometrage', null],
    ['31/02/2027 ou 150 000 km', 'kilometrage', null],
    ['Vidange dans 3 semaines', 'aucune', null],
    ['', 'aucune', null],
  ])('%s', (texte, genre, date) => {
    const lue = lireEcheance(texte);
    expect(lue.genre).toBe(genre);
    if (lue.genre === 'date') expect(lue.jour).toBe(jourDeDate(date!));
  });
});

describe('which vehicles are due', () => {
  it.each([
    ['today', '13/12/2026', 0],
    ['last day of the 14-day window', '27/12/2026', 14],
    ['past due', '01/12/2026', -12],
    ['due a year ago', '13/12/2025', -365],
  ])('listed: %s', (_cas, date, ecart) => {
    const { dus } = rappelsEntretien([vehicule('a', `Vidange ${date}`)], AUJOURDHUI);
    expect(dus.map((r) => r.ecartJours)).toEqual([ecart]);
  });

  it('the day after the window is not listed, mileage-only entries are set apart', () => {
    const r = rappelsEntretien(
      [vehicule('a', '28/12/2026'), vehicule('b', '150 000 km'), vehicule('c', 'bientôt'), vehicule('d', '20/12/2026'), vehicule('e', '10/12/2026')],
      AUJOURDHUI,
    );
    expect(r.dus.map((v) => v.id)).toEqual(['e', 'd']);
    expect(r.aVerifier.map((v) => v.id)).toEqual(['b']);
  });

  it('the sample vehicles give two mileages to check and nothing due', () => {
    const r = rappelsEntretien(exemplesStockes('module4'), AUJOURDHUI);
    expect([r.dus.length, r.aVerifier.map((v) => v.client)]).toEqual([0, ['M. Lucien Exemplaire', 'Mme Odile Modèle']]);
  });
});

describe('reminder text', () => {
  const [rappel] = rappelsEntretien([vehicule('a', 'Vidange 10/12/2026')], AUJOURDHUI).dus;

  it('names the plate, the service due, the garage and its phone', () => {
    const t = texteRappel(rappel!, 'Garage Central', '+242 06 123 45 67');
    expect(t).toContain('Bonjour Client a,');
    expect(t).toContain('véhicule Auto a (Vidange 10/12/2026) était prévu le 10/12/2026');
    expect(t).toContain('Garage Central');
    expect(t).toContain('+242 06 123 45 67');
  });

  it.each([
    ['Brazzaville\nTél. : +242 06 123 45 67', '+242 06 123 45 67'],
    ['République du Congo\nDevise : FCFA (XAF)', ''],
  ])('garage phone from the mentions %#', (mentions, attendu) => {
    expect(telephoneGarage(mentions)).toBe(attendu);
  });

  it.each([
    [-1, 'En retard de 1 jour'],
    [0, "Aujourd'hui"],
    [14, 'Dans 14 jours'],
  ])('%i days → %s', (ecart, libelle) => expect(libelleEcart(ecart)).toBe(libelle));
});
