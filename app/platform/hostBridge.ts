// Client of the desktop host's bridge. Arguments and answers cross it as JSON text so the engine never
// converts (and reorders) objects on the way; a command's failure arrives as an Error with its own text.

/** What the host injects as `window.talvikHost` at document start. */
export interface PontHote {
  invoke(commande: string, argsJson: string): Promise<string>;
}

export function pontDeLaFenetre(): PontHote | undefined {
  return typeof window === 'undefined' ? undefined : window.talvikHost;
}

export function hotePresent(pont: PontHote | undefined = pontDeLaFenetre()): boolean {
  return pont != null;
}

function enErreur(raison: unknown): Error {
  return raison instanceof Error ? raison : new Error(String(raison));
}

export async function invoquerHote<T>(
  commande: string,
  args: Record<string, unknown>,
  pont: PontHote | undefined = pontDeLaFenetre(),
): Promise<T> {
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
    return JSON.parse(reponse) as T;
  } catch {
    throw new Error(`Réponse illisible de l'hôte pour « ${commande} ».`);
  }
}
