// The list state of one module on a fake store: loading by mode, memory of search/filter/sort,
// deletion with its message and selection, rights, the back request and the alignment tools.
import { describe, expect, test } from 'vitest';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { trouverModule } from '../../domain/catalogue/recherche';
import { lireTombstones, sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import { genererExemples } from '../../domain/store/exemples';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { EspaceTravail } from './espace';
import { creerMemoireListe } from './liste/memoire';
import { TOUS_LES_DROITS, type Droits } from '../../domain/droits';

async function espace(options: { droits?: Droits; modeFormation?: boolean } = {}) {
  const magasin = await magasinDeTest();
  await genererExemples(magasin, 'u');
  await sauvegarderEnregistrement(magasin, 'ordres_reparation', { id: 'p1', nom_client: 'Stagiaire' }, 'u', true);
  const memoire = creerMemoireListe();
  const preferences = creerMagasinMemoire();
  let changements = 0;
  const creer = () =>
    new EspaceTravail({
      magasin,
      module: trouverModule('module1'),
      utilisateur: 'chef',
      droits: options.droits ?? TOUS_LES_DROITS,
      modeFormation: options.modeFormation ?? false,
      memoire,
      preferences,
      surDonneesChangees: () => void changements++,
    });
  const e = creer();
  await e.charger();
  return { e, creer, magasin, preferences, changements: () => changements };
}

describe('EspaceTravail', () => {
  test.each([
    [false, ['ex-module1-1', 'ex-module1-2', 'ex-module1-3']],
    [true, ['p1']],
  ])('training mode %s shows only its own records', async (modeFormation, ids) => {
    const { e } = await espace({ modeFormation });
    expect(e.etat.enregistrements.map((r) => r.id).sort()).toEqual(ids);
  });

  test('search, filter and sort come back when the module is opened again', async () => {
    const { e, creer } = await espace();
    e.majRecherche('corolla');
    expect(e.etat.filtres.map((r) => r.id)).toEqual(['ex-module1-1']);
    e.majFiltreStatut('En réparation');
    e.trierPar('nom_client');
    const encore = creer();
    expect([encore.etat.recherche, encore.etat.filtreStatut, encore.etat.tri]).toEqual([
      'corolla',
      'En réparation',
      { colonne: 'nom_client', sens: 'asc' },
    ]);
    e.effacerFiltres();
    expect(e.etat.filtres).toHaveLength(3);
  });

  test('deleting the selection: tombstones, message, selection emptied, shell told', async () => {
    const { e, magasin, changements } = await espace();
    e.basculerTout();
    expect(e.etat.selection).toHaveLength(3);
    e.demanderSuppressionSelection();
    expect(e.etat.demandeSuppression?.libelle).toBe('3 élément(s) sélectionné(s)');
    await e.confirmerSuppression();
    expect(e.etat).toMatchObject({
      demandeSuppression: null,
      selection: [],
      message: { texte: '3 élément(s) supprimé(s) définitivement.', erreur: false },
    });
    expect(e.etat.enregistrements).toEqual([]);
    expect(await lireTombstones(magasin)).toHaveLength(3);
    expect(changements()).toBe(1);
  });

  test('without the delete right the request is refused with a message', async () => {
    const { e } = await espace({ droits: { ...TOUS_LES_DROITS, peutSupprimer: false } });
    e.demanderSuppression(['ex-module1-1'], 'REP-GRL-001');
    expect(e.etat.demandeSuppression).toBeNull();
    expect(e.etat.message?.texte).toBe("Votre rôle ne permet pas la suppression d'enregistrements.");
  });

  test('the back request closes the tools, then a delete request, then goes to the shell', async () => {
    const { e } = await espace();
    e.basculerOutils();
    e.demanderSuppression(['ex-module1-1'], 'REP-GRL-001');
    expect(e.etat.outilsOuverts).toBe(false); // asking to delete closes the tools
    e.basculerOutils();
    expect(e.prendreRetour()).toBe(true);
    expect([e.etat.outilsOuverts, e.etat.demandeSuppression !== null]).toEqual([false, true]);
    expect(e.prendreRetour()).toBe(true);
    expect(e.etat.demandeSuppression).toBeNull();
    expect(e.prendreRetour()).toBe(false);
  });

  test('the row action sheet closes on the back request, and when the window leaves the phone layout', async () => {
    const { e } = await espace();
    e.ouvrirFeuilleActions('ex-module1-1');
    expect(e.prendreRetour()).toBe(true);
    expect(e.etat.feuilleActions).toBeNull();
    e.ouvrirFeuilleActions('ex-module1-1');
    e.basculerOutils();
    e.majTelephone(true);
    expect([e.etat.feuilleActions, e.etat.outilsOuverts]).toEqual(['ex-module1-1', true]);
    e.majTelephone(false);
    expect([e.etat.feuilleActions, e.etat.outilsOuverts]).toEqual([null, false]);
  });

  test('alignment: opening aims at the first cell; a choice is stored for the module', async () => {
    const { e, creer } = await espace();
    e.basculerAlignement();
    expect(e.etat.cible).toMatchObject({ cleChamp: 'numero_fiche', ligne: 1 });
    expect(e.etat.portee).toBe('cellule');
    e.choisirPortee('colonne');
    e.appliquerAlignement({ h: 'right' });
    expect(e.etat.miseEnPage.colonnes).toEqual({ numero_fiche: { h: 'right' } });
    expect(creer().etat.miseEnPage.colonnes).toEqual({ numero_fiche: { h: 'right' } });
    e.choisirOrientationListe('portrait');
    expect([e.etat.orientationListe, e.etat.orientationListeChangee]).toEqual(['portrait', true]);
    e.reinitialiserAlignement();
    expect(creer().etat.miseEnPage.colonnes).toEqual({});
  });
});

describe('EspaceTravail — form and record view', () => {
  test('a new form gets its defaults, computes as it goes, and keeps a draft when abandoned', async () => {
    const { e, creer } = await espace();
    e.nouveauFormulaire();
    expect(e.etat.vue).toBe('formulaire');
    expect(e.etat.valeurs).toMatchObject({ type_client: 'Particulier', statut: 'Diagnostic en cours' });
    expect(String(e.etat.valeurs.numero_fiche)).toMatch(/^ORD-\d{4}-\d{4}$/);
    e.changerChamp('quantite', 2);
    e.changerChamp('prix_unitaire', 15000);
    e.changerChamp('montant_verse', 40000);
    expect([e.etat.valeurs.montant_total, e.etat.valeurs.reste_a_payer, e.etat.modifie]).toEqual([30000, 0, true]);
    e.quitterVue();
    expect(e.etat.dialogueQuitterOuvert).toBe(true);
    e.abandonner();
    expect([e.etat.vue, e.etat.modifie]).toEqual(['liste', false]);
    const autre = creer();
    autre.nouveauFormulaire();
    expect(autre.etat.valeurs.prix_unitaire).toBe(15000);
  });

  test('saving refuses missing fields, then creates the record and clears the draft', async () => {
    const { e, creer, changements } = await espace();
    e.nouveauFormulaire();
    e.changerChamp('immatriculation_modele', '');
    expect(await e.enregistrer()).toBe(false);
    expect(e.etat.erreurs.immatriculation_modele).toBe('Le champ « Véhicule & Plaque » est obligatoire.');
    for (const [cle, valeur] of Object.entries({ immatriculation_modele: 'BZ-1', nom_client: 'Awa', quantite: 1, prix_unitaire: 5000, montant_verse: 0 }))
      e.changerChamp(cle, valeur);
    expect(await e.enregistrer()).toBe(true);
    expect(e.etat).toMatchObject({ vue: 'liste', message: { texte: 'Enregistrement créé avec succès.', erreur: false } });
    expect(e.etat.enregistrements).toHaveLength(4);
    expect(changements()).toBe(1);
    const autre = creer();
    autre.nouveauFormulaire();
    expect(autre.etat.valeurs.nom_client).toBe('');
  });

  test('editing a sample turns it into a real record at version 2', async () => {
    const { e } = await espace();
    const exemple = e.etat.enregistrements.find((r) => r.id === 'ex-module1-1')!;
    e.ouvrirFiche(exemple);
    expect(e.etat.vue).toBe('fiche');
    e.modifierEnregistrement(exemple);
    expect(e.etat.versionBase).toBe(1);
    e.changerChamp('nom_client', 'M. Lucien (modifié)');
    expect(await e.enregistrer()).toBe(true);
    const sauve = e.etat.enregistrements.find((r) => r.id === 'ex-module1-1')!;
    expect(sauve).toMatchObject({ est_exemple: false, version_enregistrement: 2, nom_client: 'M. Lucien (modifié)' });
    expect(e.etat.message?.texte).toBe('Modifications enregistrées.');
  });

  test('a reader can neither create nor edit', async () => {
    const { e } = await espace({ droits: { ...TOUS_LES_DROITS, peutEcrire: false } });
    e.nouveauFormulaire();
    expect([e.etat.vue, e.etat.message?.texte]).toEqual(['liste', "Rôle Lecteur : la création d'enregistrements n'est pas autorisée."]);
    e.modifierEnregistrement(e.etat.enregistrements[0]!);
    expect(e.etat.message?.texte).toBe("Rôle Lecteur : la modification n'est pas autorisée.");
  });

  test('deleting the shown record closes the record view', async () => {
    const { e } = await espace();
    e.ouvrirFiche(e.etat.enregistrements[0]!);
    e.demanderSuppressionFiche();
    expect(e.etat.demandeSuppression?.libelle).toBe('cette fiche (Ordre de réparation)');
    await e.confirmerSuppression();
    expect([e.etat.vue, e.etat.enregistrements.length]).toEqual(['liste', 2]);
  });
});
