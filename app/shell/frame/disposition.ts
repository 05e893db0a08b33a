// Window layout rules: phone / tablet / wide, the on-screen keyboard, and the header title's fitting
// steps; then the thin glue that measures a real window and marks the document root.

export type Disposition = 'telephone' | 'tablette' | 'large';

export interface MesuresFenetre {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

// Strict "below" bounds: a zoomed page can report fractional widths such as 639.5.
const LARGEUR_TABLETTE = 640;
const LARGEUR_LARGE = 1024;

/** A phone held sideways is wider than 639 px yet still a phone: its pointer and low height tell. */
export function estDispositionTelephone({ largeur, hauteur, pointeurGrossier }: MesuresFenetre): boolean {
  return largeur < LARGEUR_TABLETTE || (pointeurGrossier && hauteur <= 500 && largeur <= 920);
}

/** By width alone: a sideways phone is 'tablette' here, so the phone flag has to be asked first. */
export function dispositionDe(largeur: number): Disposition {
  if (largeur < LARGEUR_TABLETTE) return 'telephone';
  return largeur < LARGEUR_LARGE ? 'tablette' : 'large';
}

export interface MesureClavier {
  largeur: number;
  /** Height of the visual viewport, which the keyboard shrinks; the window height where it is unknown. */
  hauteurVisible: number;
  hauteurFenetre: number;
  saisieActive: boolean;
}

/**
 * Either sign alone: some phone browsers resize the visual viewport and not the window, others resize
 * nothing and only the focused entry tells. Kept in whole numbers so 78 % of 1000 is exactly 780.
 */
export function clavierOuvert({ largeur, hauteurVisible, hauteurFenetre, saisieActive }: MesureClavier): boolean {
  if (largeur >= LARGEUR_TABLETTE) return false;
  return hauteurVisible * 100 < hauteurFenetre * 78 || saisieActive;
}

export interface ElementSaisie {
  tagName: string;
  type?: string | undefined;
  readOnly?: boolean | undefined;
}

// Input kinds that never bring up a keyboard. Anything else, unknown kinds included (a browser reads
// those as "text"), is typed.
const ENTREES_SANS_CLAVIER = new Set(['checkbox', 'radio', 'range', 'file', 'button', 'submit', 'reset', 'image', 'color', 'hidden']);

/** A read-only field takes focus without opening the keyboard. */
export function estSaisieTexte(element: ElementSaisie | null | undefined): boolean {
  if (!element || element.readOnly === true) return false;
  const balise = element.tagName.toUpperCase();
  if (balise === 'TEXTAREA' || balise === 'SELECT') return true;
  return balise === 'INPUT' && !ENTREES_SANS_CLAVIER.has((element.type ?? 'text').toLowerCase());
}

// ── Header title fitting (phone layout) ────────────────────────────────────────────────────────

export interface EtatTitre {
  taillePx: number;
  espacementEm: number;
}

export const TITRE_TAILLE_DEPART_PX = 16.5;
export const TITRE_ETAPES_MAX = 60;

// Each value is rounded after each step so that 0.4 taken 13 times lands on 11.3, not 11.299999...
const auDixieme = (n: number) => Math.round(n * 10) / 10;
const auMillieme = (n: number) => Math.round(n * 1000) / 1000;

/**
 * The states to try, in order: the starting state, then one change per step, at most 60 steps.
 * The size goes down first while it stays easy to read (11.2 px); only then are the letters drawn
 * closer, and the last size steps (down to 10 px) come when nothing else is left.
 */
export function* etapesTitre(espacementDepartEm = 0): Generator<EtatTitre, void, undefined> {
  let taillePx = TITRE_TAILLE_DEPART_PX;
  let espacementEm = auMillieme(espacementDepartEm);
  yield { taillePx, espacementEm };
  for (let etape = 0; etape < TITRE_ETAPES_MAX; etape++) {
    if (taillePx > 11.2) taillePx = auDixieme(Math.max(11.2, taillePx - 0.4));
    else if (espacementEm > -0.04) espacementEm = auMillieme(Math.max(-0.04, espacementEm - 0.005));
    else if (taillePx > 10) taillePx = auDixieme(Math.max(10, taillePx - 0.3));
    else return;
    yield { taillePx, espacementEm };
  }
}

/** The first state that fits, else the last one tried: a clipped title beats an endless search. */
export function ajusterTitre(
  tient: (taillePx: number, espacementEm: number) => boolean,
  espacementDepartEm = 0,
): EtatTitre {
  let dernier: EtatTitre = { taillePx: TITRE_TAILLE_DEPART_PX, espacementEm: espacementDepartEm };
  for (const etat of etapesTitre(espacementDepartEm)) {
    dernier = etat;
    if (tient(etat.taillePx, etat.espacementEm)) break;
  }
  return dernier;
}

// ── Glue with a real window ────────────────────────────────────────────────────────────────────

export const CLASSE_TELEPHONE = 'talvik-apk-phone';
export const CLASSE_CLAVIER = 'talvik-kb-open';
/** Lets focus land on the next field (no flicker of the bottom bar) and the viewport settle. */
export const DELAI_APRES_SAISIE_MS = 40;

/** The measures themselves travel along, for callers that apply their own rule to them. */
export interface EtatDisposition extends MesuresFenetre {
  telephone: boolean;
  /** 'telephone' whenever the phone flag is on, whatever the width. */
  disposition: Disposition;
  clavierOuvert: boolean;
}

export function mesurerDisposition(fenetre: Window): EtatDisposition {
  const largeur = fenetre.innerWidth;
  const hauteur = fenetre.innerHeight;
  const pointeurGrossier = fenetre.matchMedia?.('(pointer: coarse)').matches ?? false;
  const telephone = estDispositionTelephone({ largeur, hauteur, pointeurGrossier });
  return {
    largeur,
    hauteur,
    pointeurGrossier,
    telephone,
    disposition: telephone ? 'telephone' : dispositionDe(largeur),
    clavierOuvert: clavierOuvert({
      largeur,
      hauteurVisible: fenetre.visualViewport?.height ?? hauteur,
      hauteurFenetre: hauteur,
      saisieActive: estSaisieTexte(fenetre.document.activeElement as ElementSaisie | null),
    }),
  };
}

/**
 * Keeps the root classes in step with the window and calls `rappel` at once and on every change of
 * the state (the shell re-reads the display values when `telephone` flips). Returns the stop function.
 */
export function observerDisposition(fenetre: Window, rappel: (etat: EtatDisposition) => void): () => void {
  const racine = fenetre.document.documentElement;
  let precedent: EtatDisposition | null = null;
  let minuterie: number | undefined;

  const evaluer = () => {
    const etat = mesurerDisposition(fenetre);
    racine.classList.toggle(CLASSE_TELEPHONE, etat.telephone);
    racine.classList.toggle(CLASSE_CLAVIER, etat.clavierOuvert);
    if (
      precedent === null ||
      precedent.telephone !== etat.telephone ||
      precedent.disposition !== etat.disposition ||
      precedent.clavierOuvert !== etat.clavierOuvert
    ) {
      precedent = etat;
      rappel(etat);
    }
  };
  const evaluerPlusTard = () => {
    fenetre.clearTimeout(minuterie);
    minuterie = fenetre.setTimeout(evaluer, DELAI_APRES_SAISIE_MS);
  };

  const ecoutes: [EventTarget, string, () => void][] = [
    [fenetre, 'resize', evaluer],
    [fenetre, 'orientationchange', evaluer],
    [fenetre.document, 'focusin', evaluer],
    [fenetre.document, 'focusout', evaluerPlusTard],
  ];
  if (fenetre.visualViewport) ecoutes.push([fenetre.visualViewport, 'resize', evaluer]);
  for (const [cible, type, ecouteur] of ecoutes) cible.addEventListener(type, ecouteur);
  evaluer();

  return () => {
    for (const [cible, type, ecouteur] of ecoutes) cible.removeEventListener(type, ecouteur);
    fenetre.clearTimeout(minuterie);
    racine.classList.remove(CLASSE_TELEPHONE, CLASSE_CLAVIER);
  };
}

/**
 * Fits the header title in phone layout by trying each state on the element itself (it overflows
 * when its content is wider than its box); elsewhere hands size and spacing back to the style sheet.
 */
export function ajusterTitreElement(element: HTMLElement, telephone: boolean, espacementDepartEm = 0): EtatTitre | null {
  if (!telephone) {
    element.style.removeProperty('font-size');
    element.style.removeProperty('letter-spacing');
    return null;
  }
  const poser = (taillePx: number, espacementEm: number) => {
    element.style.fontSize = `${taillePx}px`;
    element.style.letterSpacing = `${espacementEm}em`;
  };
  const etat = ajusterTitre((taillePx, espacementEm) => {
    poser(taillePx, espacementEm);
    return element.scrollWidth <= element.clientWidth;
  }, espacementDepartEm);
  poser(etat.taillePx, etat.espacementEm);
  return etat;
}
