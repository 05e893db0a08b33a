// Amounts owed: the remainders of the repair orders not fully paid, grouped by client (repair orders
// name the client as free text, so names are compared without case, accents or extra spaces),
// oldest first, with the totals by age and the texts of the statement and the WhatsApp reminder.
import { STATUT_ANNULEE, valeurNumerique } from '../../domain/catalogue/regles';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { jourDeDate } from '../../domain/dates/jours';
import { formaterMontant } from '../../domain/format/montants';
import type { Structure } from '../../domain/structure/structure';
import type { DescriptionDocument } from '../documents/description';
import { normaliserTexte } from '../workspace/liste/recherche';

export const TABLE_ORDRES = 'ordres_reparation';
export const TITRE_RELEVE = 'Relevé de compte client';

/** "M. Lucien  EXEMPLAIRE " and "m. lucien exemplaire" are one client. */
export const cleClient = (nom: string): string => normaliserTexte(nom).replace(/\s+/g, ' ');

export const TRANCHES_AGE = ['0–30 jours', '31–60 jours', '61–90 jours', '> 90 jours'] as const;
export type IndexTranche = 0 | 1 | 2 | 3;

/** An invoice dated later than today (a typing slip) counts as new, not as a negative age. */
export function trancheAge(ageJours: number): IndexTranche {
  if (ageJours <= 30) return 0;
  if (ageJours <= 60) return 1;
  return ageJours <= 90 ? 2 : 3;
}

export interface FactureDue {
  id: string;
  numero: string;
  date: string;
  vehicule: string;
  total: number;
  verse: number;
  reste: number;
  ageJours: number;
}

export interface CreanceClient {
  cle: string;
  /** The spelling of the client's latest order. */
  nom: string;
  telephone: string;
  total: number;
  /** Oldest first. */
  factures: FactureDue[];
  ageMaxJours: number;
}

export interface ResumeCreances {
  /** The client owing for longest first. */
  clients: CreanceClient[];
  total: number;
  parTranche: [number, number, number, number];
}

const texte = (v: unknown) => (typeof v === 'string' || typeof v === 'number' ? String(v).trim() : '');

/** The stored remainder; recomputed from total and paid when a record came without it. */
function resteDe(e: Readonly<EnregistrementMetier>): number {
  if (e['reste_a_payer'] !== undefined && e['reste_a_payer'] !== null && e['reste_a_payer'] !== '') {
    return valeurNumerique(e['reste_a_payer']);
  }
  return Math.max(0, valeurNumerique(e['quantite']) * valeurNumerique(e['prix_unitaire']) - valeurNumerique(e['montant_verse']));
}

/**
 * The phone of a client card: the same name, else the longest card name the order's name starts with
 * ("M. Lucien Exemplaire (Chauffeur taxi)" is the card "M. Lucien Exemplaire").
 */
function telephoneDe(cle: string, annuaire: ReadonlyMap<string, string>): string {
  const exact = annuaire.get(cle);
  if (exact !== undefined) return exact;
  let meilleur = '';
  let telephone = '';
  for (const [nom, tel] of annuaire) {
    if (nom.length > meilleur.length && cle.startsWith(`${nom} `)) {
      meilleur = nom;
      telephone = tel;
    }
  }
  return telephone;
}

export function creancesClients(
  ordres: readonly Readonly<EnregistrementMetier>[],
  clients: readonly Readonly<EnregistrementMetier>[],
  aujourdhui: number,
): ResumeCreances {
  const annuaire = new Map<string, string>();
  for (const c of clients) {
    const tel = texte(c['telephone']);
    if (tel !== '') annuaire.set(cleClient(texte(c['nom_client'])), tel);
  }
  const parCle = new Map<string, { nom: string; jourNom: number; factures: FactureDue[] }>();
  const parTranche: [number, number, number, number] = [0, 0, 0, 0];
  let total = 0;
  for (const e of ordres) {
    if (e.est_formation === true || texte(e['statut']) === STATUT_ANNULEE) continue;
    const reste = resteDe(e);
    if (reste <= 0) continue;
    const nom = texte(e['nom_client']);
    const cle = cleClient(nom);
    const date = texte(e['date_entree']);
    const jour = jourDeDate(date) ?? aujourdhui;
    const ageJours = Math.max(0, aujourdhui - jour);
    const facture: FactureDue = {
      id: texte(e.id),
      numero: texte(e['numero_fiche']),
      date,
      vehicule: texte(e['immatriculation_modele']),
      total: valeurNumerique(e['montant_total']),
      verse: valeurNumerique(e['montant_verse']),
      reste,
      ageJours,
    };
    const groupe = parCle.get(cle);
    if (!groupe) parCle.set(cle, { nom, jourNom: jour, factures: [facture] });
    else {
      groupe.factures.push(facture);
      if (jour >= groupe.jourNom) Object.assign(groupe, { nom, jourNom: jour });
    }
    parTranche[trancheAge(ageJours)] += reste;
    total += reste;
  }
  const liste: CreanceClient[] = [...parCle].map(([cle, g]) => {
    const factures = g.factures.sort((a, b) => b.ageJours - a.ageJours || a.numero.localeCompare(b.numero, 'fr'));
    return {
      cle,
      nom: g.nom,
      telephone: telephoneDe(cle, annuaire),
      total: factures.reduce((s, f) => s + f.reste, 0),
      factures,
      ageMaxJours: factures[0]?.ageJours ?? 0,
    };
  });
  liste.sort((a, b) => b.ageMaxJours - a.ageMaxJours || b.total - a.total || a.nom.localeCompare(b.nom, 'fr'));
  return { clients: liste, total, parTranche };
}

/** The client's statement: one row per unpaid order, the total owed at the bottom. */
export function descriptionReleve(c: CreanceClient, structure: Structure, dateDocument: string): DescriptionDocument {
  const m = (n: number) => formaterMontant(n, structure.devise);
  return {
    titre: `${TITRE_RELEVE} — ${c.nom}`,
    dateDocument,
    structure,
    entetes: ['N° fiche / facture', 'Date entrée', 'Véhicule & Plaque', 'Total facture', 'Avance / Réglé', 'Reste dû', 'Âge'],
    lignes: c.factures.map((f) => [f.numero, f.date, f.vehicule, m(f.total), m(f.verse), m(f.reste), `${f.ageJours} j`]),
    ligneTotaux: ['Total dû', '', '', '', '', m(c.total), ''],
    alignements: ['left', 'left', 'left', 'right', 'right', 'right', 'right'],
    signable: true,
    orientation: 'portrait',
  };
}

export function texteRelance(c: CreanceClient, garage: string, devise: string): string {
  const n = c.factures.length;
  const lignes = [
    `Bonjour ${c.nom},`,
    `sauf erreur de notre part, il reste ${formaterMontant(c.total, devise)} à régler au garage ${garage} sur ${n} facture${n > 1 ? 's' : ''} :`,
    ...c.factures.map((f) => `- ${f.numero} du ${f.date} : ${formaterMontant(f.reste, devise)}`),
    'Merci de passer régler au garage ou par Mobile Money. Si le paiement a déjà été fait, ne tenez pas compte de ce message.',
  ];
  return lignes.join('\n');
}
