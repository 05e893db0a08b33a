// Number fields of the form: what a keystroke turns into, and how a stored number reads while the
// field is not being typed in.

const ESPACE_FINE_INSECABLE = '\u202f';

/**
 * The typed text becomes a number at once. A decimal separator is dropped with the rest of the
 * punctuation, so "12,5" gives 125: amounts are whole units and the garage types no cents, so a
 * comma is taken for a mistyped digit group rather than for a fraction.
 */
export function texteVersNombre(saisi: string): number | '' {
  const nettoye = saisi
    .replace(/\s/g, '')
    .replace(',', '.')
    .replace(/[^0-9-]/g, '');
  if (nettoye === '' || nettoye === '-') return '';
  const nombre = Number(nettoye);
  return Number.isFinite(nombre) ? nombre : '';
}

/**
 * A stored text that is not a number (an odd CSV cell) shows as it is, so the user sees what is
 * there instead of a silent 0. Narrow no-break spaces keep "1 250 000" on one line in a small box.
 */
export function nombreAffiche(valeur: unknown): string {
  if (valeur === undefined || valeur === null || valeur === '') return '';
  if (typeof valeur !== 'number' || !Number.isFinite(valeur)) return String(valeur);
  const entier = Math.trunc(valeur);
  const chiffres = String(Math.abs(entier)).replace(/\B(?=(\d{3})+(?!\d))/g, ESPACE_FINE_INSECABLE);
  return entier < 0 ? `-${chiffres}` : chiffres;
}
