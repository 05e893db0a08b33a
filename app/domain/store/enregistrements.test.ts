// Save, delete, tombstones and samples against a real IndexedDB engine (fake-indexeddb).
import { describe, expect, test } from 'vitest';
import { listerJournalRecent, verifierChaineJournal } from './journal';
import { lireTous, lireUn, lireTombstones, sauvegarderEnregistrement, supprimerEnregistrements } from './enregistrements';
import { effacerExemples, genererExemples } from './exemples';
import { fusionnerTombstones } from './acces';
import { NOM_BASE, TABLES_MODULES } from './schema';
import { MAX_TOMBSTONES } from './tombstones';
import { magasinDeTest } from './testMagasin';

const T = 'ordres_reparation';

describe('schéma', () => {
  test('nom de la base et index des tables métier', async () => {
    expect(NOM_BASE).toBe('talvik_com_talvik_garolan_auto');
    const magasin = await magasinDeTest();
    const store = magasin.base.transaction(T).store;
    expect([...store.indexNames].sort()).toEqual(
      ['cree_le', 'date_entree', 'est_exemple', 'est_formation', 'immatriculation_modele', 'nom_client', 'numero_fiche'].sort(),
    );
    expect(TABLES_MODULES.map((t) => t.nom)).toEqual([
      'ordres_reparation', 'tarifs_main_oeuvre', 'stocks_pieces', 'clients_vehicules', 'caisse_garage',
    ]);
  });
});

describe('enregistrer', () => {
  test('création puis modification : enveloppe, version, journal', async () => {
    const magasin = await magasinDeTest();
    const cree = await sauvegarderEnregistrement(magasin, T, { nom_client: 'A', version_enregistrement: 99, cree_le: 'x' }, 'alice');
    expect(cree).toMatchObject({ nom_client: 'A', version_enregistrement: 1, est_formation: false });
    expect(cree.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(cree.cree_le).toBe(cree.modifie_le);

    const modifie = await sauvegarderEnregistrement(magasin, T, { id: cree.id, quantite: 2, extra: 'gardé' }, 'bob');
    expect(modifie).toMatchObject({ nom_client: 'A', quantite: 2, extra: 'gardé', version_enregistrement: 2, cree_le: cree.cree_le });
    expect(modifie.modifie_le! > cree.modifie_le!).toBe(true);

    const journal = await listerJournalRecent(magasin);
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['bob', 'MODIFICATION', `${T}:${cree.id}`, 'version=2'],
      ['alice', 'CREATION', `${T}:${cree.id}`, 'version=1'],
    ]);
  });

  test('une écriture rejouée (même op_uuid) ne change rien', async () => {
    const magasin = await magasinDeTest();
    const donnees = { id: 'r1', op_uuid: 'op-a', nom_client: 'A' };
    const premier = await sauvegarderEnregistrement(magasin, T, donnees, 'u');
    const rejoue = await sauvegarderEnregistrement(magasin, T, { ...donnees, nom_client: 'B' }, 'u');
    expect(rejoue).toEqual(premier);
    expect((await lireUn(magasin, T, 'r1'))?.nom_client).toBe('A');
    expect(await listerJournalRecent(magasin)).toHaveLength(1);
  });

  test('le mode formation ne journalise pas et laisse la pierre tombale', async () => {
    const magasin = await magasinDeTest();
    await supprimerEnregistrements(magasin, T, ['r1'], 'u');
    await sauvegarderEnregistrement(magasin, T, { id: 'r1' }, 'u', true);
    expect(await lireTombstones(magasin)).toHaveLength(1);
    expect((await lireUn(magasin, T, 'r1'))?.est_formation).toBe(true);
    expect((await listerJournalRecent(magasin)).map((e) => e.action)).toEqual(['SUPPRESSION_GROUPEE']);

    await sauvegarderEnregistrement(magasin, T, { id: 'r1' }, 'u');
    expect(await lireTombstones(magasin)).toEqual([]);
  });

  test('tout ou rien : un échec du journal n’enregistre rien', async () => {
    let panne = false;
    let n = 0;
    const magasin = await magasinDeTest({
      uuid: () => {
        if (panne) throw new Error('source aléatoire en panne');
        n += 1;
        return `id-${n}`;
      },
    });
    await supprimerEnregistrements(magasin, T, ['r1'], 'u');
    panne = true; // the journal entry's id is the only random value the next save needs
    await expect(
      sauvegarderEnregistrement(magasin, T, { id: 'r1', op_uuid: 'op-x', nom_client: 'A' }, 'u'),
    ).rejects.toThrow('en panne');
    expect(await lireUn(magasin, T, 'r1')).toBeUndefined();
    expect((await lireTombstones(magasin)).map((t) => t.id)).toEqual(['r1']);
    await expect(verifierChaineJournal(magasin)).resolves.toEqual({ intact: true, total: 1 });
  });

  test('une table inconnue est refusée', async () => {
    const magasin = await magasinDeTest();
    await expect(sauvegarderEnregistrement(magasin, 'journal', {}, 'u')).rejects.toThrow('Table inconnue : journal');
  });
});

