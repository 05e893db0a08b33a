// Import into a module: records saved through the caller's save (a test store here), the count and
// message, saves that fail, and files that change nothing.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import { lireTous, sauvegarderEnregistrement } from '../../../domain/store/enregistrements';
import { magasinDeTest } from '../../../domain/store/testMagasin';
import { texteCsv } from './ecriture';
import { importerCsv, importerCsvOctets, type SauverEnregistrement } from './importation';
import { exemplesReparations } from './testCsv';
import { MESSAGE_IMPORT_ILLISIBLE, MESSAGE_IMPORT_SANS_COLONNE, MESSAGE_IMPORT_SANS_DONNEES } from './textes';

const reparations = trouverModule('module1');
const FICHIER = texteCsv(reparations, exemplesReparations());

/** A save that records what it is given and answers the outcomes in turn (true once they run out). */
function sauvegardes(...issues: ('ok' | 'refus' | 'exception')[]) {
  const recus: EnregistrementMetier[] = [];
  const sauver: SauverEnregistrement = (enregistrement) => {
    recus.push(enregistrement);
    const issue = issues.shift() ?? 'ok';
    return issue === 'exception' ? Promise.reject(new Error('base fermée')) : Promise.resolve(issue === 'ok');
  };
  return { sauver, recus };
}

describe('importerCsv', () => {
  it('saves each line as a new record: the exported samples twice give six records', async () => {
    const magasin = await magasinDeTest();
    const sauver: SauverEnregistrement = async (e) => {
      await sauvegarderEnregistrement(magasin, reparations.table, e, 'chef');
      return true;
    };
    for (let fois = 0; fois < 2; fois++) {
      expect(await importerCsv(reparations, FICHIER, sauver)).toEqual({
        ok: true,
        importees: 3,
        message: '3 ligne(s) importée(s) depuis le fichier CSV.',
      });
    }
    const stockes = await lireTous(magasin, reparations.table);
    expect(new Set(stockes.map((e) => e.id)).size).toBe(6);
    expect(stockes.every((e) => e.est_exemple === false && !String(e.id).startsWith('ex-'))).toBe(true);
    expect(stockes.map((e) => [e['numero_fiche'], e['montant_total'], e['reste_a_payer']]).sort()).toEqual([
      ['REP-GRL-001', 42000, 17000],
      ['REP-GRL-001', 42000, 17000],
      ['REP-GRL-002', 38000, 0],
      ['REP-GRL-002', 38000, 0],
      ['REP-GRL-003', 14500, 0],
      ['REP-GRL-003', 14500, 0],
    ]);
  });

  it('leaves a refused or failing save out of the count and goes on with the next lines', async () => {
    const { sauver, recus } = sauvegardes('ok', 'refus', 'exception');
    const fichierQuatre = `${FICHIER}\r\nREP-GRL-004;01/12/2026`;
    expect(await importerCsv(reparations, fichierQuatre, sauver)).toMatchObject({
      importees: 2,
      message: '2 ligne(s) importée(s) depuis le fichier CSV.',
    });
    expect(recus.map((e) => e['numero_fiche'])).toEqual(['REP-GRL-001', 'REP-GRL-002', 'REP-GRL-003', 'REP-GRL-004']);
  });

  it.each([
    ['no data line', 'numero_fiche;nom_client\r\n', MESSAGE_IMPORT_SANS_DONNEES],
    ['no heading naming a field', 'ref;client\r\nA;B', MESSAGE_IMPORT_SANS_COLONNE],
  ])('a file with %s saves nothing', async (_cas, texte, message) => {
    const { sauver, recus } = sauvegardes();
    expect(await importerCsv(reparations, texte, sauver)).toEqual({ ok: false, importees: 0, message });
    expect(recus).toEqual([]);
  });

  it('a failure while reading answers the read message and saves nothing', async () => {
    const { sauver, recus } = sauvegardes();
    const horloge = () => {
      throw new Error('horloge indisponible');
    };
    expect(await importerCsv(reparations, 'nom_client\nAwa', sauver, { horloge })).toEqual({
      ok: false,
      importees: 0,
      message: MESSAGE_IMPORT_ILLISIBLE,
    });
    expect(recus).toEqual([]);
  });
});

describe('importerCsvOctets', () => {
  it.each([
    ['UTF-8 with its BOM', new TextEncoder().encode(FICHIER), 3],
    ['UTF-8 without BOM', new TextEncoder().encode(FICHIER.slice(1)), 3],
    ['an ArrayBuffer, as File.arrayBuffer() gives', new TextEncoder().encode(FICHIER).buffer, 3],
  ])('imports %s', async (_cas, octets, importees) => {
    const { sauver, recus } = sauvegardes();
    expect(await importerCsvOctets(reparations, octets, sauver)).toMatchObject({ ok: true, importees });
    expect(recus[0]?.['nom_client']).toBe('M. Lucien Exemplaire (Chauffeur taxi)');
  });

  it('refuses bytes that are not UTF-8 (a Latin-1 "é") and saves nothing', async () => {
    const { sauver, recus } = sauvegardes();
    const latin1 = Uint8Array.from([...new TextEncoder().encode('numero_fiche;nom_client\r\nA-1;Ren'), 0xe9]);
    expect(await importerCsvOctets(reparations, latin1, sauver)).toEqual({
      ok: false,
      importees: 0,
      message: MESSAGE_IMPORT_ILLISIBLE,
    });
    expect(recus).toEqual([]);
  });
});
