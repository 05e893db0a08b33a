// The shell end to end on a fake store: start, counts, samples, journal screen, start failure.
import { describe, expect, test } from 'vitest';
import { sauvegarderEnregistrement } from '../domain/store/enregistrements';
import { magasinDeTest } from '../domain/store/testMagasin';
import { ControleurCoquille, type DependancesCoquille } from './controleur';
import { dependancesDeTest } from './testCoquille';
import { RAISON_COMPTES_ILLISIBLES } from '../features/accounts/demarrage';
import { droitsDuRole } from '../domain/droits';

async function demarre(changement: Partial<DependancesCoquille> = {}) {
  const controleur = new ControleurCoquille(dependancesDeTest(changement));
  await controleur.demarrer();
  return controleur;
}

describe('ControleurCoquille', () => {
  test('démarre sur l’accueil avec des comptes à zéro et l’identifiant de l’appareil', async () => {
    const c = await demarre({ lireSourceHote: async () => '  abc  ', hotePresent: () => true });
    expect(c.etat).toMatchObject({
      pret: true,
      echec: null,
      comptesModules: { module1: 0, module2: 0, module3: 0, module4: 0, module5: 0 },
      // printf '%s' 'abc|com.talvik.garolan_auto' | sha256sum
      identifiantAppareil: 'GRL-DEC9AAF6',
    });
    expect(c.etat.navigation.ecran).toBe('accueil');
  });

  test('une ligne de compte illisible mène au déverrouillage avec une explication, jamais à l’installation', async () => {
    const c = await demarre({
      ouvrirMagasin: async () => {
        const magasin = await magasinDeTest();
        await magasin.base.put('comptes', { id: 'abime', identifiant: 'Kossi', role: 'proprietaire' });
        return magasin;
      },
    });
    expect(c.etat).toMatchObject({ lignesComptes: 1, comptes: [], verrouille: true, raisonVerrou: RAISON_COMPTES_ILLISIBLES });
  });

  test('un échec au démarrage devient un message', async () => {
    const c = await demarre({ ouvrirMagasin: () => Promise.reject(new Error('disque plein')) });
    expect(c.etat.pret).toBe(false);
    expect(c.etat.echec).toBe("TALVIK Garolan Pro n'a pas pu démarrer (base locale) : disque plein");
  });

  test('exemples : comptes mis à jour et messages ; les fiches de formation ne comptent pas', async () => {
    let magasin: Awaited<ReturnType<typeof magasinDeTest>> | undefined;
    const c = await demarre({
      ouvrirMagasin: async () => (magasin = await magasinDeTest()),
    });
    await c.parametres.genererExemples();
    expect(c.etat.notice).toEqual({ texte: '15 exemples créés.', erreur: false });
    expect(c.etat.comptesModules).toEqual({ module1: 3, module2: 3, module3: 3, module4: 3, module5: 3 });

    await sauvegarderEnregistrement(magasin!, 'caisse_garage', { id: 'f1' }, 'u', true);
    await c.rafraichirComptes();
    expect(c.etat.comptesModules.module5).toBe(3);

    await c.parametres.effacerExemples();
    expect(c.etat.notice?.texte).toBe('15 exemples supprimés (vos fiches réelles sont préservées).');
    expect(c.etat.comptesModules.module1).toBe(0);
  });

  test('le journal se charge à l’arrivée et la vérification garde son message', async () => {
    const c = await demarre();
    await c.parametres.genererExemples();
    await c.ouvrirEcran('journal');
    expect(c.etat.navigation.ecran).toBe('journal');
    expect(c.etat.journal.map((e) => e.action)).toEqual(['GENERATION_EXEMPLES']);
    await c.journal.verifier();
    expect(c.etat.verificationJournal).toEqual({ texte: 'Chaîne SHA-256 intacte (1 entrées).', anomalie: false });
    expect(c.etat.notice).toBeNull();

    await c.retour();
    expect(c.etat.navigation.ecran).toBe('accueil');
  });

  test('an open A4 viewer takes the back request before the screen does', async () => {
    const c = await demarre();
    await c.ouvrirModule('module1');
    const { trouverModule } = await import('../domain/catalogue/recherche');
    c.documents.ouvrirApercu({ module: trouverModule('module1'), enregistrements: [{ id: 'r1' }], type: 'fiche' });
    expect(c.etat.apercu).not.toBeNull();
    await c.retour();
    expect(c.etat.apercu).toBeNull();
    expect(c.etat.navigation.ecran).toBe('module');
    await c.retour();
    expect(c.etat.navigation.ecran).toBe('accueil');
  });

  test('un formulaire modifié retient la navigation jusqu’à la réponse', async () => {
    const c = await demarre();
    await c.ouvrirModule('module2');
    c.signalerEspaceModifie(true);
    await c.ouvrirEcran('journal');
    expect(c.etat.navigation).toMatchObject({ ecran: 'module', dialogueGardeOuvert: true });
    c.continuerSaisie();
    expect(c.etat.navigation).toMatchObject({ ecran: 'module', dialogueGardeOuvert: false, espaceModifie: true });
    await c.ouvrirEcran('journal');
    await c.quitterSansEnregistrer();
    expect(c.etat.navigation).toMatchObject({ ecran: 'journal', espaceModifie: false });
  });
});

