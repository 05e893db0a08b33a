// Navigation rules: back stack, role gates, the unsaved-changes guard, the back request's order of
// precedence, drawers, training mode and unlocking.
import { describe, expect, it, vi } from 'vitest';
import type { IdEcran } from './ecrans';
import { TAILLE_MAX_HISTORIQUE, basculerTiroir, continuerSaisie, creerEtatNavigation, demandeRetour, deverrouiller, entrainerSurFormulaire, memePlace, ouvrirEcran, ouvrirModule, quitterModeFormation, quitterSansEnregistrer, type ContexteRetour, type EffetNavigation, type EtatNavigation, type Place, type ResultatNavigation } from './navigation';
import { TOUS_LES_DROITS, type Droits } from '../domain/droits';

const depart = creerEtatNavigation('module1');
const etat = (changes: Partial<EtatNavigation> = {}): EtatNavigation => ({ ...depart, ...changes });

const ACCUEIL: Place = { ecran: 'accueil' };
const M1: Place = { ecran: 'module', moduleId: 'module1' };
const M2: Place = { ecran: 'module', moduleId: 'module2' };
const AIDE: Place = { ecran: 'aide' };

// One user action; the main device with every right unless a case says otherwise.
type Pas = (e: EtatNavigation) => ResultatNavigation;
const module = (id: string): Pas => (e) => ouvrirModule(e, id);
const ecran = (id: IdEcran, reinitialiser = false): Pas => (e) => ouvrirEcran(e, id, reinitialiser, TOUS_LES_DROITS, false);
const retour: Pas = (e) => demandeRetour(e, {});

function parcourir(pas: readonly Pas[], debut = depart): EtatNavigation {
  return pas.reduce((e, p) => p(e).etat, debut);
}

describe('memePlace', () => {
  it.each<[Place, Place, boolean]>([
    [M1, { ecran: 'module', moduleId: 'module1' }, true],
    [M1, M2, false],
    [{ ecran: 'module' }, { ecran: 'module', moduleId: '' }, true],
    [AIDE, { ecran: 'aide' }, true],
    [AIDE, { ecran: 'apropos' }, false],
  ])('%o = %o → %s', (a, b, egal) => {
    expect(memePlace(a, b)).toBe(egal);
    expect(memePlace(b, a)).toBe(egal);
  });
});

describe('back stack', () => {
  it.each<[string, Pas[], IdEcran, Place[]]>([
    ['a module from home pushes home', [module('module1')], 'module', [ACCUEIL]],
    ['another module pushes the module place', [module('module1'), module('module2')], 'module', [ACCUEIL, M1]],
    ['the module already shown pushes nothing', [module('module1'), module('module1')], 'module', [ACCUEIL]],
    ['the module screen of the current module pushes nothing', [module('module1'), ecran('module')], 'module', [ACCUEIL]],
    ['the screen already shown pushes nothing', [ecran('aide'), ecran('aide')], 'aide', [ACCUEIL]],
    ['a screen other than module is pushed without module id', [ecran('aide'), module('module2')], 'module', [ACCUEIL, AIDE]],
    ['home from deep down empties it', [module('module1'), module('module2'), ecran('aide'), ecran('accueil')], 'accueil', []],
    ['home with reset empties it', [module('module1'), ecran('aide'), ecran('accueil', true)], 'accueil', []],
    ['reset to another screen empties it', [module('module1'), module('module2'), ecran('formation', true)], 'formation', []],
    ['back pops the last place', [module('module1'), module('module2'), ecran('aide'), retour], 'module', [ACCUEIL, M1]],
  ])('%s', (_cas, pas, ecranAttendu, historique) => {
    const fin = parcourir(pas);
    expect(fin.ecran).toBe(ecranAttendu);
    // Strict: a pushed place must not carry a moduleId key it does not need.
    expect(fin.historique).toStrictEqual(historique);
  });

  it(`keeps the last ${TAILLE_MAX_HISTORIQUE} places: the next push drops the oldest`, () => {
    const ids = Array.from({ length: TAILLE_MAX_HISTORIQUE + 1 }, (_, i) => `module${i + 1}`);
    const pleine = parcourir(ids.slice(0, TAILLE_MAX_HISTORIQUE).map(module));
    expect(pleine.historique).toHaveLength(TAILLE_MAX_HISTORIQUE);
    expect(pleine.historique[0]).toEqual(ACCUEIL);

    const apres = module(ids[TAILLE_MAX_HISTORIQUE]!)(pleine).etat;
    expect(apres.historique).toHaveLength(TAILLE_MAX_HISTORIQUE);
    expect(apres.historique[0]).toEqual({ ecran: 'module', moduleId: 'module1' });
    expect(apres.historique.at(-1)).toEqual({ ecran: 'module', moduleId: `module${TAILLE_MAX_HISTORIQUE}` });
  });
});

