// The session lock of the window: lock reasons, the inactivity and background watcher over an
// injected clock, and what a lock keeps and throws away. The shell owns the timer and the events;
// every decision is taken here.
import { fermerSession } from './comptes';
import type { MagasinCles } from '../../platform/magasinCles';

export interface Limites {
  inactiviteMs: number;
  arrierePlanMs: number;
  /** How often the shell calls `controler`. */
  periodeControleMs: number;
}

export const LIMITES_APPAREIL_MAITRE: Readonly<Limites> = {
  inactiviteMs: 900_000,
  arrierePlanMs: 900_000,
  periodeControleMs: 15_000,
};

/** On a collaborator's device the same watcher ends the Wi-Fi session instead of locking. */
export const LIMITES_COLLABORATEUR: Readonly<Limites> = {
  inactiviteMs: 300_000,
  arrierePlanMs: 300_000,
  periodeControleMs: 15_000,
};

export type CauseVerrouillage = 'manuel' | 'inactivite' | 'arriere_plan' | 'demarrage';
export type CauseAutomatique = Extract<CauseVerrouillage, 'inactivite' | 'arriere_plan'>;

export const RAISONS_VERROUILLAGE: Readonly<Record<CauseVerrouillage, string>> = {
  manuel: 'Session verrouillée manuellement.',
  inactivite: "Verrouillage automatique après 15 minutes d'inactivité.",
  arriere_plan: 'Verrouillage automatique après 15 minutes en arrière-plan.',
  demarrage: 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
};

/** Shown on the join screen when the collaborator's watcher ends the session. */
export const NOTICES_FIN_SESSION_WIFI: Readonly<Record<CauseAutomatique, string>> = {
  inactivite: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
  arriere_plan: "Session Wi-Fi fermée après 5 minutes d'inactivité.",
};

/** The unlock screen's header line when the caller gives no reason. */
export const RAISON_PAR_DEFAUT = 'Session verrouillée — Déverrouillage local par PIN';

export function texteRaison(raison: string): string {
  return raison === '' ? RAISON_PAR_DEFAUT : raison;
}

/** Instants in milliseconds since 1970, as the injected clock gives them. */
export interface EtatVerrou {
  verrouille: boolean;
  raison: string;
  derniereActivite: number;
  cacheDepuis: number | null;
}

/** Last activity starts at the window's start, whether it opens locked or not. */
export function etatVerrouInitial(maintenant: number, verrouille: boolean, raison = ''): EtatVerrou {
  return { verrouille, raison, derniereActivite: maintenant, cacheDepuis: null };
}

/** Keys typed on the unlock screen are not activity of the locked session. */
export function noterActivite(etat: EtatVerrou, maintenant: number): EtatVerrou {
  return etat.verrouille ? etat : { ...etat, derniereActivite: maintenant };
}

/** The periodic check: only last activity counts, hidden or not. */
export function causeAuControle(
  etat: EtatVerrou,
  maintenant: number,
  limites: Limites = LIMITES_APPAREIL_MAITRE,
): CauseAutomatique | null {
  if (etat.verrouille) return null;
  return maintenant - etat.derniereActivite >= limites.inactiviteMs ? 'inactivite' : null;
}

export function noterFenetreCachee(etat: EtatVerrou, maintenant: number): EtatVerrou {
  return etat.verrouille ? etat : { ...etat, cacheDepuis: maintenant };
}

/**
 * Back from the background: past the limit the caller locks with the background reason; short of
 * it the hidden time is forgotten, so a later short absence starts from zero.
 */
export function noterFenetreVisible(
  etat: EtatVerrou,
  maintenant: number,
  limites: Limites = LIMITES_APPAREIL_MAITRE,
): { etat: EtatVerrou; cause: CauseAutomatique | null } {
  if (etat.verrouille || etat.cacheDepuis === null) return { etat, cause: null };
  if (maintenant - etat.cacheDepuis >= limites.arrierePlanMs) return { etat, cause: 'arriere_plan' };
  return { etat: { ...etat, cacheDepuis: null }, cause: null };
}

export function verrouiller(etat: EtatVerrou, cause: CauseVerrouillage): EtatVerrou {
  return { ...etat, verrouille: true, raison: RAISONS_VERROUILLAGE[cause], cacheDepuis: null };
}

/** The fifteen minutes start again from the unlock, not from the last key pressed before the lock. */
export function deverrouiller(etat: EtatVerrou, maintenant: number): EtatVerrou {
  return { ...etat, verrouille: false, raison: '', derniereActivite: maintenant, cacheDepuis: null };
}

