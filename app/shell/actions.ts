// The shell's actions as data: one object per menu entry or frame button, with its label, icon, the
// right it needs and what it does. The menus show them, the controller checks the same object before
// running one, and the screens' gates come from the screen table these rows are made of.
import type { DescriptionAction } from '../domain/actions/action';
import { commandesVerrouillage } from '../features/accounts/verrou';
import type { ControleurCoquille } from './controleur';
import { ECRANS, type IdEcran } from './ecrans';

export interface ActionCoquille extends DescriptionAction {
  executer(c: ControleurCoquille): void | Promise<void>;
}

type EcranDeMenu = Exclude<IdEcran, 'accueil' | 'module'>;
export type IdActionCoquille = 'accueil' | EcranDeMenu | 'theme' | 'tiroirPlus' | 'verrouiller';

function actionEcran(ecran: EcranDeMenu): ActionCoquille {
  const { titreDefaut, icone, droit, appareilPrincipalSeulement } = ECRANS[ecran];
  return {
    id: ecran,
    libelle: titreDefaut,
    ...(icone ? { icone } : {}),
    ...(droit ? { droit } : {}),
    ...(appareilPrincipalSeulement ? { appareilPrincipalSeulement } : {}),
    executer: (c) => c.ouvrirEcran(ecran),
  };
}

export const ACTIONS_COQUILLE: Readonly<Record<IdActionCoquille, ActionCoquille>> = {
  accueil: { id: 'accueil', libelle: 'Tableau de bord', icone: 'accueil', executer: (c) => c.ouvrirEcran('accueil', true) },
  parametres: actionEcran('parametres'),
  equipe: actionEcran('equipe'),
  journal: actionEcran('journal'),
  formation: actionEcran('formation'),
  aide: actionEcran('aide'),
  apropos: actionEcran('apropos'),
  creances: actionEcran('creances'),
  theme: {
    id: 'theme',
    libelle: 'Mode sombre',
    icone: 'mode-sombre',
    executer: (c) => {
      c.parametres.basculerTheme();
      c.fermerTiroirs();
    },
  },
  tiroirPlus: { id: 'tiroirPlus', libelle: 'Plus', icone: 'bouton-plus', executer: (c) => c.basculerTiroir('plus') },
  verrouiller: {
    id: 'verrouiller',
    libelle: commandesVerrouillage('', false).menuPrincipal,
    icone: 'cadenas',
    destructive: true,
    executer: (c) => c.verrouiller(),
  },
};
