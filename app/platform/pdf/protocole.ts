// What the page and the PDF generator's worker say to each other, and the font files the generator
// needs (copied into the build under /polices/ from the system's Roboto package).
import type { PagePdf } from './description';

export const FICHIERS_POLICES = {
  normal: 'Roboto-Regular.ttf',
  bold: 'Roboto-Medium.ttf',
  italics: 'Roboto-Italic.ttf',
  bolditalics: 'Roboto-MediumItalic.ttf',
} as const;

/**
 * A document, then the rows of its long tables in slices: a 5,000-row table copied to the worker in
 * one message would hold the page's thread for tens of milliseconds. `tranches` says how many slices
 * follow; the worker lays the document out once the last one is in.
 */
export type MessageGenerateur =
  | { id: number; page: PagePdf; tranches: number }
  | { id: number; tranche: TrancheTableau };

/** Rows to append to the body of the table at `tableau` in the page's content. */
export interface TrancheTableau {
  tableau: number;
  lignes: unknown[];
}

export type ReponseGenerateur =
  | { id: number; progression: number }
  | { id: number; base64: string }
  | { id: number; erreur: string };
