// The two package buttons of the Équipe screen as data: what they say, their icon and who may use
// them. The buttons and the controller read the same objects.
import type { DescriptionAction } from '../../domain/actions/action';

export const ACTION_EXPORTER_PAQUET = {
  id: 'exporterPaquetSync',
  libelle: 'Exporter paquet sync (.json)',
  icone: 'exporter',
  droit: 'peutGererEquipe',
  appareilPrincipalSeulement: true,
} as const satisfies DescriptionAction;

export const ACTION_IMPORTER_PAQUET = {
  id: 'importerPaquetSync',
  libelle: 'Importer paquet sync (.json)',
  icone: 'importer',
  droit: 'peutGererEquipe',
  appareilPrincipalSeulement: true,
} as const satisfies DescriptionAction;

/** What the import's file chooser offers. */
export const ACCEPTE_PAQUET = 'application/json';
