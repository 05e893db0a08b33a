// The rules the catalogue declares as data, run in one place: numeric reading of field values,
// computed fields, automatic values of a new record, status badge colours and key figures.
import type {
  DefinitionIndicateur,
  DefinitionModule,
  EnregistrementMetier,
  FormuleCalcul,
  RegleAuto,
} from './types';

/**
 * Reads a stored or typed value as a number; anything unreadable counts as 0, so one odd cell
 * never blanks a total. Numbers pass unless NaN or infinite. Text may carry spaces of any kind
 * ("12 000", the amount format's no-break spaces), a sign, and a French decimal comma ("12,5");
 * "", "abc", "12 000 FCFA", "1e3" and "0x10" read as 0 — the last two because Number() would
 * quietly accept them.
 */
export function valeurNumerique(valeur: unknown): number {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur !== 'string') return 0;
  const texte = valeur.replace(/\s/g, '').replace(',', '.');
  return /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/.test(texte) ? Number(texte) : 0;
}

function evaluer(formule: FormuleCalcul, record: Readonly<EnregistrementMetier>): number {
  switch (formule.op) {
    case 'champ':
      return valeurNumerique(record[formule.cle]);
    case 'produit':
      return formule.facteurs.reduce((acc, f) => acc * evaluer(f, record), 1);
    case 'difference':
      return evaluer(formule.de, record) - evaluer(formule.moins, record);
    case 'auMoinsZero':
      return Math.max(0, evaluer(formule.de, record));
  }
}

/** The value a computed field takes on this record as it stands. */
export function evaluerFormule(formule: FormuleCalcul, record: Readonly<EnregistrementMetier>): number {
  const resultat = evaluer(formule, record);
  // -0 (0 × a negative price) would show as "-0" in some formatters; an overflow is no amount.
  return Number.isFinite(resultat) && resultat !== 0 ? resultat : 0;
}

/**
 * A copy of the record with every computed field stored, in field order, each formula seeing the
 * values computed before it. The given record is left alone: it may be a catalogue sample.
 */
export function recalculerChamps(
  module: DefinitionModule,
  record: Readonly<EnregistrementMetier>,
): EnregistrementMetier {
  const resultat: EnregistrementMetier = { ...record };
  for (const champ of module.champs) {
    if (champ.calcule) resultat[champ.cle] = evaluerFormule(champ.calcule, resultat);
  }
  return resultat;
}

const deuxChiffres = (n: number): string => String(n).padStart(2, '0');

/** Local calendar date as JJ/MM/AAAA: the garage's day, not UTC's. */
export function dateLocaleJJMMAAAA(instant: Date): string {
  const annee = String(instant.getFullYear()).padStart(4, '0');
  return `${deuxChiffres(instant.getDate())}/${deuxChiffres(instant.getMonth() + 1)}/${annee}`;
}

/**
 * "<P>-<year>-<n>" keeps four digits of the millisecond clock, leading zeros included, so every
 * number has the same width. Numbers repeat every 10 000 ms within a year; nothing checks them.
 */
export function valeurAuto(regle: RegleAuto, maintenant: Date): string {
  switch (regle.genre) {
    case 'numero': {
      const quatreChiffres = String(Math.abs(Math.trunc(maintenant.getTime())) % 10_000).padStart(4, '0');
      return `${regle.prefixe}-${maintenant.getFullYear()}-${quatreChiffres}`;
    }
    case 'aujourdhui':
      return dateLocaleJJMMAAAA(maintenant);
  }
}

/**
 * Field values of a new record: automatic values, the first option of each choice field, and the
 * computed fields over those (0 until figures are typed). Other fields are left absent.
 */
export function valeursInitiales(module: DefinitionModule, maintenant: Date): EnregistrementMetier {
  const valeurs: EnregistrementMetier = {};
  for (const champ of module.champs) {
    const premiereOption = champ.options?.[0];
    if (champ.auto) valeurs[champ.cle] = valeurAuto(champ.auto, maintenant);
    else if ((champ.type === 'select' || champ.type === 'statut') && premiereOption !== undefined) {
      valeurs[champ.cle] = premiereOption;
    }
  }
  return recalculerChamps(module, valeurs);
}

export type CouleurStatut = 'vert' | 'orange' | 'rouge' | 'gris' | 'bleu';

// Order matters: the first rule with a matching fragment wins ("Impayé" is green through "pay").
const REGLES_COULEUR: readonly (readonly [CouleurStatut, readonly string[]])[] = [
  ['vert', ['pay', 'valid', 'term', 'actif', 'service', 'confirm']],
  ['orange', ['attent', 'cours', 'bas', 'planif', 'garage', 'suivi']],
  ['rouge', ['annul', 'rejet', 'retard', 'suspend']],
  ['gris', ['archiv']],
];

/** Badge colour from the status text alone, so a status arriving from outside the options still gets one. */
export function couleurStatut(texte: string): CouleurStatut {
  const minuscule = texte.toLowerCase();
  const regle = REGLES_COULEUR.find(([, fragments]) => fragments.some((f) => minuscule.includes(f)));
  return regle ? regle[0] : 'bleu';
}

/** Not one of the catalogue's options: it arrives by import or synchronisation. */
export const STATUT_ANNULEE = 'Annulée';

/** Cancelled records still count as records, but their amounts are not money the garage has. */
export function calculerIndicateur(
  indicateur: DefinitionIndicateur,
  records: readonly Readonly<EnregistrementMetier>[],
): number {
  const formule = indicateur.formule;
  switch (formule.genre) {
    case 'somme':
      return records
        .filter((r) => r['statut'] !== STATUT_ANNULEE)
        .reduce((total, r) => total + valeurNumerique(r[formule.champ]), 0);
    case 'compteStatut':
      return records.filter((r) => r['statut'] === formule.statut).length;
    case 'compte':
      return records.length;
  }
}
