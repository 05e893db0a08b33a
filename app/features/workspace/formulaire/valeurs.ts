// The values a form holds: what a new or edited record starts from, the draft kept while a new
// record is typed, the checks before a save and the record the save hands to the store.
import { dateLocaleJJMMAAAA, recalculerChamps, valeurAuto, valeurNumerique } from '../../../domain/catalogue/regles';
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { verifierDateStricte } from '../../../domain/dates/regles';
import type { CleStockee, MagasinCles } from '../../../platform/magasinCles';
import { messageNegatif, messageObligatoire } from './textes';

export type ValeursFormulaire = Record<string, unknown>;

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || valeur === '';

function valeurParDefaut(champ: DefinitionChamp, maintenant: Date): unknown {
  if (champ.auto) return valeurAuto(champ.auto, maintenant);
  if (champ.type === 'date') return dateLocaleJJMMAAAA(maintenant);
  if (champ.type === 'select' || champ.type === 'statut') return champ.options?.[0] ?? '';
  return '';
}

/**
 * A draft brings back what was typed before the form was left; only the fields it leaves empty
 * get their defaults, so an abandoned record number is kept rather than drawn again.
 */
export function valeursNouvelles(
  module: DefinitionModule,
  brouillon: Readonly<Record<string, unknown>> | null,
  maintenant: Date,
): ValeursFormulaire {
  const valeurs: ValeursFormulaire = {};
  for (const champ of module.champs) {
    const saisi = brouillon?.[champ.cle];
    valeurs[champ.cle] = estVide(saisi) ? valeurParDefaut(champ, maintenant) : saisi;
  }
  return recalculerChamps(module, valeurs);
}

/**
 * Only the catalogue fields and the id: the envelope stays with the stored record, so the save
 * gets a fresh `op_uuid` and the store stamps the rest.
 */
export function valeursEdition(module: DefinitionModule, record: Readonly<EnregistrementMetier>): ValeursFormulaire {
  const valeurs: ValeursFormulaire = {};
  for (const champ of module.champs) {
    const valeur = record[champ.cle];
    valeurs[champ.cle] = valeur === undefined || valeur === null ? '' : valeur;
  }
  if (record.id !== undefined) valeurs['id'] = record.id;
  return valeurs;
}

/** One change typed into the form; computed fields follow at once. */
export function appliquerSaisie(
  module: DefinitionModule,
  valeurs: Readonly<ValeursFormulaire>,
  cle: string,
  valeur: unknown,
): ValeursFormulaire {
  return recalculerChamps(module, { ...valeurs, [cle]: valeur });
}

/** The version a save is compared against; a record from before versions counts as the first. */
export function versionDeBase(record: Readonly<EnregistrementMetier>): number {
  const version = record.version_enregistrement;
  return typeof version === 'number' && Number.isFinite(version) ? version : 1;
}

/** Training drafts live apart, so practising never overwrites a real record being typed. */
export const cleBrouillon = (moduleId: string, formation: boolean): CleStockee =>
  `talvik-draft-${moduleId}-${formation ? 'form' : 'op'}`;

/** A draft that cannot be read is as good as none: the form opens with its defaults. */
export function lireBrouillon(prefs: MagasinCles, cle: CleStockee): Record<string, unknown> | null {
  try {
    const texte = prefs.lire(cle);
    if (texte === null) return null;
    const lu: unknown = JSON.parse(texte);
    return typeof lu === 'object' && lu !== null && !Array.isArray(lu) ? (lu as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

// The draft is a comfort: losing one must never interrupt typing, so failures are dropped.
export function ecrireBrouillon(prefs: MagasinCles, cle: CleStockee, valeurs: Readonly<ValeursFormulaire>): void {
  try {
    prefs.ecrire(cle, JSON.stringify(valeurs));
  } catch {
    // ignored on purpose, see above
  }
}

export function effacerBrouillon(prefs: MagasinCles, cle: CleStockee): void {
  try {
    prefs.supprimer(cle);
  } catch {
    // ignored on purpose, see ecrireBrouillon
  }
}

function sansValeur(valeur: unknown): boolean {
  if (valeur === undefined || valeur === null) return true;
  return typeof valeur === 'string' && valeur.trim() === '';
}

/**
 * One message per faulty field, the messages naming the full label: the short label above the box
 * may have lost the very word the user needs. Computed fields are checked as they would be saved.
 */
export function validerFormulaire(module: DefinitionModule, valeurs: Readonly<ValeursFormulaire>): Record<string, string> {
  const complet = recalculerChamps(module, valeurs);
  const erreurs: Record<string, string> = {};
  for (const champ of module.champs) {
    const valeur = complet[champ.cle];
    if (sansValeur(valeur)) {
      if (champ.obligatoire) erreurs[champ.cle] = messageObligatoire(champ.libelle);
      continue;
    }
    if (champ.type === 'date') {
      const verification = verifierDateStricte(String(valeur));
      if (!verification.valide) erreurs[champ.cle] = verification.erreur;
    } else if ((champ.type === 'entier' || champ.type === 'montant') && valeurNumerique(valeur) < 0) {
      erreurs[champ.cle] = messageNegatif(champ.libelle);
    }
  }
  return erreurs;
}

/**
 * The record a save hands over: catalogue fields with their computed values, never a sample any
 * more (editing a sample makes it the garage's own), and the id only when it replaces a record.
 */
export function enregistrementDepuisFormulaire(
  module: DefinitionModule,
  valeurs: Readonly<ValeursFormulaire>,
  idEdite: string | null,
): EnregistrementMetier {
  const complet = recalculerChamps(module, valeurs);
  const enregistrement: EnregistrementMetier = idEdite === null ? {} : { id: idEdite };
  for (const champ of module.champs) enregistrement[champ.cle] = complet[champ.cle] ?? '';
  enregistrement.est_exemple = false;
  return enregistrement;
}