describe('ControleurCoquille — rights hold on the actions, not only in the menus', () => {
  test('a reader reaching sample generation or the settings save is refused', async () => {
    const { SAISIE_ASSISTANT_INITIALE } = await import('../features/accounts/assistant');
    const c = await demarre();
    await c.comptes.terminerAssistant({ ...SAISIE_ASSISTANT_INITIALE, identifiant: 'Chef', pin: '123456', etape: 2 });
    // Stand in for a reader without going through the team screen.
    (c as unknown as { modifier(x: object): void }).modifier({
      droits: { peutEcrire: false, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false },
    });
    await c.parametres.genererExemples();
    expect(c.etat.notice).toEqual({ texte: 'Votre rôle ne permet pas cette action.', erreur: true });
    expect(c.etat.comptesModules.module1).toBe(0);
    await c.parametres.enregistrerStructure({ ...c.etat.structure, nomOrganisme: 'Pirate' });
    expect(c.etat.notice?.erreur).toBe(true);
    await c.ouvrirEcran('parametres');
    expect(c.etat.navigation.ecran).toBe('accueil');
  });

  test('a manager may load samples on the empty dashboard, never generate or erase them from the settings', async () => {
    const { SAISIE_ASSISTANT_INITIALE } = await import('../features/accounts/assistant');
    const c = await demarre();
    await c.comptes.terminerAssistant({ ...SAISIE_ASSISTANT_INITIALE, identifiant: 'Chef', pin: '123456', etape: 2 });
    (c as unknown as { modifier(x: object): void }).modifier({ droits: droitsDuRole('gestionnaire') });
    await c.parametres.effacerExemples();
    expect(c.etat.notice).toEqual({ texte: 'Votre rôle ne permet pas cette action.', erreur: true });
    await c.parametres.genererExemples();
    expect(c.etat.notice?.erreur).toBe(true);
    expect(c.etat.comptesModules.module1).toBe(0);
    await c.parametres.chargerExemples();
    expect(c.etat.comptesModules.module1).toBe(3);
    await c.parametres.effacerExemples();
    expect(c.etat.comptesModules.module1).toBe(3);
  });

  test('waiting conflicts take the back request before the screen: the queue empties, the screen stays', async () => {
    const c = await demarre();
    await c.ouvrirEcran('journal');
    const conflit = { table: 'ordres_reparation', id: 'r1', local: { id: 'r1' }, distant: { id: 'r1', x: 1 }, source: 'paquet' } as const;
    c.sync.conflits.ajouter([conflit, { ...conflit, id: 'r2' }, { ...conflit, id: 'r3' }]);
    await c.retour();
    expect(c.etat.conflits).toEqual([]);
    expect(c.etat.navigation.ecran).toBe('journal');
    await c.retour();
    expect(c.etat.navigation.ecran).toBe('accueil');
  });
});
