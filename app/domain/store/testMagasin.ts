// A fresh store for each test: its own database name on fake-indexeddb, a clock that advances
// 1 ms per reading and numbered UUIDs, so every run writes the same bytes.
import 'fake-indexeddb/auto';
import { ouvrirMagasin, type Magasin } from './magasin';

let numeroBase = 0;

export interface OptionsTest {
  debut?: string;
  uuid?: () => string;
}

export async function magasinDeTest(options: OptionsTest = {}): Promise<Magasin> {
  let ms = Date.parse(options.debut ?? '2026-11-29T08:00:00.000Z');
  let n = 0;
  numeroBase += 1;
  return ouvrirMagasin({
    nom: `test_${numeroBase}_${Math.random().toString(36).slice(2)}`,
    horloge: () => new Date(ms++),
    uuid:
      options.uuid ??
      (() => {
        n += 1;
        return `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
      }),
  });
}
