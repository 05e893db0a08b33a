// The generator's two ends without pdfmake: a page with a long table cut into slices and put back
// together whole and in order on the worker's side, and the page-side adapter over a stand-in worker
// (answers by request, progress, a worker that fails).
import { describe, expect, it, vi } from 'vitest';
import { creerAssemblage, separerTableaux } from './assemblage';
import type { PagePdf } from './description';
import { creerGenerateurPdf } from './generateur';
import type { MessageGenerateur, ReponseGenerateur } from './protocole';

const page = (lignes: number): PagePdf => ({
  pageSize: 'A4',
  pageOrientation: 'portrait',
  pageMargins: [28, 28, 28, 42],
  defaultStyle: {},
  content: [
    { text: 'ÉTAT' },
    { table: { headerRows: 1, body: Array.from({ length: lignes }, (_, i) => [{ text: `ligne ${i}` }]) } },
    { table: { body: [['court']] } },
  ],
});

describe('sending a document in slices', () => {
  it.each([
    [1, 0],
    [400, 0],
    [401, 2],
    [5001, 13],
  ])('a %i-row table travels in %i slice(s) and comes back whole, in order', (lignes, nombre) => {
    const original = page(lignes);
    const { page: tete, tranches } = separerTableaux(original);
    expect(tranches).toHaveLength(nombre);
    // The caller's page is left as it was.
    expect((original.content[1] as { table: { body: unknown[] } }).table.body).toHaveLength(lignes);

    const assemblage = creerAssemblage();
    const messages: MessageGenerateur[] = [{ id: 7, page: structuredClone(tete), tranches: tranches.length }, ...tranches.map((t) => ({ id: 7, tranche: structuredClone(t) }))];
    const sorties = messages.map((m) => assemblage.recevoir(m));
    expect(sorties.slice(0, -1).every((s) => s === null)).toBe(true);
    expect(sorties.at(-1)).toEqual({ id: 7, page: original });
  });

  it('slices of an unknown request, or aimed at no table, are dropped', () => {
    const assemblage = creerAssemblage();
    expect(assemblage.recevoir({ id: 1, tranche: { tableau: 1, lignes: [[]] } })).toBeNull();
    assemblage.recevoir({ id: 2, page: page(0), tranches: 1 });
    expect(assemblage.recevoir({ id: 2, tranche: { tableau: 0, lignes: [[]] } })).toBeNull();
  });
});

/** A worker that answers each complete document with its row count, through the real assembly. */
class WorkerFactice {
  onmessage: ((e: MessageEvent<ReponseGenerateur>) => void) | null = null;
  onerror: ((e: ErrorEvent) => void) | null = null;
  readonly recus: MessageGenerateur[] = [];
  private readonly m_assemblage = creerAssemblage();
  terminate = vi.fn();

  postMessage(message: MessageGenerateur): void {
    this.recus.push(structuredClone(message));
    const complet = this.m_assemblage.recevoir(structuredClone(message));
    if (!complet) return;
    const lignes = (complet.page.content[1] as { table: { body: unknown[] } }).table.body.length;
    queueMicrotask(() => {
      this.onmessage?.({ data: { id: complet.id, progression: 0.5 } } as MessageEvent<ReponseGenerateur>);
      this.onmessage?.({ data: { id: complet.id, base64: String(lignes) } } as MessageEvent<ReponseGenerateur>);
    });
  }

  echouer(message: string): void {
    this.onerror?.({ message } as ErrorEvent);
  }
}

describe('the generator adapter', () => {
  it('answers each request with its own document, long ones after their slices, with progress', async () => {
    const workers: WorkerFactice[] = [];
    const generer = creerGenerateurPdf(() => {
      workers.push(new WorkerFactice());
      return workers.at(-1) as unknown as Worker;
    });
    const progression = vi.fn();
    const [court, long] = await Promise.all([generer(page(3)), generer(page(1200), { surProgression: progression })]);
    expect([court, long]).toEqual(['3', '1200']);
    expect(progression).toHaveBeenCalledWith(0.5);
    expect(workers).toHaveLength(1);
    expect(workers[0]!.recus.filter((m) => 'tranche' in m)).toHaveLength(3);
  });

  it('a worker that fails fails what waits, and the next request starts a new one', async () => {
    const workers: WorkerFactice[] = [];
    const generer = creerGenerateurPdf(() => {
      const w = new WorkerFactice();
      w.postMessage = vi.fn();
      workers.push(w);
      return w as unknown as Worker;
    });
    const attente = generer(page(2));
    workers[0]!.echouer('script introuvable');
    await expect(attente).rejects.toThrow('script introuvable');
    expect(workers[0]!.terminate).toHaveBeenCalled();
    void generer(page(2)).catch(() => undefined);
    expect(workers).toHaveLength(2);
  });
});
