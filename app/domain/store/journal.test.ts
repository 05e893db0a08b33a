// The chain: appends link and always move forward in time; verification finds the first fault of
// each kind of tampering at the right position.
import { describe, expect, test } from 'vitest';
import { magasinDeTest } from './testMagasin';
import {
  GENESE,
  ajouterEntreeJournal,
  empreinte,
  listerJournalRecent,
  verifierChaineJournal,
  enOrdreChaine,
  verifierEntrees,
  type EntreeJournal,
} from './journal';
import { sha256Hex } from '../../platform/sha256';

describe('sha256Hex', () => {
  test.each([
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['é', '4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c'],
    ['Garage Été|42', '602922579df28b14215a314d6059f9e07dd9a6edf64a58e9d100dcf96eb800ec'],
  ])('%j', (texte, attendu) => {
    expect(sha256Hex(texte)).toBe(attendu);
  });
});

async function journalDeTrois() {
  const magasin = await magasinDeTest();
  await ajouterEntreeJournal(magasin, 'proprio', 'INITIALISATION', 'appareil_maitre', 'Mon Entreprise');
  await ajouterEntreeJournal(magasin, 'proprio', 'CREATION', 'ordres_reparation:a', 'version=1');
  await ajouterEntreeJournal(magasin, 'gest', 'SUPPRESSION_GROUPEE', 'ordres_reparation', 'nb=3');
  return magasin;
}

describe('ajouterEntreeJournal', () => {
  test('la première entrée part de la genèse et les suivantes s’enchaînent', async () => {
    const magasin = await journalDeTrois();
    const [c, b, a] = await listerJournalRecent(magasin);
    expect(a!.hash_precedent).toBe(GENESE);
    expect(a!.hash_courant).toBe(
      sha256Hex(`${GENESE}|${a!.horodatage}|proprio|INITIALISATION|appareil_maitre|Mon Entreprise`),
    );
    expect(b!.hash_precedent).toBe(a!.hash_courant);
    expect(c!.hash_precedent).toBe(b!.hash_courant);
    expect(a!.horodatage).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  test('une horloge figée ou qui recule donne quand même des horodatages croissants', async () => {
    const figee = new Date('2026-12-01T05:34:10.931Z');
    const magasin = await magasinDeTest();
    const recule = [figee, figee, new Date(figee.getTime() - 60_000)];
    magasin.horloge = () => recule.shift() ?? figee;
    for (let i = 0; i < 3; i++) await ajouterEntreeJournal(magasin, 'u', 'A', 'c', `${i}`);
    const dates = (await listerJournalRecent(magasin)).map((e) => e.horodatage).reverse();
    expect(dates).toEqual([
      '2026-12-01T05:34:10.931Z',
      '2026-12-01T05:34:10.932Z',
      '2026-12-01T05:34:10.933Z',
    ]);
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: true, total: 3 });
  });

  test('des ajouts simultanés ne partagent jamais un prédécesseur', async () => {
    const magasin = await magasinDeTest();
    magasin.horloge = () => new Date('2026-12-01T00:00:00.000Z');
    await Promise.all(
      Array.from({ length: 20 }, (_, i) => ajouterEntreeJournal(magasin, 'u', 'A', 'c', `${i}`)),
    );
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: true, total: 20 });
  });

  test('la liste de l’écran : les 80 plus récentes, la plus récente d’abord', async () => {
    const magasin = await magasinDeTest();
    for (let i = 0; i < 85; i++) await ajouterEntreeJournal(magasin, 'u', 'A', 'c', `${i}`);
    const liste = await listerJournalRecent(magasin);
    expect(liste).toHaveLength(80);
    expect(liste[0]!.details).toBe('84');
    expect(liste[79]!.details).toBe('5');
  });
});

