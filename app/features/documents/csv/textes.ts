// The French texts of CSV export and import, in one place so the buttons, the workspace messages
// and the tests read the same words.

/** Shown by the caller, which checks the right to write before any import. */
export const MESSAGE_IMPORT_REFUSE_LECTEUR = 'Rôle Lecteur : import CSV refusé.';

export const MESSAGE_EXPORT_VIDE = 'Aucun enregistrement à exporter : la liste affichée est vide.';

export const MESSAGE_IMPORT_SANS_DONNEES = 'Le fichier CSV ne contient aucune donnée à importer.';

export const MESSAGE_IMPORT_ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

export const MESSAGE_IMPORT_SANS_COLONNE =
  'Aucune colonne du fichier CSV ne correspond aux champs de ce module : la première ligne doit nommer les champs par leur libellé ou leur clé.';

export const messageExport = (lignes: number, messageLivraison: string): string =>
  `${lignes} ligne(s) CSV exportée(s). ${messageLivraison}`;

export const messageImport = (lignes: number): string => `${lignes} ligne(s) importée(s) depuis le fichier CSV.`;
