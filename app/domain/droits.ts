// Roles of the accounts and the rights each grants. Every screen, menu and action reads its rights
// from here through the role of the unlocked account.

export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';
export type RoleCollaborateur = Exclude<Role, 'proprietaire'>;

export const ROLES: readonly Role[] = ['proprietaire', 'gestionnaire', 'operateur', 'lecteur'];

export interface Droits {
  readonly peutEcrire: boolean;
  readonly peutSupprimer: boolean;
  readonly peutGererEquipe: boolean;
  readonly peutGererParametres: boolean;
  readonly peutVoirAudit: boolean;
}

export type Droit = keyof Droits;

/** Every right: what the shell grants while no account exists yet. */
export const TOUS_LES_DROITS: Droits = {
  peutEcrire: true,
  peutSupprimer: true,
  peutGererEquipe: true,
  peutGererParametres: true,
  peutVoirAudit: true,
};

const AUCUN_DROIT: Droits = {
  peutEcrire: false,
  peutSupprimer: false,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: false,
};

const DROITS_PAR_ROLE: Readonly<Record<Role, Droits>> = {
  proprietaire: TOUS_LES_DROITS,
  gestionnaire: { ...AUCUN_DROIT, peutEcrire: true, peutSupprimer: true, peutVoirAudit: true },
  operateur: { ...AUCUN_DROIT, peutEcrire: true },
  lecteur: AUCUN_DROIT,
};

const LIBELLES_ROLE: Readonly<Record<Role, string>> = {
  proprietaire: 'Propriétaire',
  gestionnaire: 'Gestionnaire',
  operateur: 'Opérateur',
  lecteur: 'Lecteur',
};

export function estRole(valeur: unknown): valeur is Role {
  return typeof valeur === 'string' && (ROLES as readonly string[]).includes(valeur);
}

/** A role the system does not know grants nothing rather than failing. */
export function droitsDuRole(role: string): Droits {
  return estRole(role) ? DROITS_PAR_ROLE[role] : AUCUN_DROIT;
}

export function libelleRole(role: string): string {
  return estRole(role) ? LIBELLES_ROLE[role] : LIBELLES_ROLE.lecteur;
}

/** The refusal of an action reached without its right (its button is hidden without it). */
export const MESSAGE_ACTION_REFUSEE = 'Votre rôle ne permet pas cette action.';
