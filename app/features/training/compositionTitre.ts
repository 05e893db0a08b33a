// The certificate and the diploma as A4 page descriptions for the PDF generator: stripe, issuer
// header with logo and references, double rule, title, learner, attestation, the summary table,
// the signature block with the issuer's signature and stamp, and the one-line footer.
import { NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/identite';
import type { NoeudPdf, PagePdf } from '../../platform/pdf/description';
import { EMETTEUR } from './emetteur';

export type TypeTitre = 'certificat' | 'diplome';

/** What the title dialog and the PDF take. */
export interface DemandeTitre {
  typeTitre: TypeTitre;
  apprenant: string;
  /** Certificate only. */
  moduleNom?: string;
  note?: number;
  dateReussite: string;
  dateDelivrance: string;
  reference: string;
}

/** The issuer's pictures as data addresses (PNG). */
export interface ImagesEmetteur {
  logo: string;
  signature: string;
  cachet: string;
}

const BLEU = '#1D3F91';
const OR = '#E8A808';
const LARGEUR = 523;

export const APPLICATION_VERSIONNEE = `${NOM_APPLICATION} (v${VERSION_APPLICATION})`;

export const titreDocument = (t: TypeTitre) =>
  t === 'certificat' ? 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE' : 'DIPLÔME OFFICIEL TALVIK DE FIN DE FORMATION';

export const nomFichierTitre = (d: Pick<DemandeTitre, 'typeTitre' | 'reference'>) =>
  `${d.typeTitre === 'certificat' ? 'Certificat' : 'Diplome'}-TALVIK-${d.reference}.pdf`;

export function attestationPdf(d: DemandeTitre): string {
  return d.typeTitre === 'certificat'
    ? `TALVIK certifie que ${d.apprenant} a réussi avec succès le module « ${d.moduleNom ?? ''} » de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de ${d.note ?? 0}/20 (seuil requis : 14/20).`
    : `TALVIK certifie que ${d.apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${APPLICATION_VERSIONNEE}.`;
}

export function lignesTableauTitre(d: DemandeTitre): [string, string][] {
  return [
    ['Application métier', APPLICATION_VERSIONNEE],
    d.typeTitre === 'certificat'
      ? ['Module validé', `${d.moduleNom ?? ''} — Note ${d.note ?? 0}/20`]
      : ['Parcours validé', 'Intégralité des 5 modules métier'],
    ['Date de réussite / Date de délivrance', `${d.dateReussite} / ${d.dateDelivrance}`],
  ];
}

function entete(d: DemandeTitre, images: ImagesEmetteur): NoeudPdf {
  const gris = { fontSize: 8.5, color: '#334155' };
  return {
    columns: [
      {
        width: '*',
        stack: [
          { text: EMETTEUR.marque, bold: true, fontSize: 16, color: BLEU },
          { text: EMETTEUR.slogan, italics: true, fontSize: 8.5, color: '#475569' },
          { text: `WhatsApp officiel : ${EMETTEUR.telephone}`, ...gris, margin: [0, 3, 0, 0] },
        ],
      },
      { width: 130, image: images.logo, fit: [120, 60], alignment: 'center' },
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${d.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${d.dateReussite}`, ...gris },
          { text: `Délivré le : ${d.dateDelivrance}`, ...gris },
        ],
      },
    ],
    margin: [0, 0, 0, 14],
  };
}

function blocSignature(d: DemandeTitre, images: ImagesEmetteur): NoeudPdf {
  return {
    unbreakable: true,
    columns: [
      { width: '*', text: '' },
      {
        width: 270,
        alignment: 'center',
        stack: [
          { text: `Fait à ${EMETTEUR.ville}, le ${d.dateDelivrance}`, fontSize: 9, color: '#475569', margin: [0, 0, 0, 4] },
          { text: `POUR ${EMETTEUR.marque}`, bold: true, fontSize: 8.5, color: BLEU },
          { text: EMETTEUR.titreSignataire, bold: true, fontSize: 12, color: '#111318', margin: [0, 2, 0, 8] },
          {
            columns: [
              { width: '*', text: '' },
              { width: 'auto', image: images.signature, fit: [118, 76], alignment: 'center' },
              { width: 'auto', image: images.cachet, fit: [94, 94], alignment: 'center' },
              { width: '*', text: '' },
            ],
            columnGap: 10,
            margin: [0, 0, 0, 8],
          },
          { canvas: [{ type: 'line', x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: OR }], margin: [0, 0, 0, 6] },
          { text: EMETTEUR.nomSignataire, bold: true, fontSize: 11.5, color: BLEU },
        ],
      },
    ],
  };
}

export function composerTitre(d: DemandeTitre, images: ImagesEmetteur): PagePdf {
  return {
    pageSize: 'A4',
    pageOrientation: 'portrait',
    pageMargins: [36, 32, 36, 40],
    defaultStyle: { font: 'Roboto', fontSize: 10, color: '#111318' },
    info: { title: titreDocument(d.typeTitre), creator: NOM_APPLICATION },
    piedDePage: {
      gauche: `${EMETTEUR.marque} — ${EMETTEUR.slogan} · ${EMETTEUR.telephone}`,
      droite: `Réf. ${d.reference} · Page {page} / {pages}`,
      marges: [36, 8, 36, 14],
      taille: 7.5,
      couleur: '#5A6070',
    },
    content: [
      {
        canvas: [
          { type: 'rect', x: 0, y: 0, w: 390, h: 8, color: BLEU },
          { type: 'rect', x: 390, y: 0, w: LARGEUR - 390, h: 8, color: OR },
        ],
        margin: [0, 0, 0, 16],
      },
      entete(d, images),
      {
        canvas: [
          { type: 'line', x1: 0, y1: 0, x2: LARGEUR, y2: 0, lineWidth: 1.8, lineColor: BLEU },
          { type: 'line', x1: 0, y1: 3, x2: LARGEUR, y2: 3, lineWidth: 0.9, lineColor: OR },
        ],
        margin: [0, 0, 0, 26],
      },
      { text: titreDocument(d.typeTitre), alignment: 'center', bold: true, fontSize: 17, color: BLEU, margin: [0, 0, 0, 14] },
      { text: 'Décerné à', alignment: 'center', fontSize: 11, color: '#5A6070', margin: [0, 0, 0, 6] },
      { text: d.apprenant, alignment: 'center', bold: true, fontSize: 20, color: '#111318', margin: [0, 0, 0, 18] },
      { text: attestationPdf(d), alignment: 'center', fontSize: 11.5, lineHeight: 1.5, margin: [24, 0, 24, 24] },
      {
        table: {
          widths: ['*', '*'],
          body: lignesTableauTitre(d).map(([libelle, valeur]) => [{ text: libelle, bold: true, fillColor: '#F8FAFC' }, valeur]),
        },
        lignes: {
          epaisseurBord: 0.75,
          epaisseurInterieure: 0.75,
          couleurBord: '#94A3B8',
          couleurInterieure: '#94A3B8',
          marges: { gauche: 8, droite: 8, haut: 6, bas: 6 },
        },
        margin: [24, 0, 24, 28],
      },
      blocSignature(d, images),
    ],
  };
}