/** Everything that lives outside the screens stays in memory while locked and reappears after. */
export const CONSERVE_AU_VERROUILLAGE = [
  'donneesLocales',
  'parametresDocuments',
  'comptes',
  'partageWifi',
  'echangeWifi',
  'conflitsSynchronisation',
  'dialogueSauvegarde',
] as const;

/** What lives in the screens goes, unsaved input included. */
export const JETE_AU_VERROUILLAGE = ['ecranOuvert', 'listeModule', 'formulaire', 'saisieNonEnregistree', 'menus'] as const;

export type ElementConserve = (typeof CONSERVE_AU_VERROUILLAGE)[number];
export type ElementJete = (typeof JETE_AU_VERROUILLAGE)[number];

export interface ConsequencesVerrouillage {
  raison: string;
  conserver: readonly ElementConserve[];
  jeter: readonly ElementJete[];
  /** A lock never stops on the unsaved-changes dialog, requested or automatic. */
  avertirSaisieNonEnregistree: false;
  /** The Wi-Fi exchange keeps serving collaborators while the window is locked. */
  suspendreEchangeWifi: false;
  ecranApresDeverrouillage: 'accueil';
}

export function consequencesVerrouillage(cause: CauseVerrouillage): ConsequencesVerrouillage {
  return {
    raison: RAISONS_VERROUILLAGE[cause],
    conserver: CONSERVE_AU_VERROUILLAGE,
    jeter: JETE_AU_VERROUILLAGE,
    avertirSaisieNonEnregistree: false,
    suspendreEchangeWifi: false,
    ecranApresDeverrouillage: 'accueil',
  };
}

/** Locking on the main device: the session key goes first, so a reload in between starts locked. */
export function verrouillerSession(
  session: MagasinCles,
  etat: EtatVerrou,
  cause: CauseVerrouillage,
): { etat: EtatVerrou; consequences: ConsequencesVerrouillage } {
  fermerSession(session);
  return { etat: verrouiller(etat, cause), consequences: consequencesVerrouillage(cause) };
}

export interface CommandesVerrouillage {
  nomAccessible: string;
  infobulle: string;
  menuPrincipal: string;
  menuPlus: string;
}

/** The lock controls of the header and menus; on a collaborator's device they end the Wi-Fi session. */
export function commandesVerrouillage(identifiant: string, modeCollaborateur: boolean): CommandesVerrouillage {
  return modeCollaborateur
    ? {
        nomAccessible: 'Déconnecter la session Wi-Fi',
        infobulle: `Déconnexion (${identifiant})`,
        menuPrincipal: 'Déconnexion Wi-Fi',
        menuPlus: 'Déconnexion Wi-Fi',
      }
    : {
        nomAccessible: 'Verrouiller la session',
        infobulle: `Verrouiller (${identifiant})`,
        menuPrincipal: 'Verrouiller la session',
        menuPlus: 'Verrouiller',
      };
}

export interface OptionsVerrou {
  maintenant: () => number | Date;
  limites?: Limites;
  verrouille?: boolean;
  raison?: string;
  /** Told once per automatic lock, so the main device locks and a collaborator's device signs out. */
  surVerrouillageAutomatique?: (cause: CauseAutomatique) => void;
}

export interface Verrou {
  etat(): EtatVerrou;
  activite(): void;
  /** The 15-second tick; answers the cause when it locked. */
  controler(): CauseAutomatique | null;
  fenetreCachee(): void;
  fenetreVisible(): CauseAutomatique | null;
  verrouiller(cause: CauseVerrouillage): void;
  deverrouiller(): void;
}

/** The watcher with its state, for a shell that wires window events and a timer to it. */
export function creerVerrou(options: OptionsVerrou): Verrou {
  const limites = options.limites ?? LIMITES_APPAREIL_MAITRE;
  const maintenant = () => {
    const t = options.maintenant();
    return typeof t === 'number' ? t : t.getTime();
  };
  let etat = etatVerrouInitial(maintenant(), options.verrouille ?? false, options.raison ?? '');

  const automatique = (cause: CauseAutomatique | null) => {
    if (cause === null) return null;
    etat = verrouiller(etat, cause);
    options.surVerrouillageAutomatique?.(cause);
    return cause;
  };

  return {
    etat: () => etat,
    activite() {
      etat = noterActivite(etat, maintenant());
    },
    controler: () => automatique(causeAuControle(etat, maintenant(), limites)),
    fenetreCachee() {
      etat = noterFenetreCachee(etat, maintenant());
    },
    fenetreVisible() {
      const retour = noterFenetreVisible(etat, maintenant(), limites);
      etat = retour.etat;
      return automatique(retour.cause);
    },
    verrouiller(cause) {
      etat = verrouiller(etat, cause);
    },
    deverrouiller() {
      etat = deverrouiller(etat, maintenant());
    },
  };
}
