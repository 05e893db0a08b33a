// Runs inside Chromium: measures the local store and the journal on the real IndexedDB engine.
// Bundled and injected by bench/ui/magasin.ts; exposes window.bancMagasin.
import { CATALOGUE } from '../../app/domain/catalogue/modules';
import { recalculerChamps } from '../../app/domain/catalogue/regles';
import { placerEnregistrements } from '../../app/domain/store/acces';
import {
  compterHorsFormation,
  lireTous,
  sauvegarderEnregistrement,
  supprimerEnregistrements,
} from '../../app/domain/store/enregistrements';
import { ouvrirMagasin, type Magasin } from '../../app/domain/store/magasin';
import type { BancMagasin } from './bancTypes';
import { GENESE, empreinte, verifierChaineJournal, verifierEntrees, type EntreeJournal } from '../../app/domain/store/journal';

const module1 = CATALOGUE[0];

function enregistrement(i: number) {
  const exemple = module1.exemples[i % module1.exemples.length]!;
  return {
    ...recalculerChamps(module1, { ...exemple, numero_fiche: `ORD-2026-${i}` }),
    id: `banc-${i}`,
    op_uuid: `op-banc-${i}`,
    version_enregistrement: 1,
    cree_le: '2026-12-01T00:00:00.000Z',
    modifie_le: '2026-12-01T00:00:00.000Z',
    est_exemple: false,
    est_formation: i % 50 === 0,
  };
}

async function base(nom: string): Promise<Magasin> {
  await new Promise<void>((resolve) => {
    const r = indexedDB.deleteDatabase(nom);
    r.onsuccess = r.onerror = r.onblocked = () => resolve();
  });
  return ouvrirMagasin({ nom });
}

const chrono = async (travail: () => Promise<unknown>) => {
  const debut = performance.now();
  await travail();
  return performance.now() - debut;
};

export async function enregistrements(n: number) {
  const magasin = await base('banc_enregistrements');
  const ecriture = await chrono(async () => {
    for (let i = 0; i < n; i++) await sauvegarderEnregistrement(magasin, module1.table, { nom_client: `C${i}` }, 'banc');
  });
  const ids = (await lireTous(magasin, module1.table)).map((e) => String(e.id));
  const unParUn = ids.slice(0, n / 2);
  const groupe = ids.slice(n / 2);
  const suppression = await chrono(async () => {
    for (const id of unParUn) await supprimerEnregistrements(magasin, module1.table, [id], 'banc');
  });
  const suppressionGroupee = await chrono(() => supprimerEnregistrements(magasin, module1.table, groupe, 'banc'));
  magasin.base.close();
  return { n, ecriture, suppression: suppression, nSuppression: unParUn.length, suppressionGroupee, nGroupe: groupe.length };
}

export async function chargement(n: number) {
  const magasin = await base(`banc_chargement_${n}`);
  const lot = 5000;
  for (let debut = 0; debut < n; debut += lot) {
    const tranche = Array.from({ length: Math.min(lot, n - debut) }, (_, k) => enregistrement(debut + k));
    await placerEnregistrements(magasin, module1.table, tranche);
  }
  // The first read after a bulk write also pays for the engine settling; report both.
  const premiereLecture = await chrono(() => lireTous(magasin, module1.table));
  const lecture = await chrono(() => lireTous(magasin, module1.table));
  const comptage = await chrono(() => compterHorsFormation(magasin, module1.table));
  magasin.base.close();
  return { n, premiereLecture, lecture, comptage };
}

export async function journal(n: number) {
  const magasin = await base('banc_journal');
  const lot = 5000;
  let precedent = GENESE;
  const t0 = Date.parse('2026-01-01T00:00:00.000Z');
  for (let debut = 0; debut < n; debut += lot) {
    const tranche: EntreeJournal[] = [];
    for (let i = debut; i < Math.min(n, debut + lot); i++) {
      const champs = {
        hash_precedent: precedent,
        horodatage: new Date(t0 + i).toISOString(),
        utilisateur: 'banc',
        action: 'CREATION',
        cible: `ordres_reparation:${i}`,
        details: 'version=1',
      };
      const entree = { id: `j-${i}`, ...champs, hash_courant: empreinte(champs) };
      tranche.push(entree);
      precedent = entree.hash_courant;
    }
    const tx = magasin.base.transaction('journal', 'readwrite');
    await Promise.all([...tranche.map((e) => tx.store.put(e)), tx.done]);
  }
  let resultat: unknown;
  const verification = await chrono(async () => (resultat = await verifierChaineJournal(magasin)));
  let entrees: EntreeJournal[] = [];
  const lecture = await chrono(async () => (entrees = (await magasin.base.getAllFromIndex('journal', 'horodatage')) as EntreeJournal[]));
  const hachage = await chrono(async () => verifierEntrees(entrees));
  magasin.base.close();
  return { n, verification, lecture, hachage, resultat };
}

/** Fills the application's own store (module 1) for the workspace benchmark. */
export async function remplirApplication(n: number) {
  const magasin = await ouvrirMagasin();
  await magasin.base.clear(module1.table);
  const lot = 5000;
  for (let debut = 0; debut < n; debut += lot) {
    const tranche = Array.from({ length: Math.min(lot, n - debut) }, (_, k) => ({
      ...enregistrement(debut + k),
      est_formation: false,
      modifie_le: new Date(Date.parse('2026-01-01T00:00:00.000Z') + debut + k).toISOString(),
    }));
    await placerEnregistrements(magasin, module1.table, tranche);
  }
  magasin.base.close();
  return n;
}

const banc: BancMagasin = { enregistrements, chargement, journal, remplirApplication };
(window as unknown as { bancMagasin: BancMagasin }).bancMagasin = banc;
