// The PDF page of a document description: stripe, identity block, double rule, title in capitals,
// one table (header repeated, rows never split), the signature block kept whole, and the footer of
// every page. Pure: the generator does the line and page breaking.
import { NOM_APPLICATION } from '../../domain/identite';
import { margePdf, type AlignementH, type CelluleResolue, type Densite } from '../../domain/documents/miseEnPage';
import { profilOrientation, type Orientation } from '../../domain/documents/orientation';
import type { NoeudPdf, PagePdf } from '../../platform/pdf/description';
import { enCapitales, motOrientation, type DescriptionDocument } from './description';

export const COULEURS_PDF = {
  bleu: '#1D3F91',
  or: '#E8A808',
  texte: '#111318',
  mentions: '#334155',
  faitA: '#475569',
  pied: '#5A6070',
  bordTableau: '#64748B',
  ligneTableau: '#94A3B8',
  ligneAlternee: '#F8FAFC',
  totaux: '#E4E7EC',
  blanc: '#FFFFFF',
} as const;

const C = COULEURS_PDF;

/** The font size of every table cell, from the number of columns and the orientation. */
export function taillePoliceTableau(orientation: Orientation, colonnes: number): number {
  const n = Math.max(1, colonnes);
  if (orientation === 'landscape') return n >= 8 ? 8 : 8.5;
  return n >= 6 ? 8.2 : 9;
}

/** Cell margins [left, top, right, bottom] from a cell's vertical alignment and its spacing grade. */
export function margesCellule(cellule: Pick<CelluleResolue, 'v' | 'pad'> | undefined): [number, number, number, number] | undefined {
  if (!cellule) return undefined;
  const s = cellule.pad === 'confort' ? 4 : cellule.pad === 'compact' ? 1.5 : 2.5;
  if (cellule.v === 'top') return [0, 0, 0, 2 * s];
  if (cellule.v === 'bottom') return [0, 2 * s, 0, 0];
  if (cellule.pad === 'confort') return [0, s, 0, s];
  return undefined;
}

/** Left/right and top/bottom padding of the whole table. */
export function paddingTableau(densite: Densite, orientation: Orientation): { horizontal: number; vertical: number } {
  const { horizontal, vertical } = margePdf(densite);
  return { horizontal: orientation === 'landscape' ? horizontal : Math.max(3.5, horizontal - 0.5), vertical };
}

const avecMarges = (cellule: { [cle: string]: unknown }, marges: [number, number, number, number] | undefined) =>
  marges ? { ...cellule, margin: marges } : cellule;

function blocIdentite(d: DescriptionDocument): NoeudPdf {
  const s = d.structure;
  const gauche = [s.nomOrganisme, ...s.niveaux].filter((l) => l.trim() !== '').join('\n');
  const droite = [
    ...s.mentionsDroite.split('\n'),
    ...(d.reference ? [`Réf. : ${d.reference}`] : []),
    `Date : ${d.dateDocument}`,
  ]
    .filter((l) => l.trim() !== '')
    .join('\n');
  const logo =
    s.afficherLogo && s.logoDataUrl ? { image: s.logoDataUrl, fit: [96, 54], alignment: 'center' } : { text: '' };
  return {
    columns: [
      { width: '*', text: gauche, alignment: 'left', fontSize: 9.5, bold: true, color: C.bleu },
      { width: 108, stack: [logo], alignment: 'center' },
      { width: '*', text: droite, alignment: 'right', fontSize: 8.5, color: C.mentions },
    ],
    columnGap: 10,
    margin: [0, 0, 0, 10],
  };
}

function tableau(d: DescriptionDocument, orientation: Orientation): NoeudPdf {
  const n = Math.max(1, d.entetes.length);
  const f = taillePoliceTableau(orientation, n);
  const largeurs = d.largeursColonnes?.length === n ? d.largeursColonnes : Array.from({ length: n }, () => '*');
  const alignementColonne = (i: number): AlignementH => d.alignements?.[i] ?? 'left';
  const entete = d.entetes.map((texte, i) => {
    const disposition = d.alignementsEntetes?.[i];
    return avecMarges(
      { text: texte, bold: true, fontSize: f, color: C.blanc, fillColor: C.bleu, alignment: disposition?.h ?? alignementColonne(i) },
      margesCellule(disposition),
    );
  });
  const corps = d.lignes.map((ligne, r) =>
    ligne.map((texte, i) => {
      const disposition = d.alignementsCellules?.[r]?.[i];
      const cellule: { [cle: string]: unknown } = { text: texte, fontSize: f, alignment: disposition?.h ?? alignementColonne(i) };
      if (r % 2 === 1) cellule.fillColor = C.ligneAlternee;
      return avecMarges(cellule, margesCellule(disposition));
    }),
  );
  const totaux =
    d.ligneTotaux && d.ligneTotaux.length > 0
      ? [d.ligneTotaux.map((texte, i) => ({ text: texte, bold: true, fontSize: f, fillColor: C.totaux, alignment: alignementColonne(i) }))]
      : [];
  const { horizontal, vertical } = paddingTableau(d.densiteTableau ?? 'normal', orientation);
  return {
    table: { headerRows: 1, dontBreakRows: true, widths: largeurs, body: [entete, ...corps, ...totaux] },
    lignes: {
      epaisseurBord: 0.9,
      epaisseurInterieure: 0.65,
      epaisseurSousEntete: 0.9,
      couleurBord: C.bordTableau,
      couleurInterieure: C.ligneTableau,
      marges: { gauche: horizontal, droite: horizontal, haut: vertical, bas: vertical },
    },
  };
}

