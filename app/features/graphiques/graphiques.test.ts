import { describe, expect, it } from 'vitest';
import { jourDeDate } from '../../domain/dates/jours';
import { echelleRonde, encaissementsParJour, ordresParStatut, resumeEncaissements, segmentsBarres } from './graphiques';

const AUJOURDHUI = jourDeDate('13/12/2026')!;
const MODES = ['Espèces', 'MTN Mobile Money', 'Wave'];
const op = (date: string, entree: number, mode: string, autres: Record<string, unknown> = {}) => ({
  date_operation: date,
  montant_entree: entree,
  montant_sortie: 0,
  mode_paiement: mode,
  ...autres,
});

describe('takings per day', () => {
  const e = encaissementsParJour(
    [
      op('13/12/2026', 5000, 'Espèces'),
      op('13/12/2026', 2000, 'MTN Mobile Money'),
      op('14/11/2026', 1000, 'Espèces'),
      op('13/11/2026', 9999, 'Espèces'),
      op('14/12/2026', 9999, 'Espèces'),
      op('12/12/2026', 3000, 'Carte bancaire'),
      op('12/12/2026', 0, 'Wave', { montant_sortie: 4000 }),
      op('12/12/2026', 7000, 'Espèces', { statut: 'Annulée' }),
      op('12/12/2026', 7000, 'Espèces', { est_formation: true }),
    ],
    AUJOURDHUI,
    MODES,
  );

  it('keeps the 30 days ending today, split by mode, unknown modes as "Autre"', () => {
    expect(e.jours.length).toBe(30);
    expect([e.jours[0]?.date, e.jours.at(-1)?.date]).toEqual(['14/11/2026', '13/12/2026']);
    expect(e.modes).toEqual(['Espèces', 'MTN Mobile Money', 'Autre']);
    expect(e.jours.at(-1)?.parMode).toEqual([5000, 2000, 0]);
    expect(e.jours.at(-2)?.parMode).toEqual([0, 0, 3000]);
    expect(e.totalParMode).toEqual([6000, 2000, 3000]);
    expect(e.total).toBe(11000);
  });

  it('stacks each day bottom up on a round scale', () => {
    const { segments, echelle } = segmentsBarres(e, 300, 100);
    expect(echelle).toBe(10000);
    const aujourdhui = segments.filter((s) => s.x > 290);
    expect(aujourdhui.map((s) => [s.mode, s.y, s.hauteur])).toEqual([
      [0, 50, 50],
      [1, 30, 20],
    ]);
  });

  it('says the chart in a sentence', () => {
    expect(resumeEncaissements(e, 'FCFA')).toBe(
      'Encaissements des 30 derniers jours : 11\u00a0000 FCFA (Espèces 6\u00a0000 FCFA, MTN Mobile Money 2\u00a0000 FCFA, Autre 3\u00a0000 FCFA). Meilleur jour : 13/12/2026, 7\u00a0000 FCFA.',
    );
    expect(resumeEncaissements(encaissementsParJour([], AUJOURDHUI, MODES), 'FCFA')).toBe('Aucun encaissement sur les 30 derniers jours.');
  });
});

describe('chart helpers', () => {
  it.each([
    [0, 1], [7, 10], [10, 10], [11, 20], [2500, 5000], [77500, 100000],
  ])('scale for %i is %i', (max, echelle) => expect(echelleRonde(max)).toBe(echelle));

  it('counts repair orders by status, every known status kept', () => {
    const c = ordresParStatut(
      [{ statut: 'En réparation' }, { statut: 'En réparation' }, { statut: 'Annulée' }, { statut: 'En réparation', est_formation: true }],
      ['Diagnostic en cours', 'En réparation'],
    );
    expect(c).toEqual([
      { statut: 'Diagnostic en cours', nombre: 0 },
      { statut: 'En réparation', nombre: 2 },
      { statut: 'Annulée', nombre: 1 },
    ]);
  });
});
