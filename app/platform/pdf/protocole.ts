// What the page and the PDF generator's worker say to each other, and the font files the generator
// needs (copied into the build under /polices/ from the system's Roboto package).
import type { PagePdf } from './description';

export const FICHIERS_POLICES = {
  normal: 'Roboto-Regular.ttf',
  bold: 'Roboto-Medium.ttf',
  italics: 'Roboto-Italic.ttf',
  bolditalics: 'Roboto-MediumItalic.ttf',
} as const;

export interface MessageGenerateur {
  id: number;
  page: PagePdf;
}

export type ReponseGenerateur =
  | { id: number; progression: number }
  | { id: number; base64: string }
  | { id: number; erreur: string };
