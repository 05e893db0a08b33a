// The one amount formatter of the product: whole units, digits grouped by three with no-break
// spaces, then the currency label. Screens, documents and shares all go through it.
import { valeurNumerique } from '../catalogue/regles';

export const DEVISE_PAR_DEFAUT = 'FCFA';
const ESPACE_INSECABLE = '\u00a0';

export function formaterMontant(valeur: unknown, devise: string = DEVISE_PAR_DEFAUT): string {
  // Halves upward (2.5 → 3, -2.5 → -2); "+ 0" turns a rounded -0 into 0 so it shows unsigned.
  const arrondi = Math.round(valeurNumerique(valeur)) + 0;
  const chiffres = String(Math.abs(arrondi)).replace(/\B(?=(\d{3})+(?!\d))/g, ESPACE_INSECABLE);
  return `${arrondi < 0 ? '-' : ''}${chiffres} ${devise}`;
}
