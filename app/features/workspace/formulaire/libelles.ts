// How a catalogue field presents itself in the form: the short label above the box, its
// placeholder, hint and tooltip, and the width estimate that decides half-width boxes on a phone.
// Catalogue labels are written for documents and lists; boxes need them shorter.
import type { DefinitionChamp } from '../../../domain/catalogue/types';

const DEVISES = ['FCFA', 'XAF', 'XOF', 'CDF', 'USD', 'EUR', 'F CFA'] as const;

// Letters of the patterns also match their unaccented spelling: labels typed without accents
// ("Numero de ...") are shortened the same way.
const SANS_ACCENT: Readonly<Record<string, string>> = {
  à: 'a', â: 'a', ä: 'a', ç: 'c', é: 'e', è: 'e', ê: 'e', ë: 'e',
  î: 'i', ï: 'i', ô: 'o', ö: 'o', ù: 'u', û: 'u', ü: 'u',
};

function motifSouple(texte: string): string {
  let motif = '';
  for (const c of texte) {
    const base = SANS_ACCENT[c];
    if (base) motif += `[${c}${base}]`;
    else if (c === "'") motif += "['’]";
    else motif += c.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  }
  return motif;
}

// A letter or digit just before would put the pattern inside a word ("prénuméro").
const DEBUT_MOT = '(?<![\\p{L}\\p{N}_])';

/** `alternatives` are tried in order, so a longer form must come before its prefix. */
function substitution(alternatives: readonly string[], par: string): readonly [RegExp, string] {
  return [new RegExp(`${DEBUT_MOT}(?:${alternatives.map(motifSouple).join('|')})`, 'giu'), par];
}

const SUBSTITUTIONS: readonly (readonly [RegExp, string])[] = [
  [/\([^)]*(?:FCFA|XAF|XOF|CDF|USD|EUR|F CFA)[^)]*\)/giu, ''],
  [/\([^)]*\)/gu, ''],
  substitution(["Numéro d'"], 'N° '),
  substitution(['Numéro de la '], 'N° '),
  substitution(['Numéro du '], 'N° '),
  substitution(['Numéro de '], 'N° '),
  substitution(['Numéro '], 'N° '),
  substitution(
    ["Date d'expiration de l'", "Date d'expiration de la ", "Date d'expiration du ", "Date d'expiration "],
    'Fin ',
  ),
  substitution(['Date de mise en '], 'Date '),
  substitution(['Date prévue de '], 'Date '),
  substitution(['Montant total '], 'Total '),
  substitution(['Montant restant à '], 'Reste à '),
  substitution(['Montant du ', 'Montant de la ', 'Montant des '], ''),
  substitution(['Quantité totale '], 'Qté '),
  substitution(['Nombre total de '], 'Nb '),
  substitution(['Nombre de '], 'Nb '),
  substitution(['Référence du ', 'Référence de la ', "Référence d'", 'Référence '], 'Réf. '),
  substitution(['récapitulative '], ''),
  substitution(['déductibles admises'], 'déductibles'),
  substitution(['réelle du '], ''),
  substitution(['calculée', 'calculé'], ''),
  substitution(['actuellement '], ''),
  substitution(['concernées', 'concernés', 'concernée', 'concerné'], ''),
  substitution(['officielle', 'officiel'], ''),
  substitution(['constatées', 'constatés', 'constatée', 'constaté'], ''),
  substitution(['enregistrées', 'enregistrés', 'enregistrée', 'enregistré'], ''),
  [/ {2,}/g, ' '],
];

const MOTS_DE_LIAISON = new Set(['de', 'du', 'des', 'la', 'le', 'les', "d'", "l'", 'et', 'ou', 'en', 'à', 'pour']);
const LONGUEUR_AVANT_COUPE = 24;
const LONGUEUR_MAX = 22;

const majusculeInitiale = (texte: string): string => texte.charAt(0).toUpperCase() + texte.slice(1);

/** A label too long for a box keeps its leading words; a lone short first word never stays alone. */
function motsDuDebut(texte: string): string {
  const pris: string[] = [];
  for (const mot of texte.split(' ').filter((m) => m !== '')) {
    const avecMot = [...pris, mot].join(' ');
    if (avecMot.length > LONGUEUR_MAX && pris.join(' ').length >= 6) break;
    pris.push(mot);
  }
  const dernier = pris[pris.length - 1];
  const finitParLiaison = dernier !== undefined && MOTS_DE_LIAISON.has(dernier.toLowerCase());
  if (pris.length > 1 && finitParLiaison && pris.join(' ').length >= 5) pris.pop();
  return pris.join(' ');
}

/** The short label without the currency suffix: what placeholders and hints speak of. */
function libelleRaccourci(champ: DefinitionChamp): string {
  let texte = champ.libelle.trim();
  for (const [motif, par] of SUBSTITUTIONS) texte = texte.replace(motif, par);
  texte = texte.trim();
  if (texte.length > LONGUEUR_AVANT_COUPE) {
    const coupe = texte.split(/[,;:]/)[0]?.trim() ?? '';
    if (coupe !== '') texte = coupe;
  }
  texte = majusculeInitiale(texte);
  if (texte.length > LONGUEUR_MAX) texte = motsDuDebut(texte);
  return texte;
}

