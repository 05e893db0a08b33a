// Calendar days as whole numbers, for rules that count days between two dates (reminder windows,
// the age of an unpaid invoice, the last 30 days of takings). Counted in UTC on the calendar date
// alone, so a change of daylight saving time never makes a day 23 or 25 hours long.
import { verifierDateStricte } from './regles';

const MS_PAR_JOUR = 86_400_000;

/** The day number of a strict "JJ/MM/AAAA" text, or null when it is not a real date. */
export function jourDeDate(texte: string): number | null {
  const v = verifierDateStricte(texte);
  if (!v.valide) return null;
  const [a, m, j] = v.iso.split('-').map(Number) as [number, number, number];
  return Date.UTC(a, m - 1, j) / MS_PAR_JOUR;
}

/** The day number of the local calendar date of an instant (what "today" means to the person). */
export function jourLocal(instant: Date): number {
  return Date.UTC(instant.getFullYear(), instant.getMonth(), instant.getDate()) / MS_PAR_JOUR;
}

/** "JJ/MM/AAAA" of a day number. */
export function dateDuJourNumero(jour: number): string {
  const d = new Date(jour * MS_PAR_JOUR);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getUTCDate())}/${deux(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}