describe('supprimer et pierres tombales', () => {
  test('liste vide : rien n’est écrit', async () => {
    const magasin = await magasinDeTest();
    expect(await supprimerEnregistrements(magasin, T, [], 'u')).toBe(0);
    expect(await listerJournalRecent(magasin)).toEqual([]);
  });

  test('suppression groupée : une entrée, une pierre par id, ids inconnus comptés', async () => {
    const magasin = await magasinDeTest();
    for (const id of ['a', 'b']) await sauvegarderEnregistrement(magasin, T, { id }, 'u');
    expect(await supprimerEnregistrements(magasin, T, ['a', 'b', 'inconnu'], 'chef')).toBe(3);
    expect(await lireTous(magasin, T)).toEqual([]);
    expect((await lireTombstones(magasin)).map((t) => [t.id, t.deleted_by])).toEqual([
      ['a', 'chef'], ['b', 'chef'], ['inconnu', 'chef'],
    ]);
    const [derniere] = await listerJournalRecent(magasin);
    expect([derniere?.action, derniere?.cible, derniere?.details]).toEqual(['SUPPRESSION_GROUPEE', T, 'nb=3']);
  });

  test('supprimer deux fois garde la place et prend l’heure et l’auteur de la seconde', async () => {
    const magasin = await magasinDeTest();
    await supprimerEnregistrements(magasin, T, ['x'], 'u1');
    await supprimerEnregistrements(magasin, T, ['y'], 'u1');
    await supprimerEnregistrements(magasin, T, ['x'], 'u2');
    const liste = await lireTombstones(magasin);
    expect(liste.map((t) => [t.id, t.deleted_by])).toEqual([['x', 'u2'], ['y', 'u1']]);
    expect(liste[0]!.deleted_at > liste[1]!.deleted_at).toBe(true);
  });

  test('la 2 001e pierre tombale pousse la plus ancienne', async () => {
    const magasin = await magasinDeTest();
    const ids = Array.from({ length: MAX_TOMBSTONES }, (_, i) => `id-${i}`);
    await supprimerEnregistrements(magasin, T, ids, 'u');
    await supprimerEnregistrements(magasin, T, ['nouveau'], 'u');
    const liste = await lireTombstones(magasin);
    expect(liste).toHaveLength(MAX_TOMBSTONES);
    expect(liste[0]!.id).toBe('id-1');
    expect(liste.at(-1)!.id).toBe('nouveau');
  });

  test('fusion de pierres reçues sous les mêmes règles', async () => {
    const magasin = await magasinDeTest();
    await supprimerEnregistrements(magasin, T, ['a'], 'u');
    const liste = await fusionnerTombstones(magasin, [
      { table: T, id: 'a', deleted_at: '2026-12-01T00:00:00.000Z', deleted_by: 'distant' },
      { table: 'stocks_pieces', id: 'a', deleted_at: '2026-12-01T00:00:00.000Z', deleted_by: 'distant' },
    ]);
    expect(liste.map((t) => [t.table, t.deleted_by])).toEqual([[T, 'distant'], ['stocks_pieces', 'distant']]);
  });
});

describe('exemples', () => {
  test('15 exemples une fois, puis 0, chaque passage journalisé', async () => {
    const magasin = await magasinDeTest();
    expect(await genererExemples(magasin, 'u')).toBe(15);
    expect(await genererExemples(magasin, 'u')).toBe(0);
    expect((await listerJournalRecent(magasin)).map((e) => e.details)).toEqual(['nb=0', 'nb=15']);
    const premier = await lireUn(magasin, T, 'ex-module1-1');
    expect(premier).toMatchObject({
      op_uuid: 'op-ex-module1-1', version_enregistrement: 1, est_exemple: true, est_formation: false,
      montant_total: 42000, reste_a_payer: 17000,
    });
  });

  test('effacer garde les exemples modifiés par l’utilisateur', async () => {
    const magasin = await magasinDeTest();
    await genererExemples(magasin, 'u');
    await sauvegarderEnregistrement(magasin, T, { id: 'ex-module1-2', est_exemple: false, nom_client: 'Réel' }, 'u');
    expect(await effacerExemples(magasin, 'u')).toBe(14);
    expect((await lireTous(magasin, T)).map((e) => e.id)).toEqual(['ex-module1-2']);
    const [derniere] = await listerJournalRecent(magasin);
    expect([derniere?.action, derniere?.details]).toEqual(['EFFACEMENT_EXEMPLES', 'nb=14']);
  });

  test('un exemple supprimé revient à la génération et sa pierre tombale reste', async () => {
    const magasin = await magasinDeTest();
    await genererExemples(magasin, 'u');
    await supprimerEnregistrements(magasin, T, ['ex-module1-1'], 'u');
    expect(await genererExemples(magasin, 'u')).toBe(1);
    expect((await lireTombstones(magasin)).map((t) => t.id)).toEqual(['ex-module1-1']);
  });
});
