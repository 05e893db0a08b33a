// Smoke mode of the benchmarks (`--fumee`): the smallest sizes and one repetition, so ./test.sh can
// run every benchmark and see that it still works. Figures printed in this mode mean nothing.
export const FUMEE = process.argv.includes('--fumee');

/** The sizes a benchmark measures, or the one size of the smoke run. */
export function tailles<T>(normales: readonly T[], fumee: T): readonly T[] {
  return FUMEE ? [fumee] : normales;
}

export function taille<T>(normale: T, fumee: T): T {
  return FUMEE ? fumee : normale;
}
