// Shapes of the module catalogue and of the business records it describes. The rules that
// read these shapes (formulas, automatic values, key figures) are data here, run in regles.ts.

export type TypeChamp = 'texte' | 'textarea' | 'date' | 'select' | 'statut' | 'entier' | 'montant' | 'calcule';

/** Value a new record gets: "<prefixe>-<year>-<n>" or the local date of the day. */
export type RegleAuto = { readonly genre: 'numero'; readonly prefixe: string } | { readonly genre: 'aujourdhui' };

/**
 * Arithmetic over the fields of one record. A tree rather than named functions, so that every
 * formula of the catalogue can be read from the catalogue itself and runs through one interpreter.
 */
export type FormuleCalcul =
  | { readonly op: 'champ'; readonly cle: string }
  | { readonly op: 'produit'; readonly facteurs: readonly FormuleCalcul[] }
  | { readonly op: 'difference'; readonly de: FormuleCalcul; readonly moins: FormuleCalcul }
  | { readonly op: 'auMoinsZero'; readonly de: FormuleCalcul };

export interface DefinitionChamp {
  readonly cle: string;
  readonly libelle: string;
  readonly type: TypeChamp;
  readonly obligatoire?: boolean;
  /** May share a form row with another short field. */
  readonly court?: boolean;
  /** Choices of a `select` or `statut` field, in display order. */
  readonly options?: readonly string[];
  readonly auto?: RegleAuto;
  /** Only on `calcule` fields. */
  readonly calcule?: FormuleCalcul;
}

export type FormuleIndicateur =
  | { readonly genre: 'somme'; readonly champ: string }
  | { readonly genre: 'compteStatut'; readonly statut: string }
  | { readonly genre: 'compte' };

export interface DefinitionIndicateur {
  readonly libelle: string;
  /** The value is shown in the amount format. */
  readonly estMontant: boolean;
  readonly formule: FormuleIndicateur;
}

export interface DefinitionDocument {
  readonly id: string;
  /** Official title of the A4 document. */
  readonly nom: string;
  readonly format: 'A4';
  /** The document carries a signature block. */
  readonly signable: boolean;
}

export type SensTri = 'asc' | 'desc';

/** Business fields of a sample record, as declared; the store adds the envelope and computed values. */
export type ExempleModule = Readonly<Record<string, string | number>>;

export interface DefinitionModule {
  readonly id: string;
  readonly nom: string;
  readonly nomCourt: string;
  /** Name of an SVG under assets/icones/. */
  readonly icone: string;
  /** Table of the local store holding the module's records. */
  readonly table: string;
  /** What one record is, for form and sheet titles. */
  readonly objetCentral: string;
  readonly champs: readonly DefinitionChamp[];
  /** List columns in order; the first is the record's reference. */
  readonly colonnes: readonly string[];
  readonly triDefaut: { readonly colonne: string; readonly sens: SensTri };
  readonly indicateurs: readonly DefinitionIndicateur[];
  readonly documents: readonly DefinitionDocument[];
  readonly exemples: readonly ExempleModule[];
}

/**
 * One business record: field values by `cle`, beside the envelope the store stamps. The envelope
 * is optional because a record being typed in a form, or read from a CSV row, has none yet; an
 * explicit undefined is allowed so that `{ ...record, id: autre.id }` needs no guard.
 */
export interface EnregistrementMetier {
  [cle: string]: unknown;
  id?: string | undefined;
  op_uuid?: string | undefined;
  version_enregistrement?: number | undefined;
  /** ISO 8601 UTC instant with milliseconds. */
  cree_le?: string | undefined;
  modifie_le?: string | undefined;
  est_exemple?: boolean | undefined;
  est_formation?: boolean | undefined;
}
