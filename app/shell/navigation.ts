// Navigation state of the shell and its transitions: screens, back stack, unsaved-changes guard, back
// request, drawers and training mode. Pure: each transition returns the next state and the side effects
// (scrolling, reloads) the shell must run, so every rule is testable without a screen.
import { actionPermise } from '../domain/actions/action';
import type { Droits } from '../domain/droits';
import { ECRANS } from './ecrans';
import type { IdEcran, VueEspace } from '../domain/navigation';

/** A place of the back stack; `moduleId` only on the `module` screen. */
export interface Place {
  readonly ecran: IdEcran;
  readonly moduleId?: string;
}

export type ActionNavigation =
  | { readonly type: 'ouvrirModule'; readonly moduleId: string }
  | { readonly type: 'ouvrirEcran'; readonly ecran: IdEcran; readonly reinitialiser: boolean };

export interface TiroirsOuverts {
  readonly modules: boolean;
  readonly plus: boolean;
}

export interface EtatNavigation {
  readonly ecran: IdEcran;
  readonly moduleCourant: string;
  readonly historique: readonly Place[];
  readonly vueEspace: VueEspace;
  /** The workspace holds a form with unsaved changes. */
  readonly espaceModifie: boolean;
  /** The navigation the guard dialog holds back until the user answers. */
  readonly navigationEnAttente: ActionNavigation | null;
  readonly dialogueGardeOuvert: boolean;
  readonly tiroirsOuverts: TiroirsOuverts;
  readonly modeFormation: boolean;
}

export const NOMBRE_ENTREES_JOURNAL_A_L_ARRIVEE = 80;

export type EffetNavigation =
  | { readonly type: 'defilerEnHaut' }
  /** Records per module (the dashboard figures), not the user accounts. */
  | { readonly type: 'rafraichirComptes' }
  /** The user accounts, for the team screen. */
  | { readonly type: 'rechargerComptes' }
  | { readonly type: 'rechargerOrientations' }
  | { readonly type: 'chargerJournal'; readonly nombre: number }
  | { readonly type: 'fermerSelecteurDate' }
  | { readonly type: 'fermerDialogueSauvegarde' }
  | { readonly type: 'viderConflits' };

export interface ResultatNavigation {
  readonly etat: EtatNavigation;
  readonly effets: readonly EffetNavigation[];
}

export const TITRE_DIALOGUE_GARDE = 'Modifications non enregistrées';
export const TEXTE_DIALOGUE_GARDE =
  'Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?';
export const BOUTON_CONTINUER_SAISIE = 'Continuer la saisie';
export const BOUTON_QUITTER_SANS_ENREGISTRER = 'Quitter sans enregistrer';

export const TAILLE_MAX_HISTORIQUE = 40;

const TIROIRS_FERMES: TiroirsOuverts = { modules: false, plus: false };

/** `moduleInitial` is the first module of the catalogue, shown when the `module` screen first opens. */
export function creerEtatNavigation(moduleInitial: string): EtatNavigation {
  return {
    ecran: 'accueil',
    moduleCourant: moduleInitial,
    historique: [],
    vueEspace: 'liste',
    espaceModifie: false,
    navigationEnAttente: null,
    dialogueGardeOuvert: false,
    tiroirsOuverts: TIROIRS_FERMES,
    modeFormation: false,
  };
}

function place(ecran: IdEcran, moduleId: string): Place {
  return ecran === 'module' ? { ecran, moduleId } : { ecran };
}

export function placeCourante(etat: EtatNavigation): Place {
  return place(etat.ecran, etat.moduleCourant);
}

export function memePlace(a: Place, b: Place): boolean {
  return a.ecran === b.ecran && (a.moduleId ?? '') === (b.moduleId ?? '');
}

function empiler(historique: readonly Place[], p: Place): readonly Place[] {
  return [...historique, p].slice(-TAILLE_MAX_HISTORIQUE);
}

/** The menus hide what this refuses; the check here stops a stale or forged request as well. */
export function ecranAutorise(ecran: IdEcran, droits: Droits, modeCollaborateur: boolean): boolean {
  return actionPermise(ECRANS[ecran], droits, modeCollaborateur);
}

function effetsArrivee(ecran: IdEcran): EffetNavigation[] {
  switch (ecran) {
    case 'accueil':
      return [{ type: 'rafraichirComptes' }];
    case 'parametres':
      return [{ type: 'rechargerOrientations' }];
    case 'equipe':
      return [{ type: 'rechargerComptes' }];
    case 'journal':
      return [{ type: 'chargerJournal', nombre: NOMBRE_ENTREES_JOURNAL_A_L_ARRIVEE }];
    default:
      return [];
  }
}

/** Runs a navigation that has already passed the role gates and the guard. */
function executer(etat: EtatNavigation, action: ActionNavigation): ResultatNavigation {
  const cible =
    action.type === 'ouvrirModule' ? place('module', action.moduleId) : place(action.ecran, etat.moduleCourant);
  const videHistorique = action.type === 'ouvrirEcran' && (action.reinitialiser || action.ecran === 'accueil');
  const courante = placeCourante(etat);
  const historique = videHistorique
    ? []
    : memePlace(courante, cible)
      ? etat.historique
      : empiler(etat.historique, courante);
  return {
    etat: {
      ...etat,
      ecran: cible.ecran,
      moduleCourant: cible.moduleId ?? etat.moduleCourant,
      historique,
      vueEspace: 'liste',
      espaceModifie: false,
      tiroirsOuverts: TIROIRS_FERMES,
    },
    effets: [{ type: 'defilerEnHaut' }, ...effetsArrivee(cible.ecran)],
  };
}

