// The page description handed to the PDF generator, in a form that crosses to a worker: plain data
// shaped like the generator's own document definition, except that the per-page footer and the
// table line rules, which the generator wants as functions, are given as data and turned into
// functions by `materialiser` on the generator's side.

/** A block of the page: text runs, columns, stacks, images, drawings, tables. */
export type NoeudPdf = string | NoeudPdf[] | { [cle: string]: unknown };

/** Line widths, colours and cell padding of a table, by line index (0 = outer border). */
export interface LignesTableau {
  epaisseurBord: number;
  epaisseurInterieure: number;
  couleurBord: string;
  couleurInterieure: string;
  /** The line under the header rows is drawn as thick as the border (in the inner colour). */
  epaisseurSousEntete?: number;
  marges: { gauche: number; droite: number; haut: number; bas: number };
}

/** The footer of every page; `{page}` and `{pages}` in `droite` are replaced per page. */
export interface PiedDePage {
  /** Left-hand text, when the footer has one. */
  gauche?: string;
  droite: string;
  marges: [number, number, number, number];
  taille: number;
  couleur: string;
}

export interface PagePdf {
  pageSize: 'A4';
  pageOrientation: 'portrait' | 'landscape';
  pageMargins: [number, number, number, number];
  defaultStyle: { [cle: string]: unknown };
  styles?: { [nom: string]: { [cle: string]: unknown } };
  info?: { title?: string; creator?: string };
  piedDePage?: PiedDePage;
  content: NoeudPdf[];
}

/** What the generator's tables take as their layout. */
interface LayoutTableau {
  hLineWidth(i: number, noeud: { table: { body: unknown[]; headerRows?: number } }): number;
  vLineWidth(i: number, noeud: { table: { widths?: unknown[]; body: unknown[][] } }): number;
  hLineColor(i: number, noeud: { table: { body: unknown[] } }): string;
  vLineColor(i: number, noeud: { table: { widths?: unknown[]; body: unknown[][] } }): string;
  paddingLeft(): number;
  paddingRight(): number;
  paddingTop(): number;
  paddingBottom(): number;
}

function layoutTableau(l: LignesTableau): LayoutTableau {
  const colonnes = (noeud: { table: { widths?: unknown[]; body: unknown[][] } }) =>
    noeud.table.widths?.length ?? noeud.table.body[0]?.length ?? 0;
  return {
    hLineWidth: (i, noeud) => {
      const bas = noeud.table.body.length;
      if (i === 0 || i === bas) return l.epaisseurBord;
      if (l.epaisseurSousEntete !== undefined && i === (noeud.table.headerRows ?? 0)) return l.epaisseurSousEntete;
      return l.epaisseurInterieure;
    },
    vLineWidth: (i, noeud) => (i === 0 || i === colonnes(noeud) ? l.epaisseurBord : l.epaisseurInterieure),
    hLineColor: (i, noeud) => (i === 0 || i === noeud.table.body.length ? l.couleurBord : l.couleurInterieure),
    vLineColor: (i, noeud) => (i === 0 || i === colonnes(noeud) ? l.couleurBord : l.couleurInterieure),
    paddingLeft: () => l.marges.gauche,
    paddingRight: () => l.marges.droite,
    paddingTop: () => l.marges.haut,
    paddingBottom: () => l.marges.bas,
  };
}

/** A deep copy in which every table's `lignes` becomes the layout object with its functions. */
function materialiserNoeud(valeur: unknown): unknown {
  if (Array.isArray(valeur)) return valeur.map(materialiserNoeud);
  if (typeof valeur !== 'object' || valeur === null) return valeur;
  const sortie: { [cle: string]: unknown } = {};
  for (const [cle, v] of Object.entries(valeur)) {
    if (cle === 'lignes') sortie.layout = layoutTableau(v as LignesTableau);
    else sortie[cle] = materialiserNoeud(v);
  }
  return sortie;
}

/** The generator's document definition: footer and table layouts as the functions it expects. */
export function materialiser(page: PagePdf): { [cle: string]: unknown } {
  const { piedDePage, content, ...reste } = page;
  const definition: { [cle: string]: unknown } = { ...reste, content: content.map(materialiserNoeud) };
  if (piedDePage) {
    definition.footer = (numero: number, total: number) => ({
      columns: [
        { text: piedDePage.gauche ?? '', width: '*' },
        {
          text: piedDePage.droite.replace('{page}', String(numero)).replace('{pages}', String(total)),
          alignment: 'right',
          width: 'auto',
        },
      ],
      margin: piedDePage.marges,
      fontSize: piedDePage.taille,
      color: piedDePage.couleur,
    });
  }
  return definition;
}
