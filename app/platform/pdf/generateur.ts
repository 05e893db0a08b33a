// The PDF generator as the page sees it: one worker, started on the first document and kept, that
// answers each page description with the PDF's base64 text. Requests are told apart by number, so
// several documents may be asked for at once; progress comes back for long documents. Long tables
// travel in slices, the page's thread given back between two of them.
import { cederAuNavigateur } from '../ceder';
import { separerTableaux } from './assemblage';
import type { PagePdf } from './description';
import type { MessageGenerateur, ReponseGenerateur } from './protocole';

export interface OptionsGeneration {
  /** From 0 to 1, as the generator lays the pages out. */
  surProgression?: (part: number) => void;
}

export type GenererPdf = (page: PagePdf, options?: OptionsGeneration) => Promise<string>;

interface Attente {
  resoudre(base64: string): void;
  rejeter(erreur: Error): void;
  surProgression?: ((part: number) => void) | undefined;
}

/** A generator on its own worker, started by `creerWorker` on the first document and kept. */
export function creerGenerateurPdf(creerWorker: () => Worker): GenererPdf {
  let worker: Worker | null = null;
  let suivant = 1;
  const attentes = new Map<number, Attente>();

  function demarrer(): Worker {
    const w = creerWorker();
    w.onmessage = (evenement: MessageEvent<ReponseGenerateur>) => {
      const reponse = evenement.data;
      const attente = attentes.get(reponse.id);
      if (!attente) return;
      if ('progression' in reponse) {
        attente.surProgression?.(reponse.progression);
        return;
      }
      attentes.delete(reponse.id);
      if ('base64' in reponse) attente.resoudre(reponse.base64);
      else attente.rejeter(new Error(reponse.erreur));
    };
    // A worker that cannot start fails every waiting request, and the next one starts a new worker.
    w.onerror = (evenement) => {
      const erreur = new Error(evenement.message || 'générateur PDF indisponible');
      for (const attente of attentes.values()) attente.rejeter(erreur);
      attentes.clear();
      w.terminate();
      if (worker === w) worker = null;
    };
    return w;
  }

  const envoyer = async (id: number, page: PagePdf) => {
    const { page: tete, tranches } = separerTableaux(page);
    const poster = (message: MessageGenerateur) => {
      if (!worker) throw new Error('générateur PDF indisponible');
      worker.postMessage(message);
    };
    poster({ id, page: tete, tranches: tranches.length });
    for (const tranche of tranches) {
      await cederAuNavigateur();
      // A worker that failed meanwhile has already answered this request.
      if (!attentes.has(id)) return;
      poster({ id, tranche });
    }
  };

  return (page, options = {}) =>
    new Promise<string>((resoudre, rejeter) => {
      const id = suivant++;
      const echouer = (raison: unknown) => {
        attentes.delete(id);
        rejeter(raison instanceof Error ? raison : new Error(String(raison)));
      };
      try {
        worker ??= demarrer();
        attentes.set(id, { resoudre, rejeter, surProgression: options.surProgression });
        envoyer(id, page).catch(echouer);
      } catch (raison) {
        echouer(raison);
      }
    });
}

// The bundler finds the worker through this literal `new Worker(new URL(…))`.
export const genererPdf: GenererPdf = creerGenerateurPdf(
  () => new Worker(new URL('./pdf.worker.ts', import.meta.url), { type: 'module', name: 'pdf' }),
);
