// Client of the desktop host's bridge. Arguments and answers cross it as JSON text so the engine never
// converts (and reorders) objects on the way; a command's failure arrives as an Error with its own text.
// Every native command is listed once, with its arguments and its answer, in the map below: the real
// bridge and its in-memory double both take only these.

/** What the host injects as `window.talvikHost` at document start. */
export interface PontHote {
  invoke(commande: string, argsJson: string): Promise<string>;
  /**
   * Set by the bridge of browser mode: the page runs in the person's own browser, which prints
   * it itself (the host has no web view to print from).
   */
  readonly modeNavigateur?: boolean;
}

type SansArguments = Record<string, never>;

/** The host's commands: argument record (key order is part of the contract) and answer. */
export interface CommandesHote {
  enregistrer_fichier_local: {
    /** `sousDossier`: one folder inside the application's (the automatic backups'). */
    args: { dossierApp: string; nomFichier: string; contenuBase64: string; ouvrirApres: boolean; sousDossier?: string };
    /** Full path of the saved file. */
    resultat: string;
  };
  ouvrir_url_externe: { args: { url: string }; resultat: unknown };
  lire_source_appareil: { args: SansArguments; resultat: string };
  /** Prints the page (its print copy) through the system dialog: true once printed, false when cancelled. */
  imprimer_page: { args: { orientation: 'portrait' | 'landscape' }; resultat: boolean };
  demarrer_serveur_wifi: { args: { port: number; snapshotJson: string }; resultat: unknown };
  arreter_serveur_wifi: { args: SansArguments; resultat: unknown };
  etat_serveur_wifi: { args: SansArguments; resultat: unknown };
  maj_snapshot_wifi: { args: { snapshotJson: string }; resultat: unknown };
  tirer_mutations_wifi: { args: SansArguments; resultat: unknown };
  revoquer_session_wifi: { args: { token: string }; resultat: unknown };
  /** The automatic backups' folder: its path and its backup files (name, size in bytes, ISO date). */
  lister_sauvegardes_auto: { args: { dossierApp: string }; resultat: unknown };
  /** One automatic backup's bytes as base64. */
  lire_sauvegarde_auto: { args: { dossierApp: string; nomFichier: string }; resultat: unknown };
  /** True once removed, false when it was already gone. */
  supprimer_sauvegarde_auto: { args: { dossierApp: string; nomFichier: string }; resultat: unknown };
}

export type NomCommande = keyof CommandesHote;
export type ArgumentsCommande<N extends NomCommande> = CommandesHote[N]['args'];
export type ResultatCommande<N extends NomCommande> = CommandesHote[N]['resultat'];

export function pontDeLaFenetre(): PontHote | undefined {
  return typeof window === 'undefined' ? undefined : window.talvikHost;
}

export function hotePresent(pont: PontHote | undefined = pontDeLaFenetre()): boolean {
  return pont != null;
}

/** Whether the page runs in the desktop window (browser mode's bridge is not one). */
export function fenetreDeBureau(pont: PontHote | undefined = pontDeLaFenetre()): boolean {
  return pont != null && pont.modeNavigateur !== true;
}

/** Whether printing goes through the host (the desktop window) rather than the browser's own. */
export const hoteImprime = fenetreDeBureau;

function enErreur(raison: unknown): Error {
  return raison instanceof Error ? raison : new Error(String(raison));
}

/** The answer is the host's JSON as parsed: callers check what a wrong host could send. */
export async function invoquerHote<N extends NomCommande>(
  commande: N,
  args: ArgumentsCommande<N>,
  pont: PontHote | undefined = pontDeLaFenetre(),
): Promise<ResultatCommande<N>> {
  if (pont == null) {
    throw new Error(`Hôte TALVIK absent : la commande « ${commande} » n'est pas disponible.`);
  }
  let reponse: unknown;
  try {
    reponse = await pont.invoke(commande, JSON.stringify(args));
  } catch (raison) {
    throw enErreur(raison);
  }
  if (typeof reponse !== 'string') {
    throw new Error(`Réponse inattendue de l'hôte pour « ${commande} ».`);
  }
  try {
    return JSON.parse(reponse) as ResultatCommande<N>;
  } catch {
    throw new Error(`Réponse illisible de l'hôte pour « ${commande} ».`);
  }
}
