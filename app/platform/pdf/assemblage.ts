// The two ends of sending a document to the worker in several messages: the page cut into its head
// and the slices of its long tables' rows, and, on the worker's side, the page put back together.
import type { NoeudPdf, PagePdf } from './description';
import type { MessageGenerateur, TrancheTableau } from './protocole';

/** Rows of a table sent in one message; longer tables go in several, the thread free in between. */
export const LIGNES_PAR_MESSAGE = 400;

/** The page without the bodies of its long tables, and those bodies in slices, in order. */
export function separerTableaux(page: PagePdf, parMessage = LIGNES_PAR_MESSAGE): { page: PagePdf; tranches: TrancheTableau[] } {
  const tranches: TrancheTableau[] = [];
  const content = page.content.map((noeud, tableau): NoeudPdf => {
    const table = typeof noeud === 'object' && !Array.isArray(noeud) ? (noeud.table as { body?: unknown } | undefined) : undefined;
    if (!table || !Array.isArray(table.body) || table.body.length <= parMessage) return noeud;
    for (let i = 0; i < table.body.length; i += parMessage) tranches.push({ tableau, lignes: table.body.slice(i, i + parMessage) });
    return { ...(noeud as object), table: { ...table, body: [] } };
  });
  return { page: { ...page, content }, tranches };
}

/** Takes the messages as they come; answers a request's page once all its rows are in. */
export function creerAssemblage() {
  const enAttente = new Map<number, { page: PagePdf; restantes: number }>();
  return {
    recevoir(message: MessageGenerateur): { id: number; page: PagePdf } | null {
      if ('tranche' in message) {
        const attente = enAttente.get(message.id);
        const noeud = attente?.page.content[message.tranche.tableau] as { table?: { body?: unknown[] } } | undefined;
        if (!attente || !Array.isArray(noeud?.table?.body)) return null;
        for (const ligne of message.tranche.lignes) noeud.table.body.push(ligne);
        if (--attente.restantes > 0) return null;
        enAttente.delete(message.id);
        return { id: message.id, page: attente.page };
      }
      if (message.tranches > 0) {
        enAttente.set(message.id, { page: message.page, restantes: message.tranches });
        return null;
      }
      return { id: message.id, page: message.page };
    },
  };
}