function garder(etat: EtatNavigation, action: ActionNavigation): ResultatNavigation {
  if (etat.ecran === 'module' && etat.espaceModifie) {
    return {
      etat: { ...etat, navigationEnAttente: action, dialogueGardeOuvert: true, tiroirsOuverts: TIROIRS_FERMES },
      effets: [],
    };
  }
  return executer(etat, action);
}

export function ouvrirModule(etat: EtatNavigation, moduleId: string): ResultatNavigation {
  return garder(etat, { type: 'ouvrirModule', moduleId });
}

/** A refused request does nothing and says nothing: the user never had the entry to ask with. */
export function ouvrirEcran(
  etat: EtatNavigation,
  ecran: IdEcran,
  reinitialiser: boolean,
  droits: Droits,
  modeCollaborateur: boolean,
): ResultatNavigation {
  if (!ecranAutorise(ecran, droits, modeCollaborateur)) return { etat, effets: [] };
  return garder(etat, { type: 'ouvrirEcran', ecran, reinitialiser });
}

/** "Continuer la saisie": the held navigation is dropped and the form stays exactly as it was. */
export function continuerSaisie(etat: EtatNavigation): EtatNavigation {
  return { ...etat, navigationEnAttente: null, dialogueGardeOuvert: false };
}

/** "Quitter sans enregistrer": the changes are abandoned and the held navigation runs as asked. */
export function quitterSansEnregistrer(etat: EtatNavigation): ResultatNavigation {
  const action = etat.navigationEnAttente;
  const sansDialogue = { ...continuerSaisie(etat), espaceModifie: false };
  // The gates already passed when the action was held, so it runs without asking them again.
  return action ? executer(sansDialogue, action) : { etat: sansDialogue, effets: [] };
}

/**
 * What lies above the frame when the user asks to go back. The overlays belong to other screens;
 * the shell only learns whether each is open.
 */
export interface ContexteRetour {
  readonly selecteurDateOuvert?: boolean | undefined;
  readonly dialogueSauvegardeOuvert?: boolean | undefined;
  readonly conflitsEnAttente?: boolean | undefined;
  /**
   * Offers the request to the workspace, which answers whether it took it (closed its own dialog or
   * went back to its list). A function, not a flag: the workspace must not act when an earlier step wins.
   */
  readonly espacePrendLaDemande?: (() => boolean) | undefined;
}

export function demandeRetour(etat: EtatNavigation, contexte: ContexteRetour = {}): ResultatNavigation {
  if (contexte.selecteurDateOuvert) return { etat, effets: [{ type: 'fermerSelecteurDate' }] };
  if (etat.dialogueGardeOuvert) return { etat: continuerSaisie(etat), effets: [] };
  if (contexte.dialogueSauvegardeOuvert) return { etat, effets: [{ type: 'fermerDialogueSauvegarde' }] };
  if (contexte.conflitsEnAttente) return { etat, effets: [{ type: 'viderConflits' }] };
  if (etat.tiroirsOuverts.modules || etat.tiroirsOuverts.plus) {
    return { etat: fermerTiroirs(etat), effets: [] };
  }
  // The workspace is only on screen on `module`; a handler left over from it must not answer elsewhere.
  if (etat.ecran === 'module' && contexte.espacePrendLaDemande?.()) return { etat, effets: [] };

  const derniere = etat.historique.at(-1);
  if (derniere === undefined && etat.ecran === 'accueil') return { etat, effets: [] };
  const cible: Place = derniere ?? { ecran: 'accueil' };
  // No guard here: the workspace was offered the request first and left its form already.
  return {
    etat: {
      ...etat,
      historique: etat.historique.slice(0, -1),
      ecran: cible.ecran,
      moduleCourant: cible.ecran === 'module' && cible.moduleId !== undefined ? cible.moduleId : etat.moduleCourant,
      vueEspace: 'liste',
      espaceModifie: false,
    },
    // Arriving by the way back reloads the screen as arriving forwards does.
    effets: effetsArrivee(cible.ecran),
  };
}

export function signalerEspaceModifie(etat: EtatNavigation, modifie: boolean): EtatNavigation {
  return { ...etat, espaceModifie: modifie };
}

export function signalerVueEspace(etat: EtatNavigation, vue: VueEspace): EtatNavigation {
  return { ...etat, vueEspace: vue };
}

/** The workspace's "train on this form": practice happens on the module the form belongs to. */
export function entrainerSurFormulaire(etat: EtatNavigation, moduleId: string): EtatNavigation {
  return { ...etat, moduleCourant: moduleId, modeFormation: true };
}

export function quitterModeFormation(etat: EtatNavigation): EtatNavigation {
  return { ...etat, modeFormation: false };
}

export function fermerTiroirs(etat: EtatNavigation): EtatNavigation {
  return { ...etat, tiroirsOuverts: TIROIRS_FERMES };
}

/** The two drawers never show together: opening one closes the other. */
export function basculerTiroir(etat: EtatNavigation, tiroir: keyof TiroirsOuverts): EtatNavigation {
  const ouvrir = !etat.tiroirsOuverts[tiroir];
  return { ...etat, tiroirsOuverts: { ...TIROIRS_FERMES, [tiroir]: ouvrir } };
}

/**
 * After the unlock screen: always the dashboard with an empty history, whatever was shown when the
 * session locked. The workspace was gone while locked, so its form state and any held navigation go too.
 */
export function deverrouiller(etat: EtatNavigation): ResultatNavigation {
  return {
    etat: {
      ...etat,
      ecran: 'accueil',
      historique: [],
      vueEspace: 'liste',
      espaceModifie: false,
      navigationEnAttente: null,
      dialogueGardeOuvert: false,
      tiroirsOuverts: TIROIRS_FERMES,
    },
    effets: [{ type: 'defilerEnHaut' }, ...effetsArrivee('accueil')],
  };
}