describe('verifierChaineJournal', () => {
  test('journal vide : intact, 0 entrée', async () => {
    expect(await verifierChaineJournal(await magasinDeTest())).toEqual({ intact: true, total: 0 });
  });

  const chaine = (): EntreeJournal[] => {
    const entrees: EntreeJournal[] = [];
    let precedent = GENESE;
    for (let i = 0; i < 5; i++) {
      const base = {
        hash_precedent: precedent,
        horodatage: `2026-12-01T00:00:0${i}.000Z`,
        utilisateur: 'u',
        action: 'A',
        cible: `c${i}`,
        details: `d${i}`,
      };
      const entree = { id: `id-${i}`, ...base, hash_courant: empreinte(base) };
      entrees.push(entree);
      precedent = entree.hash_courant;
    }
    return entrees;
  };

  type Alteration = (e: EntreeJournal[]) => EntreeJournal[];
  const modifier = (k: number, champ: keyof EntreeJournal, valeur: string): Alteration => (e) =>
    e.map((x, i) => (i === k ? { ...x, [champ]: valeur } : x));

  test.each<[string, Alteration, number | undefined]>([
    ['intacte', (e) => e, undefined],
    ['utilisateur de 2', modifier(2, 'utilisateur', 'intrus'), 2],
    ['action de 1', modifier(1, 'action', 'X'), 1],
    ['cible de 3', modifier(3, 'cible', 'X'), 3],
    ['details de 0', modifier(0, 'details', 'X'), 0],
    ['hash_courant de 4', modifier(4, 'hash_courant', 'f'.repeat(64)), 4],
    ['horodatage de 2 sans changer l’ordre', modifier(2, 'horodatage', '2026-12-01T00:00:02.500Z'), 2],
    ['hash_precedent de 1', modifier(1, 'hash_precedent', GENESE), 1],
    ['entrée 2 supprimée', (e) => e.filter((_, i) => i !== 2), 2],
    ['dernière supprimée', (e) => e.slice(0, -1), undefined],
    ['1 et 2 échangées', (e) => [e[0]!, e[2]!, e[1]!, e[3]!, e[4]!], 1],
  ])('%s', (_nom, alterer, index) => {
    const entrees = alterer(chaine());
    const resultat = verifierEntrees(entrees);
    if (index === undefined) expect(resultat).toEqual({ intact: true, total: entrees.length });
    else expect(resultat).toEqual({ intact: false, total: entrees.length, anomalieIndex: index });
  });

  test('une altération dans la base est trouvée à sa place dans l’ordre de la chaîne', async () => {
    const magasin = await journalDeTrois();
    const [, milieu] = await listerJournalRecent(magasin);
    await magasin.base.put('journal', { ...milieu!, details: 'version=2' });
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: false, total: 3, anomalieIndex: 1 });
  });

  /** Six links written by the store, then the raw row of the newest one rewritten as given. */
  async function sixAvecDerniere(alterer: (ligne: Record<string, unknown>) => Record<string, unknown>) {
    const magasin = await magasinDeTest();
    for (let i = 0; i < 6; i++) await ajouterEntreeJournal(magasin, 'u', 'A', 'c', `${i}`);
    const [derniere] = await listerJournalRecent(magasin, 1);
    await magasin.base.put('journal', alterer({ ...derniere! }) as unknown as EntreeJournal);
    return magasin;
  }

  const sansHorodatage = (l: Record<string, unknown>) => {
    const { horodatage: _h, ...reste } = l;
    return reste;
  };

  // The horodatage index leaves out a row whose key is missing or not a key: verification reads the
  // table, counts that row and reports it where it stands in the chain order (first).
  test.each<[string, (l: Record<string, unknown>) => Record<string, unknown>]>([
    ['texte altéré et horodatage supprimé', (l) => sansHorodatage({ ...l, details: 'falsifié' })],
    ['horodatage supprimé seul', sansHorodatage],
    ['horodatage nombre', (l) => ({ ...l, horodatage: 1_796_000_000_000 })],
    ['horodatage liste', (l) => ({ ...l, horodatage: ['2026'] })],
  ])('%s : 6 entrées comptées, anomalie signalée', async (_nom, alterer) => {
    const magasin = await sixAvecDerniere(alterer);
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: false, total: 6, anomalieIndex: 0 });
  });

  test('un horodatage texte mal formé est une anomalie à sa place', async () => {
    // Text sorts as text: "9999…" after every real date, so the fault is the sixth link.
    const magasin = await sixAvecDerniere((l) => ({ ...l, horodatage: '9999-12-01 05:34:10' }));
    expect(await verifierChaineJournal(magasin)).toEqual({ intact: false, total: 6, anomalieIndex: 5 });
  });

  test('un ajout après une ligne sans horodatage prend son prédécesseur dans le même ordre', async () => {
    const magasin = await sixAvecDerniere((l) => ({ ...l, horodatage: ['x'] }));
    const tous = enOrdreChaine((await magasin.base.getAll('journal')) as EntreeJournal[]);
    const dernierValide = tous.at(-1)!;
    const ajoutee = await ajouterEntreeJournal(magasin, 'u', 'B', 'c', 'apres');
    expect(ajoutee.hash_precedent).toBe(dernierValide.hash_courant);
    expect(ajoutee.horodatage > dernierValide.horodatage).toBe(true);
  });
});
