// The settings screen's actions as data: what each needs, read by its buttons and its controller.
import type { DescriptionAction } from '../../domain/actions/action';

export const ACTIONS_PARAMETRES = {
  enregistrerStructure: {
    id: 'enregistrerStructure',
    libelle: "Enregistrer l'identité",
    icone: 'enregistrer',
    droit: 'peutGererParametres',
  },
  importerVisuel: { id: 'importerVisuel', libelle: 'Importer', icone: 'importer', droit: 'peutGererParametres' },
  genererExemples: { id: 'genererExemples', libelle: 'Générer des exemples', icone: 'ajouter', droit: 'peutEcrire' },
  effacerExemples: { id: 'effacerExemples', libelle: 'Effacer les exemples', icone: 'corbeille', droit: 'peutEcrire' },
} as const satisfies Record<string, DescriptionAction>;
