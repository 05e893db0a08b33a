// Printing a document: the print copy is measured at the paper's width, cut into pages, placed in the
// page's print-only container, and the system print dialog is opened for it 180 ms later. In the
// desktop window the host prints it (WebKit's print operation, A4 in the copy's orientation) and
// answers once the job is done or cancelled: the copy is removed then, never while the dialog is
// still open. In a browser, whose print() returns once its dialog is closed, it is removed 3
// seconds after. When the copy cannot be placed, the window itself is printed (without its bars and
// tools). Printing never reports a failure.
import { h, render } from 'preact';
import type { Orientation } from '../../../domain/documents/orientation';
import type { DescriptionDocument } from '../description';
import { FeuilleA4 } from '../feuille/FeuilleA4';
import { ImpressionA4 } from './ImpressionA4';
import { paginerImpression, type MesuresImpression } from './pagination';

export const MESSAGE_IMPRESSION_ENVOYEE = "Aperçu d'impression A4 envoyé vers l'imprimante.";
export const MESSAGE_FENETRE_IMPRESSION = "Fenêtre d'impression ouverte.";
export const DELAI_AVANT_DIALOGUE_MS = 180;
export const DUREE_COPIE_MS = 3000;

export interface ResultatImpression {
  ok: boolean;
  message: string;
}

const MM = 96 / 25.4;
const PAPIER: Readonly<Record<Orientation, { largeurMm: number; hauteurMm: number; margeMm: number }>> = {
  portrait: { largeurMm: 186, hauteurMm: 272, margeMm: 12 },
  landscape: { largeurMm: 277, hauteurMm: 189, margeMm: 10 },
};

function mesurer(doc: Document, d: DescriptionDocument, orientation: Orientation, gras: boolean): MesuresImpression {
  const papier = PAPIER[orientation];
  const boite = doc.createElement('div');
  boite.className = 'talvik-impression__mesure';
  boite.style.width = `${papier.largeurMm * MM}px`;
  doc.body.append(boite);
  try {
    render(
      h(FeuilleA4, {
        description: d,
        orientation,
        variante: 'impression',
        debut: 0,
        fin: d.lignes.length,
        numero: 1,
        total: 1,
        derniere: true,
        libellesEnGras: gras,
      }),
      boite,
    );
    const feuille = boite.querySelector<HTMLElement>('.talvik-a4');
    const table = boite.querySelector<HTMLTableElement>('.talvik-a4__table');
    if (!feuille || !table) throw new Error('copie introuvable');
    const haut = (el: Element | null) => (el instanceof HTMLElement ? el.getBoundingClientRect().height : 0);
    const signature = boite.querySelector('.talvik-a4__signature');
    return {
      tete: table.getBoundingClientRect().top - feuille.getBoundingClientRect().top,
      entete: haut(table.tHead),
      lignes: [...(table.tBodies[0]?.rows ?? [])].map((r) => r.getBoundingClientRect().height),
      fin: haut(table.tFoot) + (signature ? haut(signature) + 24 + 20 : 0),
      pied: haut(boite.querySelector('.talvik-a4__pied')) + 20,
      page: papier.hauteurMm * MM,
    };
  } finally {
    render(null, boite);
    boite.remove();
  }
}

function conteneur(doc: Document): HTMLElement {
  const existant = doc.getElementById('talvik-impression');
  if (existant) return existant;
  const nouveau = doc.createElement('div');
  nouveau.id = 'talvik-impression';
  doc.body.append(nouveau);
  return nouveau;
}

const attendre = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** The host's printing of the page: true once printed, false when the person cancelled. */
export type ImprimerParHote = (orientation: Orientation) => Promise<boolean>;

export async function imprimerDocument(
  d: DescriptionDocument,
  orientation: Orientation,
  libellesEnGras: boolean,
  fenetre: Window = window,
  parHote?: ImprimerParHote,
): Promise<ResultatImpression> {
  const doc = fenetre.document;
  let place: (() => void) | null = null;
  try {
    const pages = paginerImpression(mesurer(doc, d, orientation, libellesEnGras));
    const cible = conteneur(doc);
    render(h(ImpressionA4, { description: d, orientation, pages, libellesEnGras }), cible);
    const page = doc.createElement('style');
    page.textContent = `@page { size: A4 ${orientation}; margin: ${PAPIER[orientation].margeMm}mm; }`;
    doc.head.append(page);
    const titre = doc.title;
    doc.title = d.titre;
    doc.documentElement.classList.add('talvik-impression-active');
    place = () => {
      render(null, cible);
      page.remove();
      doc.title = titre;
      doc.documentElement.classList.remove('talvik-impression-active');
    };
  } catch {
    place = null;
  }
  if (!place) {
    fenetre.print();
    return { ok: true, message: MESSAGE_FENETRE_IMPRESSION };
  }
  const retirer = place;
  await attendre(DELAI_AVANT_DIALOGUE_MS);
  if (parHote) {
    try {
      await parHote(orientation);
      retirer();
      return { ok: true, message: MESSAGE_IMPRESSION_ENVOYEE };
    } catch {
      // The page's own print dialog below, on the same copy.
    }
  }
  try {
    fenetre.print();
  } finally {
    setTimeout(retirer, DUREE_COPIE_MS);
  }
  return { ok: true, message: MESSAGE_IMPRESSION_ENVOYEE };
}