describe('arriving on a screen', () => {
  // From a record view with a drawer open, so each reset below is visible.
  const avant = etat({ ecran: 'module', vueEspace: 'fiche', tiroirsOuverts: { modules: true, plus: false } });

  it.each<[string, Pas, EffetNavigation[]]>([
    ['a module', module('module2'), [{ type: 'defilerEnHaut' }]],
    ['accueil', ecran('accueil'), [{ type: 'defilerEnHaut' }, { type: 'rafraichirComptes' }]],
    ['parametres', ecran('parametres'), [{ type: 'defilerEnHaut' }, { type: 'rechargerOrientations' }]],
    ['equipe', ecran('equipe'), [{ type: 'defilerEnHaut' }, { type: 'rechargerComptes' }]],
    ['journal', ecran('journal'), [{ type: 'defilerEnHaut' }, { type: 'chargerJournal', nombre: 80 }]],
    ['formation', ecran('formation'), [{ type: 'defilerEnHaut' }]],
    ['the same module', module('module1'), [{ type: 'defilerEnHaut' }]],
  ])('%s: list view, drawers closed, its own effects', (_cas, pas, effets) => {
    const { etat: apres, effets: obtenus } = pas(avant);
    expect(apres.vueEspace).toBe('liste');
    expect(apres.tiroirsOuverts).toEqual({ modules: false, plus: false });
    expect(obtenus).toEqual(effets);
  });
});

describe('role gates', () => {
  const lecteur: Droits = {
    peutEcrire: false,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  };
  const sauf = (droit: keyof Droits): Droits => ({ ...TOUS_LES_DROITS, [droit]: false });

  it.each<[string, IdEcran, Droits, boolean]>([
    ['a reader', 'parametres', lecteur, false],
    ['a reader', 'equipe', lecteur, false],
    ['a reader', 'journal', lecteur, false],
    ['without peutGererParametres', 'parametres', sauf('peutGererParametres'), false],
    ['without peutGererEquipe', 'equipe', sauf('peutGererEquipe'), false],
    ['without peutVoirAudit', 'journal', sauf('peutVoirAudit'), false],
    ['without peutVoirAudit', 'equipe', sauf('peutVoirAudit'), true],
    ['a reader', 'formation', lecteur, true],
    ['a reader', 'aide', lecteur, true],
    ['a reader', 'apropos', lecteur, true],
  ])('%s asking for %s → opened: %s', (_cas, cible, droits, ouvert) => {
    const { etat: apres } = ouvrirEcran(etat(), cible, false, droits, false);
    expect(apres.ecran).toBe(ouvert ? cible : 'accueil');
  });

  it.each<IdEcran>(['parametres', 'equipe', 'journal'])(
    'collaborator mode refuses %s even with every right',
    (cible) => {
      const avant = etat();
      expect(ouvrirEcran(avant, cible, false, TOUS_LES_DROITS, true)).toEqual({ etat: avant, effets: [] });
    },
  );

  it.each<IdEcran>(['accueil', 'formation', 'aide', 'apropos'])('collaborator mode opens %s', (cible) => {
    expect(ouvrirEcran(etat({ ecran: 'module' }), cible, false, TOUS_LES_DROITS, true).etat.ecran).toBe(cible);
  });

  it('a refused request leaves a dirty form alone: no guard dialog for a door that stays shut', () => {
    const avant = etat({ ecran: 'module', espaceModifie: true, vueEspace: 'formulaire' });
    const resultat = ouvrirEcran(avant, 'journal', false, lecteur, false);
    expect(resultat.etat).toBe(avant);
    expect(resultat.effets).toEqual([]);
  });
});

