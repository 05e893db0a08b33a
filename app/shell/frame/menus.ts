// The entries of the frame's menus (modules drawer, plus drawer, side bar, bottom bar): which
// entries show for the current rights and mode, their labels, and which one is active. Each entry is
// a module of the catalogue or an action of the shell's action table, whose icon, right and
// behaviour it takes; only the label may differ from one menu to another.
import { actionPermise } from '../../domain/actions/action';
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { DefinitionModule } from '../../domain/catalogue/types';
import type { Droits } from '../../domain/droits';
import { estNomIcone } from '../../domain/icones/icones';
import type { NomIcone } from '../../domain/icones/nomsIcones';
import { commandesVerrouillage } from '../../features/accounts/verrou';
import type { Theme } from '../../features/settings/preferencesAffichage';
import { ACTIONS_COQUILLE, type IdActionCoquille } from '../actions';
import type { IdEcran } from '../ecrans';
import type { EtatNavigation } from '../navigation';

export type ActionMenu = { type: 'action'; id: IdActionCoquille } | { type: 'module'; moduleId: string };

export interface EntreeMenu {
  cle: string;
  libelle: string;
  icone?: NomIcone;
  actif: boolean;
  action: ActionMenu;
  destructive?: boolean;
}

export interface SectionMenu {
  titre: string;
  entrees: EntreeMenu[];
}

export interface ContexteMenus {
  navigation: EtatNavigation;
  droits: Droits;
  modeCollaborateur: boolean;
  theme: Theme;
}

function estActif(navigation: EtatNavigation, action: ActionMenu): boolean {
  if (action.type === 'module') return navigation.ecran === 'module' && navigation.moduleCourant === action.moduleId;
  return navigation.ecran === action.id;
}

/** One entry of the action table, under the label this menu gives it. */
function entreeAction(c: ContexteMenus, id: IdActionCoquille, libelle?: string): EntreeMenu {
  const definition = ACTIONS_COQUILLE[id];
  const action: ActionMenu = { type: 'action', id };
  return {
    cle: id === 'accueil' || id === 'theme' || id === 'verrouiller' ? id : `ecran-${id}`,
    libelle: libelle ?? definition.libelle,
    ...(definition.icone ? { icone: definition.icone } : {}),
    actif: estActif(c.navigation, action),
    action,
    ...(definition.destructive ? { destructive: true } : {}),
  };
}

function entreeModule(c: ContexteMenus, module: DefinitionModule, libelle: string): EntreeMenu {
  const action: ActionMenu = { type: 'module', moduleId: module.id };
  return {
    cle: `module-${module.id}`,
    libelle,
    ...(estNomIcone(module.icone) ? { icone: module.icone } : {}),
    actif: estActif(c.navigation, action),
    action,
  };
}

type EcranDeMenu = Exclude<IdEcran, 'accueil' | 'module'> & IdActionCoquille;

/** Screen entries in order, each under its gate; screens not built yet are left out. */
function entreesEcrans(c: ContexteMenus, libelles: Partial<Record<EcranDeMenu, string>>): EntreeMenu[] {
  return (Object.entries(libelles) as [EcranDeMenu, string][])
    .filter(([ecran]) => actionPermise(ACTIONS_COQUILLE[ecran], c.droits, c.modeCollaborateur))
    .map(([ecran, libelle]) => entreeAction(c, ecran, libelle));
}

function entreeTheme(c: ContexteMenus): EntreeMenu {
  const entree = entreeAction(c, 'theme');
  return c.theme === 'clair'
    ? { ...entree, libelle: 'Mode sombre', icone: 'mode-sombre', actif: false }
    : { ...entree, libelle: 'Mode clair', icone: 'mode-clair', actif: false };
}

const entreeVerrou = (c: ContexteMenus, libelle: string): EntreeMenu => ({ ...entreeAction(c, 'verrouiller', libelle), actif: false });

/** The menu entries' texts; they do not name the account, unlike the header's tooltip. */
const textesVerrou = (c: ContexteMenus) => commandesVerrouillage('', c.modeCollaborateur);

const sansVides = (sections: SectionMenu[]) => sections.filter((s) => s.entrees.length > 0);

export function menuModules(c: ContexteMenus): SectionMenu[] {
  return sansVides([
    { titre: 'Navigation', entrees: [entreeAction(c, 'accueil', 'Tableau de bord'), ...entreesEcrans(c, { creances: 'Créances clients' })] },
    { titre: 'Modules métier', entrees: CATALOGUE.map((m) => entreeModule(c, m, m.nom)) },
    {
      titre: 'Administration & Outils',
      entrees: entreesEcrans(c, {
        parametres: 'Paramètres',
        equipe: 'Équipe & Wi-Fi',
        journal: 'Journal SHA-256',
        formation: 'Formation',
        aide: 'Aide interactive',
        apropos: 'À propos',
      }),
    },
    { titre: 'Session & Affichage', entrees: [entreeTheme(c), entreeVerrou(c, textesVerrou(c).menuPrincipal)] },
  ]);
}

export function menuPlus(c: ContexteMenus): SectionMenu[] {
  return sansVides([
    { titre: 'Autres modules', entrees: CATALOGUE.slice(3, 5).map((m) => entreeModule(c, m, m.nom)) },
    {
      titre: 'Administration & Outils',
      entrees: [
        entreeAction(c, 'accueil', 'Tableau de bord'),
        ...entreesEcrans(c, {
          creances: 'Créances clients',
          parametres: 'Paramètres',
          equipe: 'Équipe & Wi-Fi',
          journal: 'Audit SHA-256',
          formation: 'Formation',
          aide: 'Aide',
          apropos: 'À propos',
        }),
      ],
    },
    { titre: 'Affichage & Session', entrees: [entreeTheme(c), entreeVerrou(c, textesVerrou(c).menuPlus)] },
  ]);
}

/** The side bar: full names when wide, short names in the narrow (tablet) bar. */
export function menuLateral(c: ContexteMenus, etroit: boolean): EntreeMenu[] {
  return [
    entreeAction(c, 'accueil', 'Accueil'),
    ...CATALOGUE.map((m) => entreeModule(c, m, etroit ? m.nomCourt : m.nom)),
    ...entreesEcrans(c, { equipe: 'Équipe', journal: 'Audit', formation: 'Formation', aide: 'Aide', apropos: 'À propos' }),
  ];
}

/** The phone's bottom bar: the first three modules, then "Plus". */
export function menuInferieur(c: ContexteMenus, plusOuvert: boolean): EntreeMenu[] {
  return [
    ...CATALOGUE.slice(0, 3).map((m) => entreeModule(c, m, m.nomCourt)),
    { ...entreeAction(c, 'tiroirPlus'), cle: 'plus', actif: plusOuvert },
  ];
}

/** Hidden when the screen has no bottom bar, and on a module while a form or record is shown. */
export function barreInferieureVisible(navigation: EtatNavigation, afficherBarreInferieure: boolean): boolean {
  if (!afficherBarreInferieure) return false;
  return navigation.ecran !== 'module' || navigation.vueEspace === 'liste';
}
