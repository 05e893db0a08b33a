// The frame's menus read the action table and the lock texts: entries under their rights, the lock
// entry's words on the main device and on a collaborator's device.
import { describe, expect, it } from 'vitest';
import { TOUS_LES_DROITS, droitsDuRole } from '../../domain/droits';
import { creerEtatNavigation } from '../navigation';
import { menuModules, menuPlus, type ContexteMenus } from './menus';

const contexte = (changement: Partial<ContexteMenus> = {}): ContexteMenus => ({
  navigation: creerEtatNavigation('module1'),
  droits: TOUS_LES_DROITS,
  modeCollaborateur: false,
  theme: 'clair',
  ...changement,
});

const libelles = (sections: ReturnType<typeof menuModules>) => sections.flatMap((s) => s.entrees.map((e) => e.libelle));

describe('menus', () => {
  it.each<[string, Partial<ContexteMenus>, string, string]>([
    ['main device', {}, 'Verrouiller la session', 'Verrouiller'],
    ['collaborator', { modeCollaborateur: true }, 'Déconnexion Wi-Fi', 'Déconnexion Wi-Fi'],
  ])('%s: the lock entry ends each drawer', (_cas, changement, principal, plus) => {
    expect(libelles(menuModules(contexte(changement))).at(-1)).toBe(principal);
    expect(libelles(menuPlus(contexte(changement))).at(-1)).toBe(plus);
  });

  it.each<[string, Partial<ContexteMenus>, string[]]>([
    ['owner', {}, ['Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos']],
    ['manager', { droits: droitsDuRole('gestionnaire') }, ['Journal SHA-256', 'Formation', 'Aide interactive', 'À propos']],
    ['reader', { droits: droitsDuRole('lecteur') }, ['Formation', 'Aide interactive', 'À propos']],
    ['collaborator owner', { modeCollaborateur: true }, ['Formation', 'Aide interactive', 'À propos']],
  ])('%s: administration entries under their rights', (_cas, changement, attendues) => {
    const administration = menuModules(contexte(changement)).find((s) => s.titre === 'Administration & Outils');
    expect(administration?.entrees.map((e) => e.libelle) ?? []).toEqual(attendues);
  });
});
