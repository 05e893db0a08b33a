// In-memory stand-in for the desktop host's bridge, for tests: it answers like the host does
// (result as JSON text, failure as an Error carrying the command's text) and records each call. Its
// handlers take the commands of the host's command map; they may answer anything, as a faulty host
// could.
import type { ArgumentsCommande, NomCommande, PontHote } from './hostBridge';

export type GestionnairesCommandes = { [N in NomCommande]?: (args: ArgumentsCommande<N>) => unknown };

export interface PontHoteEnMemoire extends PontHote {
  readonly appels: Array<{ commande: string; argsJson: string }>;
}

export function creerPontHoteEnMemoire(commandes: GestionnairesCommandes): PontHoteEnMemoire {
  const appels: Array<{ commande: string; argsJson: string }> = [];
  const gestionnaires: Partial<Record<string, (args: never) => unknown>> = commandes;
  return {
    appels,
    async invoke(commande, argsJson) {
      appels.push({ commande, argsJson });
      const gestionnaire = gestionnaires[commande];
      if (!gestionnaire) throw new Error(`Commande inconnue : ${commande}`);
      const resultat = await gestionnaire(JSON.parse(argsJson) as never);
      return JSON.stringify(resultat ?? null);
    },
  };
}
