// The A4 viewer's zoom: manual steps of 0.12 between 0.2 and 2, and the two fitting modes (the width,
// the whole page), which never enlarge a sheet past its real size and ignore changes under 0.004.
export type ModeZoom = 'width' | 'page' | 'manual';

export const ECHELLE_MIN = 0.2;
export const ECHELLE_MAX = 2;
const PAS = 0.12;

const arrondi = (valeur: number, decimales: number) => Math.round(valeur * 10 ** decimales) / 10 ** decimales;
const borner = (s: number) => Math.min(ECHELLE_MAX, Math.max(ECHELLE_MIN, s));

export const zoomArriere = (s: number): number => Math.max(ECHELLE_MIN, arrondi(s - PAS, 3));
export const zoomAvant = (s: number): number => Math.min(ECHELLE_MAX, arrondi(s + PAS, 3));

export interface Scene {
  /** Inner size of the stage that shows the sheet. */
  largeur: number;
  hauteur: number;
}

/** The scale a fitting mode gives, or the current one when the mode is manual or the change is tiny. */
export function echelleAjustee(
  mode: ModeZoom,
  actuelle: number,
  scene: Scene,
  feuille: { largeur: number; hauteur: number },
): number {
  if (mode === 'manual') return actuelle;
  const largeur = Math.max(240, scene.largeur - 20);
  const hauteur = Math.max(240, scene.hauteur - 20);
  const parLargeur = largeur / feuille.largeur;
  const voulue = mode === 'width' ? Math.min(1, parLargeur) : Math.min(1, parLargeur, hauteur / feuille.hauteur);
  const echelle = borner(arrondi(voulue, 4));
  return Math.abs(echelle - actuelle) > 0.004 ? echelle : actuelle;
}

/** "<p> %" of the zoom bar. */
export const pourcentage = (s: number): string => `${Math.round(s * 100)} %`;
