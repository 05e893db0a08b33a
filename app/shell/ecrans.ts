// The screen table: one row per screen the shell can show, with its title, its menu icon, the right
// it needs, and which bars it wears. The title, the gate and the three display flags drive behaviour;
// the other columns document each screen.

import type { DescriptionAction } from '../domain/actions/action';
import { IDS_ECRANS, type IdEcran } from '../domain/navigation';
import type { NomIcone } from '../domain/icones/nomsIcones';

export { IDS_ECRANS, type IdEcran };

export type RoleEcran = 'racine' | 'module_principal' | 'secondaire';

export type BarreEcran = 'superieure' | 'inferieure' | 'contextuelle';

export interface DefinitionEcran extends Pick<DescriptionAction, 'icone' | 'droit' | 'appareilPrincipalSeulement'> {
  readonly ecran: IdEcran;
  readonly role: RoleEcran;
  readonly titreDefaut: string;
  readonly estSecondaire: boolean;
  readonly afficherBarreContextuelle: boolean;
  readonly afficherBarreInferieure: boolean;
  readonly afficherBoutonAccueil: boolean;
  readonly protectionSaisie: boolean;
  readonly barresRequises: readonly BarreEcran[];
  readonly pointsEntree: readonly string[];
  readonly destinationsSortie: readonly string[];
  readonly comportementRetour: string;
  readonly comportementFermer: string;
}

// The four secondary screens reached only from the menus share their entry points and their exits.
const ENTREES_MENUS = ['menu_modules', 'menu_plus'] as const;
const SORTIES_SECONDAIRES = ['precedent', 'accueil'] as const;
const RETOUR_HISTORIQUE = "Dépile l'historique réel";
const FERMER_PRECEDENT = "Revient à l'écran précédent";

function secondaire(
  ecran: IdEcran,
  titreDefaut: string,
  icone: NomIcone,
  descriptif: Pick<DefinitionEcran, 'pointsEntree' | 'destinationsSortie' | 'comportementRetour' | 'droit' | 'appareilPrincipalSeulement'>,
): DefinitionEcran {
  return {
    ecran,
    icone,
    role: 'secondaire',
    titreDefaut,
    estSecondaire: true,
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
    protectionSaisie: false,
    barresRequises: ['superieure', 'contextuelle'],
    comportementFermer: FERMER_PRECEDENT,
    ...descriptif,
  };
}

// A Record over IdEcran makes the compiler refuse a screen id without its row.
export const ECRANS: Readonly<Record<IdEcran, DefinitionEcran>> = {
  accueil: {
    ecran: 'accueil',
    icone: 'accueil',
    role: 'racine',
    titreDefaut: 'Tableau de bord',
    estSecondaire: false,
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
    protectionSaisie: false,
    barresRequises: ['superieure', 'inferieure'],
    pointsEntree: ['demarrage', 'menu_modules', 'menu_plus', 'bouton_accueil'],
    destinationsSortie: ['module', 'parametres', 'equipe', 'journal', 'formation', 'aide', 'apropos', 'creances'],
    comportementRetour: 'Aucun bouton Retour fictif à la racine',
    comportementFermer: 'N/A (racine)',
  },
  module: {
    ecran: 'module',
    role: 'module_principal',
    titreDefaut: 'Module métier',
    estSecondaire: false,
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
    protectionSaisie: true,
    barresRequises: ['superieure', 'inferieure'],
    pointsEntree: ['barre_inferieure', 'menu_modules', 'menu_plus', 'accueil'],
    destinationsSortie: ['formulaire', 'fiche', 'apercu_pdf', 'accueil', 'precedent'],
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: 'Ferme la sous-vue active sans perte silencieuse',
  },
  parametres: secondaire('parametres', 'Paramètres', 'parametres', {
    droit: 'peutGererParametres',
    appareilPrincipalSeulement: true,
    pointsEntree: [...ENTREES_MENUS, 'barre_superieure'],
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: "Dépile l'historique réel sans perte de contexte",
  }),
  equipe: secondaire('equipe', 'Équipe & Wi-Fi local', 'equipe', {
    droit: 'peutGererEquipe',
    appareilPrincipalSeulement: true,
    pointsEntree: ENTREES_MENUS,
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: RETOUR_HISTORIQUE,
  }),
  journal: secondaire('journal', "Journal d'audit SHA-256", 'journal', {
    droit: 'peutVoirAudit',
    appareilPrincipalSeulement: true,
    pointsEntree: ENTREES_MENUS,
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: RETOUR_HISTORIQUE,
  }),
  formation: secondaire('formation', 'Formation hors ligne', 'formation', {
    pointsEntree: [...ENTREES_MENUS, 'module'],
    destinationsSortie: [...SORTIES_SECONDAIRES, 'apercu_pdf'],
    comportementRetour: RETOUR_HISTORIQUE,
  }),
  aide: secondaire('aide', 'Aide interactive', 'aide', {
    pointsEntree: [...ENTREES_MENUS, 'accueil'],
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: RETOUR_HISTORIQUE,
  }),
  creances: secondaire('creances', 'Créances clients', 'client', {
    pointsEntree: ['accueil', ...ENTREES_MENUS],
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: RETOUR_HISTORIQUE,
  }),
  apropos: secondaire('apropos', 'À propos', 'info', {
    pointsEntree: ENTREES_MENUS,
    destinationsSortie: SORTIES_SECONDAIRES,
    comportementRetour: RETOUR_HISTORIQUE,
  }),
};
