// The entries of the frame's menus (modules drawer, plus drawer, side bar, bottom bar): which
// entries show for the current rights and mode, their labels, and which one is active.
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { DefinitionModule } from '../../domain/catalogue/types';
import type { IdEcran } from '../ecrans';
import { ecranAutorise, type EtatNavigation } from '../navigation';
import { estNomIcone } from '../../ui/icones';
import type { NomIcone } from '../../ui/nomsIcones';
import type { Theme } from '../../features/settings/preferencesAffichage';
import { type Droits } from '../../domain/droits';

export type ActionMenu =
  | { type: 'accueil' }
  | { type: 'module'; moduleId: string }
  | { type: 'ecran'; ecran: IdEcran }
  | { type: 'theme' }
  | { type: 'tiroirPlus' }
  | { type: 'verrouiller' };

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

/** Screens that exist in this build; the others stay out of the menus until they do. */
export const ECRANS_DISPONIBLES: ReadonlySet<IdEcran> = new Set<IdEcran>([
  'accueil',
  'module',
  'parametres',
  'equipe',
  'journal',
]);

function entreeVerrou(libelle: string): EntreeMenu {
  return { cle: 'verrouiller', libelle, icone: 'cadenas', actif: false, action: { type: 'verrouiller' }, destructive: true };
}

function estActif(navigation: EtatNavigation, action: ActionMenu): boolean {
  switch (action.type) {
    case 'accueil':
      return navigation.ecran === 'accueil';
    case 'module':
      return navigation.ecran === 'module' && navigation.moduleCourant === action.moduleId;
    case 'ecran':
      return navigation.ecran === action.ecran;
    default:
      return false;
  }
}

const ICONES_ECRANS: Partial<Record<IdEcran, NomIcone>> = {
  parametres: 'parametres',
  equipe: 'equipe',
  journal: 'journal',
  formation: 'formation',
  aide: 'aide',
  apropos: 'info',
};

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

function entreeAccueil(c: ContexteMenus, libelle: string): EntreeMenu {
  const action: ActionMenu = { type: 'accueil' };
  return { cle: 'accueil', libelle, icone: 'accueil', actif: estActif(c.navigation, action), action };
}

/** Screen entries in order, each under its gate; screens not built yet are left out. */
function entreesEcrans(c: ContexteMenus, libelles: Partial<Record<IdEcran, string>>): EntreeMenu[] {
  const entrees: EntreeMenu[] = [];
  for (const [ecran, libelle] of Object.entries(libelles) as [IdEcran, string][]) {
    if (!ECRANS_DISPONIBLES.has(ecran) || !ecranAutorise(ecran, c.droits, c.modeCollaborateur)) continue;
    const action: ActionMenu = { type: 'ecran', ecran };
    const icone = ICONES_ECRANS[ecran];
    entrees.push({
      cle: `ecran-${ecran}`,
      libelle,
      ...(icone ? { icone } : {}),
      actif: estActif(c.navigation, action),
      action,
    });
  }
  return entrees;
}

function entreeTheme(c: ContexteMenus): EntreeMenu {
  return c.theme === 'clair'
    ? { cle: 'theme', libelle: 'Mode sombre', icone: 'mode-sombre', actif: false, action: { type: 'theme' } }
    : { cle: 'theme', libelle: 'Mode clair', icone: 'mode-clair', actif: false, action: { type: 'theme' } };
}

const sansVides = (sections: SectionMenu[]) => sections.filter((s) => s.entrees.length > 0);

export function menuModules(c: ContexteMenus): SectionMenu[] {
  return sansVides([
    { titre: 'Navigation', entrees: [entreeAccueil(c, 'Tableau de bord')] },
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
    { titre: 'Session & Affichage', entrees: [entreeTheme(c), entreeVerrou('Verrouiller la session')] },
  ]);
}

export function menuPlus(c: ContexteMenus): SectionMenu[] {
  return sansVides([
    { titre: 'Autres modules', entrees: CATALOGUE.slice(3, 5).map((m) => entreeModule(c, m, m.nom)) },
    {
      titre: 'Administration & Outils',
      entrees: [
        entreeAccueil(c, 'Tableau de bord'),
        ...entreesEcrans(c, {
          parametres: 'Paramètres',
          equipe: 'Équipe & Wi-Fi',
          journal: 'Audit SHA-256',
          formation: 'Formation',
          aide: 'Aide',
          apropos: 'À propos',
        }),
      ],
    },
    { titre: 'Affichage & Session', entrees: [entreeTheme(c), entreeVerrou('Verrouiller')] },
  ]);
}

/** The side bar: full names when wide, short names in the narrow (tablet) bar. */
export function menuLateral(c: ContexteMenus, etroit: boolean): EntreeMenu[] {
  return [
    entreeAccueil(c, 'Accueil'),
    ...CATALOGUE.map((m) => entreeModule(c, m, etroit ? m.nomCourt : m.nom)),
    ...entreesEcrans(c, { equipe: 'Équipe', journal: 'Audit', formation: 'Formation', aide: 'Aide', apropos: 'À propos' }),
  ];
}

/** The phone's bottom bar: the first three modules, then "Plus". */
export function menuInferieur(c: ContexteMenus, plusOuvert: boolean): EntreeMenu[] {
  return [
    ...CATALOGUE.slice(0, 3).map((m) => entreeModule(c, m, m.nomCourt)),
    { cle: 'plus', libelle: 'Plus', icone: 'bouton-plus', actif: plusOuvert, action: { type: 'tiroirPlus' } },
  ];
}

/** Hidden when the screen has no bottom bar, and on a module while a form or record is shown. */
export function barreInferieureVisible(navigation: EtatNavigation, afficherBarreInferieure: boolean): boolean {
  if (!afficherBarreInferieure) return false;
  return navigation.ecran !== 'module' || navigation.vueEspace === 'liste';
}
