// The exported file read by another program: Python's csv module, with ";" as delimiter, must find
// the same cells (quoted separators, doubled quotes, line breaks inside a note, empty values).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { decoderBase64 } from '../../../platform/fileDelivery';
import { enregistrementReel } from '../../../domain/catalogue/testEnregistrements';
import { exporterCsv } from './exportation';
import { exemplesReparations, reparationAvecNote } from './testCsv';

const versionPython = spawnSync('python3', ['--version']);
const pythonPresent = versionPython.error === undefined && versionPython.status === 0;
if (!pythonPresent) console.warn('python3 introuvable : la lecture du fichier CSV par Python est sautée.');

// Bytes, not text mode: the BOM is checked, then the rest decoded as UTF-8; strict quoting.
const SCRIPT = `
import codecs, csv, io, json, sys
octets = open(sys.argv[1], 'rb').read()
if not octets.startswith(codecs.BOM_UTF8):
    sys.exit('le fichier ne commence pas par le BOM UTF-8')
texte = octets[len(codecs.BOM_UTF8):].decode('utf-8')
print(json.dumps(list(csv.reader(io.StringIO(texte, newline=''), delimiter=';', strict=True))))
`;

const dossier = mkdtempSync(join(tmpdir(), 'talvik-csv-'));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

describe('the exported file read by Python', () => {
  it.skipIf(!pythonPresent)('csv.reader(delimiter=";") gives the labels and the stored values, cell by cell', async () => {
    const module = trouverModule('module1');
    const enregistrements = [
      ...exemplesReparations(),
      reparationAvecNote(),
      enregistrementReel('module1', 'r-vide', { observations: undefined, nom_client: '' }),
    ];
    let chemin = '';
    const resultat = await exporterCsv(module, enregistrements, {
      livrer: (nomFichier, _type, contenuBase64) => {
        chemin = join(dossier, nomFichier);
        writeFileSync(chemin, decoderBase64(contenuBase64));
        return Promise.resolve({ ok: true, chemin, message: '' });
      },
    });
    expect(resultat.ok).toBe(true);

    const lu = spawnSync('python3', ['-c', SCRIPT, chemin], { encoding: 'utf8' });
    expect(lu.stderr).toBe('');
    const cellule = (valeur: unknown) => (valeur === undefined ? '' : String(valeur));
    expect(JSON.parse(lu.stdout)).toEqual([
      module.champs.map((champ) => champ.libelle),
      ...enregistrements.map((e) => module.champs.map((champ) => cellule(e[champ.cle]))),
    ]);
  });
});