const FRAGMENTS_MONTANT_CALCULE = [
  'montant', 'solde', 'total', 'part_', 'reste', 'arriere', 'avance', 'cout', 'prix',
] as const;
const FRAGMENTS_POURCENTAGE = ['moyenne', 'pct', 'pourcent'] as const;

/** The currency goes on money boxes only; a computed average or rate named "total_..." is no money. */
function porteDevise(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  const cle = champ.cle.toLowerCase();
  return FRAGMENTS_MONTANT_CALCULE.some((f) => cle.includes(f)) && !FRAGMENTS_POURCENTAGE.some((f) => cle.includes(f));
}

export function libelleCourt(champ: DefinitionChamp, devise: string): string {
  const texte = libelleRaccourci(champ);
  return porteDevise(champ) ? `${texte} (${devise})` : texte;
}

/** The label above the box, with the required mark. */
export const libelleAffiche = (champ: DefinitionChamp, devise: string): string =>
  champ.obligatoire ? `${libelleCourt(champ, devise)} *` : libelleCourt(champ, devise);

const FRAGMENTS_TELEPHONE = ['telephone', 'tel', 'whatsapp'] as const;

/** Text fields that ask the phone for its telephone keyboard. */
export function estSaisieTelephone(champ: DefinitionChamp): boolean {
  const cle = champ.cle.toLowerCase();
  return FRAGMENTS_TELEPHONE.some((f) => cle.includes(f));
}

/** Empty for boxes nobody types in (lists and computed values), where a placeholder never shows. */
export function placeholder(champ: DefinitionChamp): string {
  switch (champ.type) {
    case 'date':
      return 'JJ/MM/AAAA';
    case 'montant':
      return 'Ex. 25 000';
    case 'entier':
      return 'Ex. 1';
    case 'select':
    case 'statut':
    case 'calcule':
      return '';
    case 'textarea':
      return 'Précisions ou notes (facultatif)';
    case 'texte':
      return estSaisieTelephone(champ) ? 'Ex. +242 00 000 00 00' : `Saisir ${libelleRaccourci(champ).toLowerCase()}`;
  }
}

/** A parenthesised precision of the label ("(h)") tells more than the generic hint of its type. */
export function indication(champ: DefinitionChamp): string {
  const precision = /\(([^)]*)\)/.exec(champ.libelle)?.[1]?.trim() ?? '';
  const majuscule = precision.toUpperCase();
  if (precision !== '' && majuscule !== 'AUTO' && !DEVISES.some((d) => d === majuscule)) {
    return majusculeInitiale(precision);
  }
  switch (champ.type) {
    case 'montant':
      return 'Chiffres uniquement (espaces auto)';
    case 'calcule':
      return 'Calcul automatique en temps réel';
    case 'select':
    case 'statut':
      return 'Choisir une option';
    case 'textarea':
      return 'Notes facultatives';
    default:
      return `Renseigner : ${libelleRaccourci(champ).toLowerCase()}`;
  }
}

/** The short label drops words; the tooltip gives them back. */
export const infobulle = (champ: DefinitionChamp): string => `${champ.libelle} — ${indication(champ)}`;

/** Rough advance widths of a sans-serif face, enough to tell a label that fits half a phone row. */
function largeurCaractere(c: string): number {
  if ('MW@#%'.includes(c)) return 0.92;
  if (/\p{Lu}/u.test(c)) return 0.68;
  if (c === 'm' || c === 'w') return 0.78;
  if ("il1!.,;:'’‘|()[]{} ".includes(c)) return 0.32;
  if ('frtj-/'.includes(c)) return 0.42;
  return 0.56;
}

export function largeurEstimeeEm(texte: string): number {
  let total = 0;
  for (const c of texte) total += largeurCaractere(c);
  return Math.round(total * 100) / 100;
}

const LARGEUR_DEMI_TELEPHONE_EM = 8.6;
const LONGUEUR_OPTION_DEMI = 20;

/** Whether the box fits half a phone row: its input is short and its label does not wrap. */
export function demiLargeurTelephone(champ: DefinitionChamp, devise: string): boolean {
  const entreeCourte =
    champ.type === 'date' ||
    champ.type === 'montant' ||
    champ.type === 'entier' ||
    champ.type === 'calcule' ||
    champ.type === 'statut' ||
    (champ.type === 'select' && (champ.options ?? []).every((o) => o.length <= LONGUEUR_OPTION_DEMI)) ||
    (champ.type === 'texte' && champ.court === true);
  return entreeCourte && largeurEstimeeEm(libelleAffiche(champ, devise)) <= LARGEUR_DEMI_TELEPHONE_EM;
}
