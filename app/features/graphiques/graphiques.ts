// What the dashboard charts show: the takings of each of the last 30 days split by payment mode
// (cash book entries), and the repair orders by status; plus the geometry of the stacked bars and
// the sentences that stand in for the charts where a picture cannot be seen.
import { STATUT_ANNULEE, valeurNumerique } from '../../domain/catalogue/regles';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { dateDuJourNumero, jourDeDate } from '../../domain/dates/jours';
import { formaterMontant } from '../../domain/format/montants';

export const TABLE_CAISSE = 'caisse_garage';
export const JOURS_GRAPHIQUE = 30;
export const MODE_AUTRE = 'Autre';

const texte = (v: unknown) => (typeof v === 'string' || typeof v === 'number' ? String(v).trim() : '');
const compte = (e: Readonly<EnregistrementMetier>) => e.est_formation !== true && texte(e['statut']) !== STATUT_ANNULEE;

export interface JourEncaissements {
  date: string;
  /** One amount per mode of `modes`, in that order. */
  parMode: number[];
  total: number;
}

export interface Encaissements {
  /** The modes met in the period, in the catalogue's order, an unknown one last as "Autre". */
  modes: string[];
  /** The oldest day first, today last. */
  jours: JourEncaissements[];
  totalParMode: number[];
  total: number;
}

/** Takings (the cash book's "Entrée caisse") of the 30 days ending today. */
export function encaissementsParJour(
  caisse: readonly Readonly<EnregistrementMetier>[],
  aujourdhui: number,
  modesConnus: readonly string[],
): Encaissements {
  const premier = aujourdhui - (JOURS_GRAPHIQUE - 1);
  const sommes = Array.from({ length: JOURS_GRAPHIQUE }, () => new Map<string, number>());
  const presents = new Set<string>();
  // A cash book of 10,000 entries holds a few hundred dates: each is read once.
  const jours = new Map<string, number | null>();
  const jourDe = (date: string) => {
    let jour = jours.get(date);
    if (jour === undefined) {
      jour = jourDeDate(date);
      jours.set(date, jour);
    }
    return jour;
  };
  for (const e of caisse) {
    const montant = valeurNumerique(e['montant_entree']);
    if (montant <= 0 || !compte(e)) continue;
    const jour = jourDe(texte(e['date_operation']));
    if (jour === null || jour < premier || jour > aujourdhui) continue;
    const brut = texte(e['mode_paiement']);
    const mode = modesConnus.includes(brut) ? brut : MODE_AUTRE;
    presents.add(mode);
    const du = sommes[jour - premier]!;
    du.set(mode, (du.get(mode) ?? 0) + montant);
  }
  const modes = [...modesConnus, MODE_AUTRE].filter((m) => presents.has(m));
  const parJour = sommes.map((du, i) => {
    const parMode = modes.map((m) => du.get(m) ?? 0);
    return { date: dateDuJourNumero(premier + i), parMode, total: parMode.reduce((s, v) => s + v, 0) };
  });
  const totalParMode = modes.map((_, k) => parJour.reduce((s, j) => s + (j.parMode[k] ?? 0), 0));
  return { modes, jours: parJour, totalParMode, total: totalParMode.reduce((s, v) => s + v, 0) };
}

export interface CompteStatut {
  statut: string;
  nombre: number;
}

/** Every status of the catalogue (zero included, so the chart keeps its shape), then any other met. */
export function ordresParStatut(
  ordres: readonly Readonly<EnregistrementMetier>[],
  statutsConnus: readonly string[],
): CompteStatut[] {
  const comptes = new Map<string, number>(statutsConnus.map((s) => [s, 0]));
  for (const e of ordres) {
    if (e.est_formation === true) continue;
    const statut = texte(e['statut']) || 'Sans statut';
    comptes.set(statut, (comptes.get(statut) ?? 0) + 1);
  }
  return [...comptes].map(([statut, nombre]) => ({ statut, nombre }));
}

/**
 * A scale top that reads well (1, 2 or 5 times a power of ten) and is at least the highest value,
 * so the gridline label is a round amount.
 */
export function echelleRonde(max: number): number {
  if (max <= 0) return 1;
  const puissance = 10 ** Math.floor(Math.log10(max));
  const pas = [1, 2, 5, 10].find((f) => f * puissance >= max) ?? 10;
  return pas * puissance;
}

export interface Segment {
  x: number;
  y: number;
  largeur: number;
  hauteur: number;
  mode: number;
}

/** Stacked bars in a box of `largeur` × `hauteur` units, bottom up, in mode order. */
export function segmentsBarres(e: Encaissements, largeur: number, hauteur: number): { segments: Segment[]; echelle: number } {
  const echelle = echelleRonde(Math.max(0, ...e.jours.map((j) => j.total)));
  const pas = largeur / Math.max(1, e.jours.length);
  const largeurBarre = Math.max(1, pas * 0.7);
  const segments: Segment[] = [];
  e.jours.forEach((jour, i) => {
    let base = hauteur;
    jour.parMode.forEach((montant, mode) => {
      if (montant <= 0) return;
      const h = (montant / echelle) * hauteur;
      base -= h;
      segments.push({ x: i * pas + (pas - largeurBarre) / 2, y: base, largeur: largeurBarre, hauteur: h, mode });
    });
  });
  return { segments, echelle };
}

/** The chart in one sentence, for screen readers and as the figure's caption. */
export function resumeEncaissements(e: Encaissements, devise: string): string {
  if (e.total === 0) return 'Aucun encaissement sur les 30 derniers jours.';
  const meilleur = e.jours.reduce((a, b) => (b.total > a.total ? b : a));
  const parMode = e.modes.map((m, k) => `${m} ${formaterMontant(e.totalParMode[k] ?? 0, devise)}`).join(', ');
  return `Encaissements des 30 derniers jours : ${formaterMontant(e.total, devise)} (${parMode}). Meilleur jour : ${meilleur.date}, ${formaterMontant(meilleur.total, devise)}.`;
}

export function resumeStatuts(comptes: readonly CompteStatut[]): string {
  const total = comptes.reduce((s, c) => s + c.nombre, 0);
  return `Ordres de réparation par état (${total}) : ${comptes.map((c) => `${c.statut} ${c.nombre}`).join(', ')}.`;
}
