// Backups against an independent implementation (tests/outils/sauvegarde.py: Python's hashlib and
// the cryptography package's AESGCM), with the real 600,000 iterations on both sides: a file the
// application exports opens there, and a file made there (even without "iterations") restores here.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { ITERATIONS_PAR_DEFAUT } from './fichier';
import { INSTANT, PHRASE, T1, T2, fiches, garage, monter, photo, restaurer } from './testSauvegarde';

const SCRIPT = join(import.meta.dirname, '../../../tests/outils/sauvegarde.py');
const python = spawnSync('python3', ['-c', 'import cryptography']);
const pythonPret = python.error === undefined && python.status === 0;
if (!pythonPret) console.warn('python3 ou python3-cryptography introuvable : les sauvegardes ne sont pas vérifiées par Python.');

const dossier = mkdtempSync(join(tmpdir(), 'talvik-sauvegarde-'));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

describe.skipIf(!pythonPret)('backups and an independent implementation', { timeout: 60_000 }, () => {
  it('Python decrypts an exported backup: the content holds every table and the settings, in order', async () => {
    const magasin = await garage();
    const m = monter(magasin, undefined, ITERATIONS_PAR_DEFAUT);
    m.c.ouvrirExport();
    m.c.saisirPhrase(PHRASE);
    await m.c.soumettre();
    const chemin = join(dossier, m.livres[0]!.nom);
    writeFileSync(chemin, m.livres[0]!.octets);

    const lu = spawnSync('python3', [SCRIPT, 'dechiffrer', chemin, PHRASE], { encoding: 'utf8' });
    expect(lu.stderr).toBe('');
    const contenu = JSON.parse(lu.stdout) as Record<string, unknown>;
    expect(Object.keys(contenu)).toEqual(['application', 'exporte_le', 'structure', ...CATALOGUE.map((mod) => mod.table)]);
    expect(contenu['application']).toBe('com.talvik.garolan_auto');
    expect(contenu['exporte_le']).toBe(INSTANT.toISOString());
    expect(contenu['structure']).toMatchObject({ nomOrganisme: 'Garage du Port' });
    const tables = await photo(magasin);
    for (const mod of CATALOGUE) expect(contenu[mod.table]).toEqual(tables[mod.table]);
    // The file's text is Python's own indent=2 of the same object.
    const texte = new TextDecoder().decode(m.livres[0]!.octets);
    expect(texte).toBe(JSON.stringify(JSON.parse(texte), null, 2));
    expect(Object.keys(JSON.parse(texte) as object)).toEqual(['version', 'algorithme', 'kdf', 'iterations', 'sel', 'iv', 'donnees']);

    expect(spawnSync('python3', [SCRIPT, 'dechiffrer', chemin, 'autre phrase']).status).not.toBe(0);
  });

  it.each([
    ['with its iteration count', []],
    ['without "iterations" (600,000 then)', ['--sans-iterations']],
  ])('a file Python encrypted %s restores', async (_, options) => {
    const contenuChemin = join(dossier, 'contenu.json');
    writeFileSync(contenuChemin, JSON.stringify({ application: 'com.talvik.garolan_auto', [T1]: fiches('py', 3), [T2]: [] }));
    const sortie = join(dossier, `python-${options.length}.talvik.json`);
    const fait = spawnSync('python3', [SCRIPT, 'chiffrer', contenuChemin, PHRASE, sortie, ...options], { encoding: 'utf8' });
    expect(fait.stderr).toBe('');
    if (options.length) expect(readFileSync(sortie, 'utf8')).not.toContain('iterations');

    const magasin = await garage();
    const m = monter(magasin, undefined, ITERATIONS_PAR_DEFAUT);
    await restaurer(m, readFileSync(sortie));
    expect(m.etat().notice?.texte).toBe('Sauvegarde restaurée : 2 module(s), 3 fiche(s).');
    const tables = await photo(magasin);
    expect(tables[T1]).toEqual(fiches('py', 3));
    expect(tables[T2]).toEqual([]);
  });
});
