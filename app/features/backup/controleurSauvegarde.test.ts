// The backup dialog's controller on a fake store: export then restore, what a restore replaces and
// what it never touches, and every refusal leaving every table as it was.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { droitsDuRole } from '../../domain/droits';
import { ecrireParametre, placerEnregistrements } from '../../domain/store/acces';
import { verifierChaineJournal } from '../../domain/store/journal';
import { structureDepuis } from '../../domain/structure/structure';
import { chiffrerSauvegarde } from './chiffrement';
import { MESSAGE_PHRASE_COURTE, MESSAGE_RESTAURATION_INVALIDE } from './contenu';
import { ecrireFichier } from './fichier';
import { INSTANT, ITERATIONS, PHRASE, T1, T2, T3, fiches, garage, monter, photo, restaurer, source } from './testSauvegarde';

/** A backup file made outside the app's export, of any content. */
async function fichierDe(contenu: unknown, phrase = PHRASE): Promise<Uint8Array> {
  const f = await chiffrerSauvegarde(new TextEncoder().encode(JSON.stringify(contenu)), phrase, { iterations: ITERATIONS });
  return new Uint8Array(await new Blob(ecrireFichier(f)).arrayBuffer());
}

describe('backup dialog', () => {
  it.each([
    ['abcde', MESSAGE_PHRASE_COURTE, 0],
    ['abcdef', null, 1],
  ])('phrase %j: error %j, %i file saved', async (phrase, erreur, fichiers) => {
    const m = monter(await garage());
    m.c.ouvrirExport();
    m.c.saisirPhrase(phrase);
    await m.c.soumettre();
    expect(m.etat().dialogueSauvegarde?.erreur ?? null).toBe(erreur);
    expect(m.livres).toHaveLength(fichiers);
  });

  it('typing clears the error; "Annuler" and the back action drop the phrase and the file', async () => {
    const m = monter(await garage());
    m.c.ouvrirRestauration(source('{}'));
    m.c.saisirPhrase('abc');
    await m.c.soumettre();
    m.c.saisirPhrase('abcd');
    expect(m.etat().dialogueSauvegarde).toMatchObject({ phrase: 'abcd', erreur: null, mode: 'restauration' });
    expect(m.c.fermerSiOuvert()).toBe(true);
    expect(m.etat().dialogueSauvegarde).toBeNull();
    expect(m.c.fermerSiOuvert()).toBe(false);
  });

  it('without the right to manage settings nothing opens', async () => {
    const m = monter(await garage(), droitsDuRole('gestionnaire'));
    m.c.ouvrirExport();
    expect(m.etat().dialogueSauvegarde).toBeNull();
    expect(m.etat().notice?.erreur).toBe(true);
  });
});

