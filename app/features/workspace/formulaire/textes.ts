// Every text the record form and the record view show: titles, buttons, the leave dialog, role
// refusals and save outcomes. Kept together so that wording changes in one place.
import type { DefinitionModule } from '../../../domain/catalogue/types';
import type { VueEspace } from '../../../domain/navigation';

export const titreFormulaire = (module: DefinitionModule, edition: boolean): string =>
  `${edition ? 'Modifier' : 'Enregistrer'} — ${module.objetCentral}`;

/** Title of the phone context bar; the list has none of its own, it keeps the module's name. */
export function titreContexte(module: DefinitionModule, vue: VueEspace, edition: boolean): string {
  switch (vue) {
    case 'formulaire':
      return `${edition ? 'Modifier' : 'Nouveau'} · ${module.objetCentral}`;
    case 'fiche':
      return `Fiche · ${module.objetCentral}`;
    case 'liste':
      return module.nomCourt;
  }
}

export const TITRE_DIALOGUE_QUITTER = 'Modifications non enregistrées';
export const TEXTE_DIALOGUE_QUITTER =
  'Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?';
export const BOUTON_CONTINUER = 'Continuer la saisie';
export const BOUTON_ABANDONNER = 'Abandonner';
export const BOUTON_ENREGISTRER = 'Enregistrer';
export const BOUTON_METTRE_A_JOUR = 'Mettre à jour';
export const BOUTON_ANNULER = 'Annuler';
export const BOUTON_RETOUR = 'Retour';
export const BOUTON_FERMER = 'Fermer';
export const BOUTON_RETOUR_LISTE = 'Retour à la liste';
export const BOUTON_S_ENTRAINER = "S'entraîner sur ce formulaire";
export const OPTION_VIDE = 'Sélectionner...';

export const REFUS_CREATION = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const REFUS_MODIFICATION = "Rôle Lecteur : la modification n'est pas autorisée.";
export const REFUS_ENREGISTREMENT = 'Rôle Lecteur : enregistrement refusé (lecture seule).';

export const MESSAGE_MODIFICATION = 'Modifications enregistrées.';
export const MESSAGE_CREATION = 'Enregistrement créé avec succès.';
export const MESSAGE_ECHEC_ENREGISTREMENT = 'Enregistrement non appliqué.';
export const MESSAGE_CONFLIT = 'Conflit détecté : choisissez la version dans la fenêtre de résolution.';
export const MESSAGE_HORS_LIGNE =
  'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.';
export const MESSAGE_REFUS_MAITRE = "Enregistrement refusé par l'appareil maître.";

export const messageObligatoire = (libelle: string): string => `Le champ « ${libelle} » est obligatoire.`;
export const messageNegatif = (libelle: string): string => `Le champ « ${libelle} » ne peut pas être négatif.`;

export const BOUTON_SUPPRIMER = 'Supprimer';
export const BOUTON_MODIFIER = 'Modifier';
export const BOUTON_WHATSAPP = 'WhatsApp';
export const BOUTON_APERCU = 'Aperçu';
export const BOUTON_IMPRIMER = 'Imprimer';
export const BOUTON_EXPORTER_PDF = 'Exporter PDF';
/** On a phone the file would land in a downloads folder nobody opens; the viewer shows it instead. */
export const BOUTON_PDF_INTERNE = 'PDF interne';
