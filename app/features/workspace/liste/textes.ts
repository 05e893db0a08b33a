// Every French text of the module workspace's list view, in one place so the view, its tests and
// the end-to-end page models read the same words.
import type { DefinitionModule } from '../../../domain/catalogue/types';

export const TEXTE_CHARGEMENT_LISTE = 'Chargement des données locales...';
export const texteAucunElement = (nomModule: string): string => `Aucun élément enregistré dans ${nomModule}.`;
export const TEXTE_AUCUN_RESULTAT = 'Aucun résultat ne correspond à votre recherche ou à vos filtres.';
export const BOUTON_EFFACER_FILTRES = 'Effacer les filtres';
export const BOUTON_CREER_PREMIER = 'Créer le premier élément';

export const MESSAGE_SUPPRESSION_INTERDITE = "Votre rôle ne permet pas la suppression d'enregistrements.";
export const MESSAGE_SUPPRESSION_REFUSEE = "Suppression refusée par l'appareil maître.";
export const messageSuppression = (n: number): string => `${n} élément(s) supprimé(s) définitivement.`;
export const libelleSelection = (n: number): string => `${n} élément(s) sélectionné(s)`;
/** Label of a deletion asked from the record view. */
export const libelleCetteFiche = (module: DefinitionModule): string => `cette fiche (${module.objetCentral})`;

export const TITRE_CONFIRMATION_SUPPRESSION = 'Confirmer la suppression';
export const BOUTON_CONFIRMER_SUPPRESSION = 'Confirmer la suppression';
export const BOUTON_ANNULER = 'Annuler';
/** The sentence before and after the label, which the dialog sets in bold between the two. */
export function phraseConfirmation(): readonly [avant: string, apres: string] {
  return ['Voulez-vous supprimer définitivement ', " ? Cette opération est enregistrée dans le journal d'audit SHA-256."];
}

export const PLACEHOLDER_RECHERCHE = 'Rechercher…';
export const descriptionRecherche = (nomModule: string): string => `Rechercher dans ${nomModule}`;
export const LIBELLE_TOUS = 'Tous';
export const DESCRIPTION_FILTRE_STATUT = 'Filtrer par statut';
export const descriptionAjouter = (module: DefinitionModule): string => `Ajouter ${module.objetCentral}`;

export const BOUTON_RETOUR_LISTE = 'Retour à la liste';
export const boutonOutils = (ouverts: boolean): string => (ouverts ? 'Outils ▴' : 'Outils ▾');
export const OUTIL_IMPORTER_CSV = 'Importer CSV';
export const OUTIL_CSV = 'CSV';
export const OUTIL_ALIGNEMENT = 'Alignement';
export const OUTIL_APERCU = 'Aperçu';
export const OUTIL_FICHE_VIERGE = 'Fiche vierge';
export const titreEtat = (module: DefinitionModule): string => `État — ${module.nom}`;

export const boutonSupprimerSelection = (n: number): string => `Supprimer (${n})`;
export const BOUTON_EXPORTER_SELECTION = 'Exporter PDF sélection';
export const titreSelection = (module: DefinitionModule): string => `${module.nom} — Sélection`;

export const TOUT_SELECTIONNER = 'Tout sélectionner';
export const descriptionSelectionner = (valeur: string): string => `Sélectionner ${valeur}`;
export const ENTETE_ACTIONS = 'Actions';
export const BOUTON_OUVRIR = 'Ouvrir';
export const DESCRIPTION_MODIFIER = 'Modifier';
export const BADGE_EXEMPLE = 'EXEMPLE';
export const BADGE_EXEMPLE_COURT = 'EX';
export const BOUTON_ACTIONS_LIGNE = '⋮';
export const descriptionActionsLigne = (libelle: string): string => `Actions pour ${libelle}`;

export const FEUILLE_RETOUR = 'Retour';
export const FEUILLE_FERMER = 'Fermer';
export const ACTION_OUVRIR_FICHE = 'Ouvrir la fiche détaillée';
export const ACTION_MODIFIER = "Modifier l'enregistrement";
export const ACTION_CONSULTER_PDF = 'Consulter / PDF A4 interne';
export const ACTION_IMPRIMER = 'Imprimer A4';
export const ACTION_SUPPRIMER = 'Supprimer';

export const BOUTON_FERMER_MESSAGE = 'Fermer';
export const DESCRIPTION_FERMER_MESSAGE = 'Fermer le message';

/** Title the shell shows for each view of the workspace. */
export function titreVue(module: DefinitionModule, vue: 'liste' | 'formulaire' | 'fiche', edition: boolean): string {
  if (vue === 'liste') return module.nom;
  if (vue === 'fiche') return `Fiche — ${module.objetCentral}`;
  return `${edition ? 'Modifier' : 'Nouveau'} — ${module.objetCentral}`;
}
