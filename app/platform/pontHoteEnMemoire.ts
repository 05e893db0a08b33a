// In-memory stand-in for the desktop host's bridge, for tests: it answers like the host does
// (result as JSON text, failure as an Error carrying the command's text) and records each call.
import type { PontHote } from './hostBridge';

export type GestionnaireCommande = (args: unknown) => unknown;

export interface PontHoteEnMemoire extends PontHote {
  readonly appels: Array<{ commande: string; argsJson: string }>;
}

export function creerPontHoteEnMemoire(
  commandes: Record<string, GestionnaireCommande>,
): PontHoteEnMemoire {
  const appels: Array<{ commande: string; argsJson: string }> = [];
  return {
    appels,
    async invoke(commande, argsJson) {
      appels.push({ commande, argsJson });
      const gestionnaire = commandes[commande];
      if (!gestionnaire) throw new Error(`Commande inconnue : ${commande}`);
      const resultat = await gestionnaire(JSON.parse(argsJson));
      return JSON.stringify(resultat ?? null);
    },
  };
}
