// The document description every composer takes (PDF, A4 viewer, print copy), and the texts shared by
// the three kinds of document: record sheet, list statement, blank form.
import type { AlignementH, CelluleResolue, Densite } from '../../domain/documents/miseEnPage';
import type { Orientation } from '../../domain/documents/orientation';
import type { Structure } from '../../domain/structure/structure';

export type TypeDocument = 'fiche' | 'liste' | 'vierge';

export interface DescriptionDocument {
  titre: string;
  /** Printed as "Réf. : <reference>" when present and not empty. */
  reference?: string;
  /** JJ/MM/AAAA. */
  dateDocument: string;
  structure: Structure;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  alignements?: AlignementH[];
  alignementsEntetes?: CelluleResolue[];
  alignementsCellules?: CelluleResolue[][];
  densiteTableau?: Densite;
  /** Used only with exactly one entry per column. */
  largeursColonnes?: string[];
  signable: boolean;
  orientation?: Orientation;
}

/** "Portrait (A4 vertical)" / "Paysage (A4 horizontal)": said after every document message. */
export function libelleOrientationDocument(orientation: Orientation): string {
  return orientation === 'landscape' ? 'Paysage (A4 horizontal)' : 'Portrait (A4 vertical)';
}

/** "Portrait" / "Paysage": the footers and the viewer's texts. */
export const motOrientation = (orientation: Orientation): string => (orientation === 'landscape' ? 'Paysage' : 'Portrait');

/** Today's local date as the documents print it. */
export function dateDuJour(maintenant: Date): string {
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(maintenant.getDate())}/${deux(maintenant.getMonth() + 1)}/${maintenant.getFullYear()}`;
}

/** Capitals, accented ones included ("é" becomes "É"). */
export const enCapitales = (texte: string): string => texte.toLocaleUpperCase('fr-FR');