describe('unsaved-changes guard', () => {
  const saisie = etat({
    ecran: 'module',
    moduleCourant: 'module1',
    historique: [ACCUEIL],
    vueEspace: 'formulaire',
    espaceModifie: true,
    tiroirsOuverts: { modules: false, plus: true },
  });

  it.each<[string, Pas]>([
    ['another module', module('module2')],
    ['the same module', module('module1')],
    ['a secondary screen', ecran('aide')],
    ['home with reset', ecran('accueil', true)],
  ])('holds %s, then both answers do what they say', (_cas, pas) => {
    const { etat: retenu, effets } = pas(saisie);
    expect(effets).toEqual([]);
    expect(retenu.dialogueGardeOuvert).toBe(true);
    expect(retenu).toEqual({
      ...saisie,
      navigationEnAttente: retenu.navigationEnAttente,
      dialogueGardeOuvert: true,
      tiroirsOuverts: { modules: false, plus: false },
    });

    // "Continuer la saisie": the form as it was (the drawers were closed when the dialog opened).
    expect(continuerSaisie(retenu)).toEqual({ ...saisie, tiroirsOuverts: { modules: false, plus: false } });

    // "Quitter sans enregistrer": exactly what the same request does on a clean form.
    expect(quitterSansEnregistrer(retenu)).toEqual(pas({ ...saisie, espaceModifie: false }));
  });

  it.each<[string, Partial<EtatNavigation>, boolean]>([
    ['a dirty form on module', { ecran: 'module', espaceModifie: true }, true],
    ['a clean form on module', { ecran: 'module', espaceModifie: false }, false],
    ['a stale dirty flag off module', { ecran: 'aide', espaceModifie: true }, false],
  ])('%s → dialog: %s', (_cas, changes, dialogue) => {
    const { etat: apres } = ouvrirModule(etat(changes), 'module3');
    expect(apres.dialogueGardeOuvert).toBe(dialogue);
    expect(apres.ecran).toBe(dialogue ? changes.ecran : 'module');
    // Once navigated, a stale flag must not guard the new module's clean list.
    expect(apres.espaceModifie).toBe(dialogue);
  });

  it('quitting with nothing held only closes the dialog', () => {
    const { etat: apres, effets } = quitterSansEnregistrer(etat({ ecran: 'module', dialogueGardeOuvert: true }));
    expect(effets).toEqual([]);
    expect(apres).toEqual(etat({ ecran: 'module' }));
  });
});

