// The backup's two actions as data, read by the settings card's buttons and by the controller: the
// owner's right to manage settings, on the main device only.
import type { DescriptionAction } from '../../domain/actions/action';

export const ACTIONS_SAUVEGARDE = {
  exporter: {
    id: 'exporterSauvegarde',
    libelle: 'Exporter sauvegarde AES-256-GCM',
    icone: 'exporter',
    droit: 'peutGererParametres',
    appareilPrincipalSeulement: true,
  },
  restaurer: {
    id: 'restaurerSauvegarde',
    libelle: 'Restaurer sauvegarde',
    icone: 'importer',
    droit: 'peutGererParametres',
    appareilPrincipalSeulement: true,
  },
} as const satisfies Record<string, DescriptionAction>;
