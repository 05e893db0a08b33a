// Service reminders: reads the vehicles' free-text "Prochain entretien / Km", keeps those whose date
// falls within the next 14 days or is past, sets apart the ones that give only a mileage, and writes
// the polite WhatsApp reminder sent to the client.
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { dateDuJourNumero, jourDeDate } from '../../domain/dates/jours';

export const TABLE_VEHICULES = 'clients_vehicules';
export const FENETRE_RAPPEL_JOURS = 14;

export type EcheanceLue =
  | { genre: 'date'; jour: number }
  | { genre: 'kilometrage' }
  | { genre: 'aucune' };

// A date written by hand: 5/1/2027, 05-01-2027, 05.01.27.
const MOTIF_DATE = /(?<![\d])(\d{1,2})[/.-](\d{1,2})[/.-](\d{4}|\d{2})(?![\d])/;
// "215 000 km", "119.200 Km", "45000km".
const MOTIF_KM = /\d[\d\s.\u00a0\u202f]*\s*km\b/i;

export function lireEcheance(texte: unknown): EcheanceLue {
  const t = typeof texte === 'string' ? texte : '';
  const date = MOTIF_DATE.exec(t);
  if (date) {
    const [, j = '', m = '', a = ''] = date;
    const annee = a.length === 2 ? `20${a}` : a;
    const jour = jourDeDate(`${j.padStart(2, '0')}/${m.padStart(2, '0')}/${annee}`);
    if (jour !== null) return { genre: 'date', jour };
  }
  return MOTIF_KM.test(t) ? { genre: 'kilometrage' } : { genre: 'aucune' };
}

export interface RappelVehicule {
  id: string;
  client: string;
  telephone: string;
  vehicule: string;
  /** The field's own text, as the garage wrote it. */
  echeance: string;
  /** Days from today to the due date: negative when past. */
  ecartJours: number;
  dateEcheance: string;
}

export interface VehiculeAVerifier {
  id: string;
  client: string;
  vehicule: string;
  echeance: string;
}

export interface Rappels {
  /** Past first, then the nearest; both kinds of entry are sent the same reminder. */
  dus: RappelVehicule[];
  aVerifier: VehiculeAVerifier[];
}

const texte = (v: unknown) => (typeof v === 'string' || typeof v === 'number' ? String(v).trim() : '');

export function rappelsEntretien(vehicules: readonly Readonly<EnregistrementMetier>[], aujourdhui: number): Rappels {
  const dus: RappelVehicule[] = [];
  const aVerifier: VehiculeAVerifier[] = [];
  for (const e of vehicules) {
    const echeance = texte(e['prochaine_vidange']);
    const lue = lireEcheance(echeance);
    const base = { id: texte(e.id), client: texte(e['nom_client']), vehicule: texte(e['vehicule_immat']), echeance };
    if (lue.genre === 'kilometrage') aVerifier.push(base);
    if (lue.genre !== 'date') continue;
    const ecartJours = lue.jour - aujourdhui;
    if (ecartJours > FENETRE_RAPPEL_JOURS) continue;
    dus.push({ ...base, telephone: texte(e['telephone']), ecartJours, dateEcheance: dateDuJourNumero(lue.jour) });
  }
  dus.sort((a, b) => a.ecartJours - b.ecartJours || a.client.localeCompare(b.client, 'fr'));
  aVerifier.sort((a, b) => a.client.localeCompare(b.client, 'fr'));
  return { dus, aVerifier };
}

/** "En retard de 3 jours", "Aujourd'hui", "Dans 5 jours". */
export function libelleEcart(ecartJours: number): string {
  const n = Math.abs(ecartJours);
  const jours = `${n} jour${n > 1 ? 's' : ''}`;
  if (ecartJours < 0) return `En retard de ${jours}`;
  return ecartJours === 0 ? "Aujourd'hui" : `Dans ${jours}`;
}

/** The garage's phone, the first number written in its document mentions, if any. */
export function telephoneGarage(mentions: string): string {
  const trouve = /\+?\d[\d .]{6,}\d/.exec(mentions);
  return trouve ? trouve[0].trim() : '';
}

export function texteRappel(r: RappelVehicule, garage: string, telephone: string): string {
  const prevu = r.ecartJours < 0 ? `était prévu le ${r.dateEcheance}` : `est prévu le ${r.dateEcheance}`;
  const lignes = [
    `Bonjour ${r.client},`,
    `le garage ${garage} vous rappelle que l'entretien de votre véhicule ${r.vehicule} (${r.echeance}) ${prevu}.`,
    telephone === ''
      ? 'Répondez à ce message pour convenir d’un rendez-vous.'
      : `Pour convenir d’un rendez-vous, appelez-nous au ${telephone} ou répondez à ce message.`,
    'Merci de votre confiance et à bientôt.',
  ];
  return lignes.join('\n');
}
