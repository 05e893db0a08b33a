// The documents' controller with stand-ins for the PDF worker, the file delivery, printing and the
// link opener: which document each request makes, the workspace messages, the viewer's orientation
// kept per kind, and the status and progress reset after every outcome.
import { describe, expect, it, vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { trouverModule } from '../../domain/catalogue/recherche';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import { lireOrientation } from '../../domain/documents/orientation';
import { TOUS_LES_DROITS } from '../../domain/droits';
import { structureDepuis } from '../../domain/structure/structure';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import {
  ControleurDocuments,
  ETAT_DOCUMENTS_INITIAL,
  type DemandeDocument,
  type DependancesDocuments,
  type EtatDocuments,
} from './controleurDocuments';

const MODULE = trouverModule('module1');
const EXEMPLES = exemplesStockes('module1');
const INSTANT = new Date(2026, 11, 13, 9, 30);

function monter(changement: Partial<DependancesDocuments> = {}) {
  let etat: EtatCommun & EtatDocuments = {
    utilisateur: 'Patron',
    droits: TOUS_LES_DROITS,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    ...ETAT_DOCUMENTS_INITIAL,
  };
  const ctx: ContexteControleur<EtatDocuments> = {
    etat: () => etat,
    modifier: (c) => {
      etat = { ...etat, ...c };
    },
    magasin: () => null,
  };
  const deps = {
    preferences: creerMagasinMemoire(),
    structure: () => structureDepuis(undefined),
    horloge: () => INSTANT,
    genererPdf: vi.fn(async (_page: unknown, options?: { surProgression?: (p: number) => void }) => {
      options?.surProgression?.(0.5);
      return 'JVBERi0=';
    }),
    livrer: vi.fn(async (nom: string) => ({ ok: true, chemin: nom, message: `Fichier « ${nom} » téléchargé.` })),
    imprimer: vi.fn(async () => ({ ok: true, message: '' })),
    ouverture: { parNavigateur: vi.fn(), parHote: undefined },
    ...changement,
  } satisfies DependancesDocuments;
  const messages: string[] = [];
  const demande = (type: 'fiche' | 'liste', n = 3): DemandeDocument => ({
    module: MODULE,
    enregistrements: EXEMPLES.slice(0, n),
    type,
    ...(type === 'liste' ? { titre: `État — ${MODULE.nom}` } : {}),
    surMessage: (t) => messages.push(t),
  });
  return { c: new ControleurDocuments(ctx, deps), etat: () => etat, deps, messages, demande };
}

describe('ControleurDocuments', () => {
  it('exports a list in its stored orientation, names the file and words the delivery', async () => {
    const { c, deps, messages, demande, etat } = monter();
    await c.exporterPdf(demande('liste'));
    expect(deps.livrer).toHaveBeenCalledWith(`module1-landscape-${INSTANT.getTime()}.pdf`, 'application/pdf', 'JVBERi0=', false);
    expect(messages).toEqual([`Fichier « module1-landscape-${INSTANT.getTime()}.pdf » téléchargé. (Paysage (A4 horizontal))`]);
    expect(etat().progressionPdf).toBeNull();
  });

  it.each([
    ['a delivery without message that worked', { ok: true, chemin: 'x', message: '' }, 'Export PDF terminé (Portrait (A4 vertical)).'],
    ['a delivery without message that failed', { ok: false, chemin: '', message: '' }, "Échec de l'export PDF."],
    ['a host that refused', { ok: false, chemin: '', message: "Échec d'enregistrement Windows : disque plein" }, "Échec d'enregistrement Windows : disque plein (Portrait (A4 vertical))"],
  ])('record sheet export: %s', async (_cas, livraison, attendu) => {
    const { c, messages, demande } = monter({ livrer: vi.fn(async () => livraison) });
    await c.exporterPdf(demande('fiche', 1));
    expect(messages).toEqual([attendu]);
  });

  it('says a generator failure as such, and the progress does not stay on screen', async () => {
    const { c, messages, demande, etat } = monter({
      genererPdf: vi.fn(async () => {
        throw new Error('police introuvable');
      }),
    });
    await c.exporterPdf(demande('liste'));
    expect(messages).toEqual(['Erreur export PDF : police introuvable']);
    expect(etat().progressionPdf).toBeNull();
  });

  it('the viewer: opens in the kind\'s orientation, keeps a change for that kind only, closes on back', () => {
    const { c, deps, etat, demande } = monter();
    const surOrientation = vi.fn();
    c.ouvrirApercu({ ...demande('fiche', 1), surOrientation });
    expect(etat().apercu?.orientation).toBe('portrait');
    c.changerOrientationApercu('landscape');
    expect(etat().apercu?.orientation).toBe('landscape');
    expect(etat().apercu?.description.orientation).toBe('landscape');
    expect(surOrientation).toHaveBeenCalledWith('landscape');
    expect(lireOrientation(deps.preferences, 'fiche')).toBe('landscape');
    expect(lireOrientation(deps.preferences, 'contrat')).toBe('portrait');
    expect(c.fermerApercuSiOuvert()).toBe(true);
    expect(etat().apercu).toBeNull();
    expect(c.fermerApercuSiOuvert()).toBe(false);
  });

  it('an empty list opens no viewer', () => {
    const { c, etat, demande } = monter();
    c.ouvrirApercu(demande('liste', 0));
    expect(etat().apercu).toBeNull();
  });

  it('the viewer saves what it shows, in its orientation, and its status clears afterwards', async () => {
    const { c, deps, etat, demande } = monter();
    c.ouvrirApercu(demande('liste'));
    c.changerOrientationApercu('portrait');
    const enCours = c.enregistrerApercu(false);
    expect(etat().statutApercu).toBe('Enregistrement du PDF A4 Portrait…');
    await enCours;
    expect(deps.livrer).toHaveBeenCalledWith(expect.stringMatching(/^module1-portrait-\d+\.pdf$/), 'application/pdf', 'JVBERi0=', false);
    expect(etat().statutApercu).toBe('');
    expect(etat().derniereOperation).toMatch(/^Fichier « module1-portrait-\d+\.pdf » téléchargé\. \(Portrait \(A4 vertical\)\)$/);
  });

  it('"Partager": one record goes to WhatsApp, several are handed over as the statement PDF', async () => {
    const { c, deps, etat, demande } = monter();
    c.ouvrirApercu(demande('fiche', 1));
    await c.partagerApercu();
    expect(deps.ouverture.parNavigateur).toHaveBeenCalledWith(expect.stringMatching(/^https:\/\/wa\.me\/\d+\?text=/));
    expect(etat().derniereOperation).toBe('WhatsApp ouvert avec le récapitulatif de la fiche.');

    c.ouvrirApercu(demande('liste'));
    await c.partagerApercu();
    expect(deps.livrer).toHaveBeenLastCalledWith('module1-landscape.pdf', 'application/pdf', 'JVBERi0=', false);
    expect(etat().statutApercu).toBe('Fichier prêt à partager : module1-landscape.pdf');
    expect(etat().progressionPdf).toBeNull();
  });

  it.each([
    [{ ok: true, message: '' }, 'Impression prête (Portrait (A4 vertical)).'],
    [{ ok: false, message: '' }, 'Impression impossible.'],
    [{ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." }, "Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))"],
  ])('printing a record sheet: %o', async (resultat, attendu) => {
    const { c, deps, messages, demande } = monter({ imprimer: vi.fn(async () => resultat) });
    await c.imprimer(demande('fiche', 1));
    expect(deps.imprimer).toHaveBeenCalledWith(expect.objectContaining({ titre: 'Ordre de réparation' }), 'portrait', true);
    expect(messages).toEqual([attendu]);
  });

  it('a print that cannot be prepared says why', async () => {
    const { c, messages, demande } = monter({
      imprimer: vi.fn(async () => {
        throw new Error('copie introuvable');
      }),
    });
    await c.imprimer(demande('fiche', 1));
    expect(messages).toEqual(['Erreur impression : copie introuvable']);
  });

  it('the blank form: its own file name and message', async () => {
    const { c, deps } = monter();
    const messages: string[] = [];
    await c.ficheVierge(MODULE, 'portrait', (t) => messages.push(t));
    expect(deps.livrer).toHaveBeenCalledWith('fiche-vierge-module1-portrait.pdf', 'application/pdf', 'JVBERi0=', false);
    expect(messages).toEqual(['Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))']);
  });
});