describe('back request', () => {
  const ETAPES = ['date', 'garde', 'sauvegarde', 'conflits', 'tiroirs', 'espace', 'historique'] as const;
  type Etape = (typeof ETAPES)[number];

  // Everything from `premiere` on is open at once: the step expected to win is the earliest one.
  function scene(premiere: Etape) {
    const actif = (e: Etape) => ETAPES.indexOf(e) >= ETAPES.indexOf(premiere);
    const avant = etat({
      ecran: 'module',
      moduleCourant: 'module2',
      historique: [ACCUEIL, M1],
      vueEspace: actif('espace') ? 'formulaire' : 'liste',
      espaceModifie: actif('garde'),
      navigationEnAttente: actif('garde') ? { type: 'ouvrirModule', moduleId: 'module3' } : null,
      dialogueGardeOuvert: actif('garde'),
      tiroirsOuverts: { modules: actif('tiroirs'), plus: false },
    });
    const espace = vi.fn(() => actif('espace'));
    const contexte: ContexteRetour = {
      selecteurDateOuvert: actif('date'),
      dialogueSauvegardeOuvert: actif('sauvegarde'),
      conflitsEnAttente: actif('conflits'),
      espacePrendLaDemande: espace,
    };
    return { avant, espace, contexte };
  }

  it.each<[Etape, (avant: EtatNavigation) => ResultatNavigation, number]>([
    ['date', (avant) => ({ etat: avant, effets: [{ type: 'fermerSelecteurDate' }] }), 0],
    ['garde', (avant) => ({ etat: { ...avant, navigationEnAttente: null, dialogueGardeOuvert: false }, effets: [] }), 0],
    ['sauvegarde', (avant) => ({ etat: avant, effets: [{ type: 'fermerDialogueSauvegarde' }] }), 0],
    ['conflits', (avant) => ({ etat: avant, effets: [{ type: 'viderConflits' }] }), 0],
    ['tiroirs', (avant) => ({ etat: { ...avant, tiroirsOuverts: { modules: false, plus: false } }, effets: [] }), 0],
    ['espace', (avant) => ({ etat: avant, effets: [] }), 1],
    [
      'historique',
      (avant) => ({ etat: { ...avant, ecran: 'module', moduleCourant: 'module1', historique: [ACCUEIL] }, effets: [] }),
      1,
    ],
  ])('%s wins over every later step', (premiere, attendu, appelsEspace) => {
    const { avant, espace, contexte } = scene(premiere);
    expect(demandeRetour(avant, contexte)).toEqual(attendu(avant));
    // The workspace must not act (leave its form) when an earlier step took the request.
    expect(espace).toHaveBeenCalledTimes(appelsEspace);
  });

  it('closes the plus drawer as well as the modules drawer', () => {
    const avant = etat({ ecran: 'aide', historique: [ACCUEIL], tiroirsOuverts: { modules: false, plus: true } });
    expect(demandeRetour(avant).etat).toEqual({ ...avant, tiroirsOuverts: { modules: false, plus: false } });
  });

  it.each<[string, Partial<EtatNavigation>, Partial<EtatNavigation>, EffetNavigation[]]>([
    ['on accueil with an empty history: nothing', { ecran: 'accueil' }, {}, []],
    ['elsewhere with an empty history: home', { ecran: 'apropos' }, { ecran: 'accueil' }, [{ type: 'rafraichirComptes' }]],
    [
      'a module with an empty history: home',
      { ecran: 'module', moduleCourant: 'module4' },
      { ecran: 'accueil' },
      [{ type: 'rafraichirComptes' }],
    ],
    ['back to home from the history', { ecran: 'aide', historique: [ACCUEIL] }, { ecran: 'accueil', historique: [] }, [{ type: 'rafraichirComptes' }]],
    [
      'back to a module sets it current',
      { ecran: 'journal', moduleCourant: 'module2', historique: [ACCUEIL, M1] },
      { ecran: 'module', moduleCourant: 'module1', historique: [ACCUEIL] },
      [],
    ],
    [
      'back to a screen keeps the current module',
      { ecran: 'module', moduleCourant: 'module2', historique: [ACCUEIL, AIDE] },
      { ecran: 'aide', historique: [ACCUEIL] },
      [],
    ],
    [
      'back to the journal loads its listing again',
      { ecran: 'module', historique: [ACCUEIL, { ecran: 'journal' }] },
      { ecran: 'journal', historique: [ACCUEIL] },
      [{ type: 'chargerJournal', nombre: 80 }],
    ],
    [
      'back to the team screen reads the accounts again',
      { ecran: 'aide', historique: [{ ecran: 'equipe' }] },
      { ecran: 'equipe', historique: [] },
      [{ type: 'rechargerComptes' }],
    ],
    [
      'back to the settings reads the orientations again',
      { ecran: 'journal', historique: [{ ecran: 'parametres' }] },
      { ecran: 'parametres', historique: [] },
      [{ type: 'rechargerOrientations' }],
    ],
    [
      'no guard on the way back: a dirty flag the workspace did not act on is dropped',
      { ecran: 'module', espaceModifie: true, historique: [ACCUEIL] },
      { ecran: 'accueil', historique: [], espaceModifie: false },
      [{ type: 'rafraichirComptes' }],
    ],
  ])('history pop %s', (_cas, changes, attendu, effets) => {
    const avant = etat(changes);
    expect(demandeRetour(avant, { espacePrendLaDemande: () => false })).toEqual({ etat: { ...avant, ...attendu }, effets });
  });

  it('does not offer the request to a workspace that is not on screen', () => {
    const espace = vi.fn(() => true);
    const { etat: apres } = demandeRetour(etat({ ecran: 'aide', historique: [ACCUEIL, M1] }), {
      espacePrendLaDemande: espace,
    });
    expect(espace).not.toHaveBeenCalled();
    expect(apres.ecran).toBe('module');
  });
});

