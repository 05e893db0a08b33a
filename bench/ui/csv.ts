// CSV export and import of module1's list in Node: 10,000 records written to a file (text and
// base64 for the delivery) and read back into records (the save a no-op counter), beside
// JSON.stringify / JSON.parse of the same records as the yardstick of the same run. Prints figures,
// never fails on them; it fails only when the functions stop giving the records back.
// node --import tsx bench/ui/csv.ts [--fumee]
import { FUMEE, taille } from '../fumee.ts';

// The UI code is typed under its own configuration (bundler resolution, imports without extension),
// which this Node configuration cannot follow; tsx loads it at run time, and the shapes this script
// uses are stated here.
type Enregistrement = Record<string, unknown>;
interface ModuleCatalogue {
  readonly id: string;
  readonly exemples: readonly Readonly<Record<string, string | number>>[];
}
interface ResultatLivraison {
  ok: boolean;
  chemin: string;
  message: string;
}
interface Application {
  CATALOGUE: readonly [ModuleCatalogue, ...ModuleCatalogue[]];
  recalculerChamps(module: ModuleCatalogue, record: Enregistrement): Enregistrement;
  texteCsv(module: ModuleCatalogue, enregistrements: readonly Enregistrement[]): string;
  exporterCsv(
    module: ModuleCatalogue,
    enregistrements: readonly Enregistrement[],
    options: {
      livrer: (nom: string, type: string, contenuBase64: string, ouvrir: boolean) => Promise<ResultatLivraison>;
      maintenant: Date;
    },
  ): Promise<{ ok: boolean; lignes: number; message: string }>;
  importerCsv(
    module: ModuleCatalogue,
    texte: string,
    sauver: (e: Enregistrement) => Promise<boolean>,
    options: { horloge: () => Date },
  ): Promise<{ ok: boolean; importees: number; message: string }>;
}

const charger = (chemin: string) => import(new URL(`../../app/${chemin}`, import.meta.url).href) as Promise<object>;
const app = Object.assign(
  {},
  ...(await Promise.all([
    charger('domain/catalogue/modules.ts'),
    charger('domain/catalogue/regles.ts'),
    charger('features/documents/csv/ecriture.ts'),
    charger('features/documents/csv/exportation.ts'),
    charger('features/documents/csv/importation.ts'),
  ])),
) as Application;

const module1 = app.CATALOGUE[0];
const N = taille(10_000, 200);
const ESSAIS = taille(5, 1);
const MAINTENANT = new Date(2026, 11, 1, 9, 0);

// Records as the store keeps them: the three samples in turn (notes with ";", so quoted cells),
// numbered, with figures that vary, the envelope beside the fields.
const enregistrements: Enregistrement[] = Array.from({ length: N }, (_, i) => ({
  ...app.recalculerChamps(module1, {
    ...module1.exemples[i % module1.exemples.length],
    numero_fiche: `ORD-2026-${String(i).padStart(5, '0')}`,
    quantite: 1 + (i % 4),
    prix_unitaire: 5000 + (i % 97) * 500,
  }),
  id: `banc-${i}`,
  op_uuid: `op-banc-${i}`,
  version_enregistrement: 1,
  cree_le: '2026-12-01T00:00:00.000Z',
  modifie_le: '2026-12-01T00:00:00.000Z',
  est_exemple: false,
  est_formation: false,
}));

/** Median, min and max of the runs, after one run not counted (the engine compiles on the first). */
async function mesurer(travail: () => unknown): Promise<{ mediane: number; min: number; max: number }> {
  await travail();
  const temps: number[] = [];
  for (let i = 0; i < ESSAIS; i++) {
    const debut = performance.now();
    await travail();
    temps.push(performance.now() - debut);
  }
  temps.sort((a, b) => a - b);
  return { mediane: temps[Math.floor(temps.length / 2)]!, min: temps[0]!, max: temps[temps.length - 1]! };
}

let octetsLivres = 0;
const livrer = (_nom: string, _type: string, contenuBase64: string) => {
  octetsLivres = contenuBase64.length;
  return Promise.resolve({ ok: true, chemin: 'banc.csv', message: '' });
};
const exporter = () => app.exporterCsv(module1, enregistrements, { livrer, maintenant: MAINTENANT });
const texte = app.texteCsv(module1, enregistrements);
let importees = 0;
const sauver = () => Promise.resolve(true);
const importer = async () => {
  importees = (await app.importerCsv(module1, texte, sauver, { horloge: () => MAINTENANT })).importees;
};
const json = JSON.stringify(enregistrements);

const exportCsv = await mesurer(exporter);
const ecritureSeule = await mesurer(() => app.texteCsv(module1, enregistrements));
const importCsv = await mesurer(importer);
const stringify = await mesurer(() => JSON.stringify(enregistrements));
const parse = await mesurer(() => JSON.parse(json));

if (importees !== N) throw new Error(`import : ${importees} lignes relues sur ${N}`);

const ms = (v: number) => `${v.toFixed(1).padStart(7)} ms`;
const ligne = (libelle: string, m: { mediane: number; min: number; max: number }) =>
  `  ${libelle.padEnd(34)} ${ms(m.mediane)} (min ${ms(m.min)}, max ${ms(m.max)})`;
const rapport = (a: number, b: number) => `${(a / b).toFixed(1)}×`;
const mo = (octets: number) => `${(octets / 1e6).toFixed(2)} Mo`;

console.log(`CSV du module 1 dans Node, ${N} fiches, médiane de ${ESSAIS} essai(s)${FUMEE ? ' (fumée : chiffres sans valeur)' : ''}`);
console.log(`  fichier ${mo(new TextEncoder().encode(texte).length)}, base64 livré ${mo(octetsLivres)}, JSON ${mo(json.length)}`);
console.log(ligne('export (texte + base64 + livraison)', exportCsv));
console.log(ligne('  dont texte du fichier', ecritureSeule));
console.log(ligne('import (lecture + fiches, 0 stockage)', importCsv));
console.log(ligne('repère JSON.stringify', stringify));
console.log(ligne('repère JSON.parse', parse));
console.log(`  rapport export / JSON.stringify ${rapport(exportCsv.mediane, stringify.mediane)}, import / JSON.parse ${rapport(importCsv.mediane, parse.mediane)}`);
console.log(`objectif : import de 10 000 lignes ≤ 2 s (mesuré : ${ms(importCsv.mediane).trim()} pour ${N} lignes, hors enregistrement dans la base)`);