function blocSignature(d: DescriptionDocument): NoeudPdf {
  const s = d.structure;
  const ville = s.villeSignature.trim() === '' ? '________' : s.villeSignature;
  const pile: NoeudPdf[] = [
    { text: `Fait à ${ville}, le ${d.dateDocument}`, fontSize: 8.5, color: C.faitA, margin: [0, 0, 0, 5] },
    { text: s.signataireFonction.trim() === '' ? 'Le Responsable' : s.signataireFonction, fontSize: 10, bold: true, margin: [0, 0, 0, 8] },
  ];
  const signature = s.apposerSignature && s.signatureDataUrl ? s.signatureDataUrl : undefined;
  const cachet = s.apposerCachet && s.cachetDataUrl ? s.cachetDataUrl : undefined;
  if (signature || cachet) {
    const images: NoeudPdf[] = [];
    if (signature) images.push({ width: 'auto', image: signature, fit: [105, 64], alignment: 'center' });
    if (cachet) images.push({ width: 'auto', image: cachet, fit: [72, 72], alignment: 'center' });
    pile.push({ columns: [{ width: '*', text: '' }, ...images, { width: '*', text: '' }], columnGap: 8, margin: [0, 2, 0, 6] });
    pile.push({ text: 'Signature importée', fontSize: 7, italics: true, color: C.bordTableau, margin: [0, 0, 0, 4] });
  } else {
    pile.push({ text: 'Signature et cachet', fontSize: 8, color: C.pied, margin: [0, 18, 0, 32] });
  }
  const nom = [s.signataireTitre, s.signataireNom].filter((p) => p.trim() !== '').join(' ');
  if (nom !== '') pile.push({ text: nom, fontSize: 10, bold: true, color: C.bleu });
  return {
    columns: [{ width: '*', text: '' }, { width: 240, stack: pile, alignment: 'center' }],
    margin: [0, 22, 0, 0],
    unbreakable: true,
  };
}

export function composerPage(d: DescriptionDocument): PagePdf {
  const orientation: Orientation = d.orientation ?? 'portrait';
  const profil = profilOrientation(orientation);
  const utile = profil.largeurUtilePt;
  const bleu = Math.round(utile * 0.74);
  const contenu: NoeudPdf[] = [
    {
      canvas: [
        { type: 'rect', x: 0, y: 0, w: bleu, h: 5, color: C.bleu },
        { type: 'rect', x: bleu, y: 0, w: utile - bleu, h: 5, color: C.or },
      ],
      margin: [0, 0, 0, 10],
    },
    blocIdentite(d),
    {
      canvas: [
        { type: 'line', x1: 0, y1: 0, x2: utile, y2: 0, lineWidth: 1.5, lineColor: C.bleu },
        { type: 'line', x1: 0, y1: 3, x2: utile, y2: 3, lineWidth: 0.8, lineColor: C.or },
      ],
      margin: [0, 0, 0, 14],
    },
    { text: enCapitales(d.titre), style: 'titre', alignment: 'center', margin: [0, 0, 0, 12] },
    tableau(d, orientation),
  ];
  if (d.signable) contenu.push(blocSignature(d));
  return {
    pageSize: 'A4',
    pageOrientation: orientation,
    pageMargins: [28, 28, 28, 42],
    defaultStyle: { font: 'Roboto', fontSize: profil.taillePolicePt, color: C.texte },
    styles: { titre: { fontSize: 13.5, bold: true, color: C.texte } },
    info: { title: d.titre, creator: NOM_APPLICATION },
    piedDePage: {
      droite: `A4 ${motOrientation(orientation)} · Page {page} sur {pages}`,
      marges: [28, 8, 28, 16],
      taille: 7.5,
      couleur: C.pied,
    },
    content: contenu,
  };
}