describe('drawers', () => {
  it.each<[string, EtatNavigation['tiroirsOuverts'], 'modules' | 'plus', EtatNavigation['tiroirsOuverts']]>([
    ['opening one', { modules: false, plus: false }, 'modules', { modules: true, plus: false }],
    ['opening one closes the other', { modules: true, plus: false }, 'plus', { modules: false, plus: true }],
    ['toggling the open one closes it', { modules: false, plus: true }, 'plus', { modules: false, plus: false }],
  ])('%s', (_cas, avant, tiroir, apres) => {
    expect(basculerTiroir(etat({ tiroirsOuverts: avant }), tiroir).tiroirsOuverts).toEqual(apres);
  });
});

describe('training mode', () => {
  it('is set from a form, survives navigation, and ends only when switched off', () => {
    const surFormulaire = etat({ ecran: 'module', moduleCourant: 'module1', vueEspace: 'formulaire' });
    const entrainement = entrainerSurFormulaire(surFormulaire, 'module3');
    expect(entrainement).toMatchObject({ modeFormation: true, moduleCourant: 'module3', ecran: 'module' });

    const ailleurs = parcourir([ecran('aide'), retour, ecran('accueil', true), module('module2')], entrainement);
    expect(ailleurs.modeFormation).toBe(true);
    expect(deverrouiller(ailleurs).etat.modeFormation).toBe(true);
    expect(quitterModeFormation(ailleurs).modeFormation).toBe(false);
  });
});

describe('deverrouiller', () => {
  it.each<[string, Partial<EtatNavigation>]>([
    ['the journal with a history', { ecran: 'journal', historique: [ACCUEIL, M1, AIDE] }],
    [
      'a dirty form with the guard dialog open',
      {
        ecran: 'module',
        moduleCourant: 'module2',
        historique: [ACCUEIL],
        vueEspace: 'formulaire',
        espaceModifie: true,
        navigationEnAttente: { type: 'ouvrirEcran', ecran: 'aide', reinitialiser: false },
        dialogueGardeOuvert: true,
        tiroirsOuverts: { modules: true, plus: false },
      },
    ],
  ])('lands on accueil with an empty history, from %s', (_cas, changes) => {
    const verrouille = etat(changes);
    const { etat: apres, effets } = deverrouiller(verrouille);
    expect(apres).toEqual(etat({ moduleCourant: verrouille.moduleCourant }));
    expect(effets).toContainEqual({ type: 'rafraichirComptes' });
    // A form left dirty before the lock must not trigger the guard on the first navigation after it.
    expect(ouvrirModule(apres, 'module3').etat.ecran).toBe('module');
  });
});
