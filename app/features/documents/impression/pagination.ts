// How the print copy is cut into A4 pages from the measured heights of its parts: the heading on the
// first page only, the table header on every page, rows never split, and the end of the document
// (totals row and signature block, never split) after the last row, on a page of its own when it
// does not fit under it.

export interface MesuresImpression {
  /** Band, identity header and title. */
  tete: number;
  /** The table's header row. */
  entete: number;
  lignes: readonly number[];
  /** Totals row and signature block, with the gap above them. */
  fin: number;
  /** Footer and the space kept above it. */
  pied: number;
  /** Height of a page's content box. */
  page: number;
}

export interface PageImpression {
  debut: number;
  fin: number;
  tete: boolean;
  /** The totals row and the signature block close this page. */
  cloture: boolean;
}

export function paginerImpression(m: MesuresImpression): PageImpression[] {
  const pages: PageImpression[] = [];
  let debut = 0;
  let disponible = m.page - m.pied - m.tete - m.entete;
  let utilise = 0;
  for (let i = 0; i < m.lignes.length; i++) {
    const h = m.lignes[i] ?? 0;
    // A row taller than a whole page still goes alone on its page rather than loop.
    if (utilise + h > disponible && i > debut) {
      pages.push({ debut, fin: i, tete: pages.length === 0, cloture: false });
      debut = i;
      utilise = 0;
      disponible = m.page - m.pied - m.entete;
    }
    utilise += h;
  }
  const finTient = utilise + m.fin <= disponible;
  if (finTient || m.lignes.length === 0) {
    pages.push({ debut, fin: m.lignes.length, tete: pages.length === 0, cloture: true });
  } else {
    pages.push({ debut, fin: m.lignes.length, tete: pages.length === 0, cloture: false });
    pages.push({ debut: m.lignes.length, fin: m.lignes.length, tete: false, cloture: true });
  }
  return pages;
}
