// Date rules of the business records: dates live as "JJ/MM/AAAA" text; this module checks, masks and
// converts that text and models the calendar popup (grid, month and year lists, ten-year jumps).
// No DOM here: the date field only renders these results.
import { dateLocaleJJMMAAAA } from '../catalogue/regles';

export type VerificationDate = { valide: true; iso: string } | { valide: false; erreur: string };
/** While typing, a text may be valid without being a whole date yet: `iso` is then null. */
export type VerificationSaisie = { valide: true; iso: string | null } | { valide: false; erreur: string };

export const FORMAT_ATTENDU = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
export const MOIS_HORS_BORNES = 'Le mois doit être compris entre 01 et 12.';
export const ANNEE_HORS_BORNES = "L'année doit être comprise entre 1900 et 2100.";
export const JOUR_HORS_BORNES = 'Le jour doit être compris entre 01 et 31.';
export const DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
export const dateInexistante = (texte: string): string => `La date ${texte} n'existe pas dans le calendrier.`;

export const NOMS_MOIS = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
] as const;
export const JOURS_SEMAINE = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;
export const ANNEE_MIN_CALENDRIER = 1920;
export const ANNEE_MAX_CALENDRIER = 2050;
/** Two touch ends closer than this count as a double tap (phones send no dblclick on an entry). */
export const DELAI_DOUBLE_TOUCHE_MS = 320;
export const LONGUEUR_DATE = 10;

const MOTIF_DATE = /^([0-9]{2})\/([0-9]{2})\/([0-9]{4})$/;
const MOTIF_ISO_EN_TETE = /^([0-9]{4})-([0-9]{2})-([0-9]{2})/;

const deuxChiffres = (n: number): string => String(n).padStart(2, '0');
const chiffres = (texte: string): string => texte.replace(/[^0-9]/g, '');

export function estBissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

/** Days in a month, `mois` from 0 (January) to 11, proleptic Gregorian calendar. */
export function joursDansMois(annee: number, mois: number): number {
  if (mois === 1) return estBissextile(annee) ? 29 : 28;
  return [3, 5, 8, 10].includes(mois) ? 30 : 31;
}

export function verifierDateStricte(texte: string): VerificationDate {
  const t = texte.trim();
  const morceaux = MOTIF_DATE.exec(t);
  if (!morceaux) return { valide: false, erreur: FORMAT_ATTENDU };
  const [, jj = '', mm = '', aaaa = ''] = morceaux;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, erreur: MOIS_HORS_BORNES };
  if (annee < 1900 || annee > 2100) return { valide: false, erreur: ANNEE_HORS_BORNES };
  if (jour < 1 || jour > joursDansMois(annee, mois - 1)) return { valide: false, erreur: dateInexistante(t) };
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

export function verifierDateProgressive(texte: string, obligatoire: boolean): VerificationSaisie {
  const t = texte.trim();
  if (t === '') return obligatoire ? { valide: false, erreur: DATE_OBLIGATOIRE } : { valide: true, iso: null };
  const c = chiffres(t);
  if (c.length >= 2) {
    const jour = Number(c.slice(0, 2));
    if (jour < 1 || jour > 31) return { valide: false, erreur: JOUR_HORS_BORNES };
  }
  if (c.length >= 4) {
    const mois = Number(c.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, erreur: MOIS_HORS_BORNES };
  }
  return t.length === LONGUEUR_DATE ? verifierDateStricte(t) : { valide: true, iso: null };
}

/** The message once the user leaves the entry: an unfinished date is now a format error. */
export function verifierDateEnSortie(texte: string, obligatoire: boolean): VerificationSaisie {
  if (texte.trim() === '') return obligatoire ? { valide: false, erreur: DATE_OBLIGATOIRE } : { valide: true, iso: null };
  return verifierDateStricte(texte);
}

export function messageDe(verification: VerificationSaisie): string | null {
  return verification.valide ? null : verification.erreur;
}

/** "AAAA-MM-JJ…" (the system picker's value, a sort key) as "JJ/MM/AAAA"; any other text as it is. */
export function isoVersDate(texte: string): string {
  const morceaux = MOTIF_ISO_EN_TETE.exec(texte);
  if (!morceaux) return texte;
  const [, aaaa, mm, jj] = morceaux;
  return `${jj}/${mm}/${aaaa}`;
}

function mettreEnForme(c: string): string {
  if (c.length <= 2) return c;
  if (c.length <= 4) return `${c.slice(0, 2)}/${c.slice(2)}`;
  return `${c.slice(0, 2)}/${c.slice(2, 4)}/${c.slice(4)}`;
}

export function masquerDate(brut: string): string {
  const t = brut.trim();
  if (MOTIF_ISO_EN_TETE.test(t)) return isoVersDate(t);
  return mettreEnForme(chiffres(t).slice(0, 8));
}

export interface SaisieMasquee {
  texte: string;
  curseur: number;
}

/**
 * One keystroke through the mask, keeping the caret after the same digit it followed, so an edit in
 * the middle does not throw the caret to the end. A backspace that only removed a slash would be
 * undone by the mask; it removes the digit before the slash instead.
 */
export function saisirDate(ancien: string, brut: string, curseur: number, effacementArriere: boolean): SaisieMasquee {
  if (MOTIF_ISO_EN_TETE.test(brut.trim())) {
    const texte = masquerDate(brut);
    return { texte, curseur: texte.length };
  }
  let tous = chiffres(brut);
  let avant = chiffres(brut.slice(0, Math.max(0, curseur))).length;
  if (effacementArriere && avant > 0 && tous === chiffres(ancien)) {
    tous = tous.slice(0, avant - 1) + tous.slice(avant);
    avant -= 1;
  }
  const texte = mettreEnForme(tous.slice(0, 8));
  return { texte, curseur: positionApresChiffres(texte, Math.min(avant, 8)) };
}