describe('export and restore', () => {
  it('exports every table and the settings, then a wiped store gets them back with one journal entry', async () => {
    const magasin = await garage();
    const m = monter(magasin);
    m.c.ouvrirExport();
    m.c.saisirPhrase(PHRASE);
    await m.c.soumettre();
    expect(m.etat().dialogueSauvegarde).toBeNull();
    expect(m.etat().notice).toEqual({
      texte: `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : /docs/grl-sauvegarde-${INSTANT.getTime()}.talvik.json`,
      erreur: false,
    });
    const avant = await photo(magasin);

    for (const module of CATALOGUE) await magasin.base.clear(module.table);
    await placerEnregistrements(magasin, T2, fiches('nouveau', 2));
    await ecrireParametre(magasin, 'structure', { nomOrganisme: 'Autre' });
    await restaurer(m, m.livres[0]!.octets);

    expect(m.etat().notice).toEqual({ texte: 'Sauvegarde restaurée : 5 module(s), 20 fiche(s).', erreur: false });
    expect(m.etat().dialogueSauvegarde).toBeNull();
    expect(m.etat().structure.nomOrganisme).toBe('Garage du Port');
    expect(m.rafraichirComptes).toHaveBeenCalled();
    const apres = await photo(magasin);
    const { journal: journalApres, ...resteApres } = apres;
    const { journal: journalAvant, ...resteAvant } = avant;
    expect(resteApres).toEqual({ ...resteAvant, parametres: [{ cle: 'structure', valeur: expect.objectContaining({ nomOrganisme: 'Garage du Port' }) }] });
    const nouvelles = (journalApres as { action: string; cible: string; details: string; utilisateur: string }[]).slice((journalAvant ?? []).length);
    expect(nouvelles.map((e) => [e.action, e.cible, e.details, e.utilisateur])).toEqual([
      ['RESTAURATION_SAUVEGARDE', 'base_locale', 'tables=5;lignes=20', 'Patron'],
    ]);
    expect((await verifierChaineJournal(magasin)).intact).toBe(true);
  });

  it('a file of 3 records onto a table of 10 leaves exactly the 3; a file of some tables leaves the others', async () => {
    const magasin = await garage();
    await placerEnregistrements(magasin, T1, fiches('dix', 10));
    const m = monter(magasin);
    const avant = await photo(magasin);
    await restaurer(m, await fichierDe({ application: 'com.talvik.garolan_auto', [T1]: fiches('trois', 3), [T3]: [] }));

    expect(m.etat().notice?.texte).toBe('Sauvegarde restaurée : 2 module(s), 3 fiche(s).');
    const apres = await photo(magasin);
    expect(apres[T1]).toEqual(fiches('trois', 3));
    expect(apres[T3]).toEqual([]);
    for (const t of [T2, ...CATALOGUE.slice(3).map((mod) => mod.table)]) expect(apres[t]).toEqual(avant[t]);
    // No structure in the file: the stored settings and the one in force stay.
    expect(apres['parametres']).toEqual(avant['parametres']);
    expect(m.etat().structure).toEqual(structureDepuis(undefined));
    // Accounts (the owner's PIN), tombstones and invitations are never part of a restore.
    expect(apres['comptes']).toEqual(avant['comptes']);
    expect(apres['meta']).toEqual(avant['meta']);
  });

  it.each([
    ['a wrong phrase', async () => fichierDe({ [T1]: [] }, 'autre-phrase')],
    [
      'one byte of donnees changed',
      async () => {
        const texte = new TextDecoder().decode(await fichierDe({ [T1]: [] }));
        const objet = JSON.parse(texte) as { donnees: number[] };
        objet.donnees[5] = (objet.donnees[5]! + 1) % 256;
        return JSON.stringify(objet, null, 2);
      },
    ],
    ['a text that is not JSON', async () => 'ceci n’est pas une sauvegarde'],
    ['JSON that is not a backup', async () => JSON.stringify({ [T1]: fiches('x', 2) })],
    ['an empty file', async () => ''],
    // The store refuses a record without its key in the third table, after two tables were emptied
    // and refilled in the same transaction.
    ['a record the store refuses in the third table', async () => fichierDe({ [T1]: fiches('a', 1), [T2]: fiches('b', 1), [T3]: [...fiches('c', 2), { nom_client: 'sans id' }] })],
    ['content that is not an object', async () => fichierDe([1, 2, 3])],
  ])('%s: the invalid message, the dialog stays, every table as before', async (_, fabriquer) => {
    const magasin = await garage();
    const m = monter(magasin);
    const avant = await photo(magasin);
    await restaurer(m, await fabriquer());
    expect(m.etat().dialogueSauvegarde).toMatchObject({ erreur: MESSAGE_RESTAURATION_INVALIDE, etape: null });
    expect(m.etat().notice).toBeNull();
    expect(await photo(magasin)).toEqual(avant);
  });

  it('an export whose delivery fails closes the dialog with the delivery message alone', async () => {
    const m = monter(await garage());
    m.livrer.mockResolvedValueOnce({ ok: false, chemin: '', message: "Échec d'enregistrement Windows : disque plein" });
    m.c.ouvrirExport();
    m.c.saisirPhrase(PHRASE);
    await m.c.soumettre();
    expect(m.etat().dialogueSauvegarde).toBeNull();
    expect(m.etat().notice).toEqual({ texte: "Échec d'enregistrement Windows : disque plein", erreur: true });
  });
});
