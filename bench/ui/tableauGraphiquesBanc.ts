// Runs inside Chromium: fills the application's cash book with n entries spread over the last 60
// days, several payment modes, so the dashboard charts have a month of takings to add up.
// Bundled and injected by bench/ui/tableauGraphiques.ts; exposes window.bancTableau.
import { trouverModule } from '../../app/domain/catalogue/recherche';
import { recalculerChamps } from '../../app/domain/catalogue/regles';
import { placerEnregistrements } from '../../app/domain/store/acces';
import { ouvrirMagasin } from '../../app/domain/store/magasin';
import { lireTous } from '../../app/domain/store/enregistrements';
import { jourLocal } from '../../app/domain/dates/jours';
import { encaissementsParJour, ordresParStatut } from '../../app/features/graphiques/graphiques';

export interface BancTableau {
  remplirCaisse(n: number): Promise<number>;
  /** Median time, ms, of making both charts' figures from tables already read. */
  calculerGraphiques(repetitions: number): Promise<number>;
}

const caisse = trouverModule('module5');
const MODES = ['Espèces', 'MTN Mobile Money', 'Airtel Money', 'Orange Money', 'Wave'];

function dateIlYA(jours: number): string {
  const d = new Date(Date.now() - jours * 86_400_000);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()}`;
}

async function remplirCaisse(n: number): Promise<number> {
  const magasin = await ouvrirMagasin();
  await magasin.base.clear(caisse.table);
  const [exemple] = caisse.exemples;
  const lot = 5000;
  for (let debut = 0; debut < n; debut += lot) {
    const tranche = Array.from({ length: Math.min(lot, n - debut) }, (_, k) => {
      const i = debut + k;
      return {
        ...recalculerChamps(caisse, {
          ...exemple,
          numero_piece: `CAI-BANC-${i}`,
          date_operation: dateIlYA(i % 60),
          mode_paiement: MODES[i % MODES.length],
          montant_entree: i % 4 === 0 ? 0 : 1000 + (i % 37) * 500,
          montant_sortie: i % 4 === 0 ? 2500 : 0,
        }),
        id: `banc-caisse-${i}`,
        op_uuid: `op-banc-caisse-${i}`,
        version_enregistrement: 1,
        cree_le: '2026-12-01T00:00:00.000Z',
        modifie_le: new Date(Date.parse('2026-12-01T00:00:00.000Z') + i).toISOString(),
        est_exemple: false,
        est_formation: false,
      };
    });
    await placerEnregistrements(magasin, caisse.table, tranche);
  }
  magasin.base.close();
  return n;
}

async function calculerGraphiques(repetitions: number): Promise<number> {
  const magasin = await ouvrirMagasin();
  const [operations, ordres] = await Promise.all([lireTous(magasin, caisse.table), lireTous(magasin, 'ordres_reparation')]);
  magasin.base.close();
  const modes = caisse.champs.find((c) => c.cle === 'mode_paiement')?.options ?? [];
  const temps: number[] = [];
  for (let i = 0; i < repetitions; i++) {
    const debut = performance.now();
    encaissementsParJour(operations, jourLocal(new Date()), modes);
    ordresParStatut(ordres, []);
    temps.push(performance.now() - debut);
  }
  return temps.sort((a, b) => a - b)[Math.floor(temps.length / 2)] ?? 0;
}

const banc: BancTableau = { remplirCaisse, calculerGraphiques };
(window as unknown as { bancTableau: BancTableau }).bancTableau = banc;