function positionApresChiffres(texte: string, n: number): number {
  if (n === 0) return 0;
  let vus = 0;
  for (let i = 0; i < texte.length; i++) {
    if (/[0-9]/.test(texte[i] ?? '') && ++vus === n) return i + 1;
  }
  return texte.length;
}

export interface Segment {
  debut: number;
  fin: number;
}

/** Day, month or year around the caret, so a double click selects the part to retype. */
export function segmentPourCurseur(position: number): Segment {
  if (position <= 2) return { debut: 0, fin: 2 };
  if (position <= 5) return { debut: 3, fin: 5 };
  return { debut: 6, fin: 10 };
}

export function estDoubleTouche(finPrecedente: number | null, fin: number): boolean {
  return finPrecedente !== null && fin - finPrecedente >= 0 && fin - finPrecedente < DELAI_DOUBLE_TOUCHE_MS;
}

/** The device's local calendar day: a late-evening entry belongs to the garage's day, not UTC's. */
export function dateDuJour(horloge: () => Date): string {
  return dateLocaleJJMMAAAA(horloge());
}

// ——— Calendar popup ———

export interface MoisAffiche {
  annee: number;
  /** 0 (January) to 11. */
  mois: number;
}

/** Where the popup opens: on the field's date when it is a real date, else on today's month. */
export function moisAOuvrir(valeur: string, aujourdhui: Date): MoisAffiche {
  const v = verifierDateStricte(valeur);
  if (v.valide) return { annee: Number(v.iso.slice(0, 4)), mois: Number(v.iso.slice(5, 7)) - 1 };
  return { annee: aujourdhui.getFullYear(), mois: aujourdhui.getMonth() };
}

/**
 * The selectable years. A stored date may lie outside them (1900–1919, 2051–2100 are valid dates);
 * the popup then opens on that year, so the list carries it too rather than show a blank choice.
 */
export function anneesProposees(anneeAffichee: number): number[] {
  const annees: number[] = [];
  for (let a = ANNEE_MIN_CALENDRIER; a <= ANNEE_MAX_CALENDRIER; a++) annees.push(a);
  if (anneeAffichee < ANNEE_MIN_CALENDRIER) annees.unshift(anneeAffichee);
  if (anneeAffichee > ANNEE_MAX_CALENDRIER) annees.push(anneeAffichee);
  return annees;
}

export function reculerDixAns(annee: number): number {
  return Math.max(ANNEE_MIN_CALENDRIER, annee - 10);
}

export function avancerDixAns(annee: number): number {
  return Math.min(ANNEE_MAX_CALENDRIER, annee + 10);
}

/** Weekday of the 1st counted from Monday (0) to Sunday (6). */
export function decalageDuPremier(annee: number, mois: number): number {
  // UTC keeps daylight-saving changes out of a pure calendar question.
  return (new Date(Date.UTC(annee, mois, 1)).getUTCDay() + 6) % 7;
}

/** The month's cells in reading order: null for the empty cells before the 1st, then each day. */
export function grilleMois(annee: number, mois: number): Array<number | null> {
  const cellules: Array<number | null> = Array.from({ length: decalageDuPremier(annee, mois) }, () => null);
  for (let jour = 1; jour <= joursDansMois(annee, mois); jour++) cellules.push(jour);
  return cellules;
}

/** The day to mark in the shown month: the field's own date, when it is a real date of that month. */
export function jourActif(valeur: string, affiche: MoisAffiche): number | null {
  const v = verifierDateStricte(valeur);
  if (!v.valide) return null;
  const memeMois = Number(v.iso.slice(0, 4)) === affiche.annee && Number(v.iso.slice(5, 7)) - 1 === affiche.mois;
  return memeMois ? Number(v.iso.slice(8, 10)) : null;
}

export function dateChoisie(jour: number, affiche: MoisAffiche): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(affiche.mois + 1)}/${String(affiche.annee).padStart(4, '0')}`;
}

// ——— Popup placement ———

export interface Rectangle {
  gauche: number;
  haut: number;
  largeur: number;
  hauteur: number;
}

export interface Placement {
  gauche: number;
  haut: number;
}

/**
 * Where the popup goes, in viewport coordinates: under the field when it fits, else above it, else
 * as high as the viewport allows; left-aligned with the field but pushed back inside the viewport,
 * so a field at the right edge of a row or on a 360 px phone never clips it.
 */
export function placerCalendrier(champ: Rectangle, popup: { largeur: number; hauteur: number }, fenetre: { largeur: number; hauteur: number }, marge = 8, ecart = 4): Placement {
  const gaucheMax = fenetre.largeur - popup.largeur - marge;
  const gauche = Math.max(marge, Math.min(champ.gauche, gaucheMax));
  const dessous = champ.haut + champ.hauteur + ecart;
  const dessus = champ.haut - ecart - popup.hauteur;
  let haut: number;
  if (dessous + popup.hauteur <= fenetre.hauteur - marge) haut = dessous;
  else if (dessus >= marge) haut = dessus;
  else haut = Math.max(marge, Math.min(dessous, fenetre.hauteur - marge - popup.hauteur));
  return { gauche, haut };
}
