// How the A4 viewer cuts a document into pages: a fixed number of table rows per page (16 in
// portrait, 10 in landscape); every page repeats the heading and the table header, and only the last
// one carries the totals row and the signature block.
import type { Orientation } from '../../../domain/documents/orientation';

export const LIGNES_PAR_PAGE: Readonly<Record<Orientation, number>> = { portrait: 16, landscape: 10 };

export interface PageVisionneuse {
  /** Rows [debut, fin) of the document's body. */
  debut: number;
  fin: number;
  numero: number;
  derniere: boolean;
}

export function pagesVisionneuse(nombreLignes: number, orientation: Orientation): PageVisionneuse[] {
  const r = LIGNES_PAR_PAGE[orientation];
  const total = Math.max(1, Math.ceil(nombreLignes / r));
  return Array.from({ length: total }, (_, i) => ({
    debut: i * r,
    fin: Math.min(nombreLignes, (i + 1) * r),
    numero: i + 1,
    derniere: i === total - 1,
  }));
}

/** Sheet size in pixels at 96 dpi; the height grows with a page taller than A4. */
export function tailleFeuille(orientation: Orientation, hauteurContenu = 0): { largeur: number; hauteur: number } {
  return orientation === 'landscape'
    ? { largeur: 1123, hauteur: Math.max(794, hauteurContenu) }
    : { largeur: 794, hauteur: Math.max(1123, hauteurContenu) };
}
