// The settings screen's actions as data (and the dashboard's sample button): what each needs, read
// by its buttons and its controller.
import type { DescriptionAction } from '../../domain/actions/action';

export const ACTIONS_PARAMETRES = {
  enregistrerStructure: {
    id: 'enregistrerStructure',
    libelle: "Enregistrer l'identité",
    icone: 'enregistrer',
    droit: 'peutGererParametres',
  },
  importerVisuel: { id: 'importerVisuel', libelle: 'Importer', icone: 'importer', droit: 'peutGererParametres' },
  // Sample data belongs to the settings, the owner's screen; the dashboard's button for an empty
  // store only needs the right to write.
  genererExemples: {
    id: 'genererExemples',
    libelle: 'Générer des exemples',
    icone: 'ajouter',
    droit: 'peutGererParametres',
  },
  effacerExemples: {
    id: 'effacerExemples',
    libelle: 'Effacer les exemples',
    icone: 'corbeille',
    droit: 'peutGererParametres',
  },
  chargerExemples: {
    id: 'chargerExemples',
    libelle: 'Charger des exemples (5 modules)',
    icone: 'ajouter',
    droit: 'peutEcrire',
    appareilPrincipalSeulement: true,
  },
} as const satisfies Record<string, DescriptionAction>;
