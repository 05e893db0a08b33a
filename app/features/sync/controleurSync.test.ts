// The conflict queue and the package operations as the shell drives them: "Reporter", one
// resolution at a time, a failed resolution kept in the queue, another device's resolver, and the
// Équipe screen's messages and right.
import { describe, expect, test, vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { TOUS_LES_DROITS, droitsDuRole } from '../../domain/droits';
import { placerEnregistrements } from '../../domain/store/acces';
import { lireUn } from '../../domain/store/enregistrements';
import type { Magasin } from '../../domain/store/magasin';
import { magasinDeTest } from '../../domain/store/testMagasin';
import type { Conflit, ResolveurConflit } from './conflits';
import { ControleurConflits, ETAT_CONFLITS_INITIAL } from './controleurConflits';
import { ControleurSync, type EtatSync } from './controleurSync';

const T = 'ordres_reparation';

function contexte(magasin: Magasin | null = null) {
  let etat: EtatCommun & EtatSync = {
    utilisateur: 'kossi',
    droits: TOUS_LES_DROITS,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    messageAcces: null,
    ...ETAT_CONFLITS_INITIAL,
  };
  const ctx: ContexteControleur<EtatSync> = {
    etat: () => etat,
    modifier: (changement) => {
      etat = { ...etat, ...changement };
    },
    magasin: () => magasin,
  };
  return { ctx, etat: () => etat };
}

const conflit = (id: string, source: Conflit['source'] = 'paquet'): Conflit => ({
  table: T,
  id,
  local: { id, version_enregistrement: 4, quantite: 1 },
  distant: { id, version_enregistrement: 4, quantite: 2 },
  source,
});

/** A resolver that waits until the test lets it answer. */
function resolveurRetenu() {
  let liberer: (ok: boolean) => void = () => {};
  const appels: [string, string][] = [];
  const resoudre: ResolveurConflit = (c, choix) => {
    appels.push([c.id, choix]);
    return new Promise((r) => {
      liberer = (ok) => r({ ok, message: ok ? `réglé ${c.id}` : 'refusé' });
    });
  };
  return { resoudre, appels, liberer: (ok = true) => liberer(ok) };
}

describe('ControleurConflits', () => {
  test('"Reporter" with three waiting drops all three', () => {
    const { ctx, etat } = contexte();
    const file = new ControleurConflits(ctx, vi.fn<ResolveurConflit>());
    file.ajouter([conflit('a'), conflit('b')]);
    file.ajouter([conflit('c', 'wifi')]);
    expect(etat().conflits.map((c) => c.id)).toEqual(['a', 'b', 'c']);
    file.reporter();
    expect(etat().conflits).toEqual([]);
    expect(file.enAttente).toBe(false);
  });

  test('one resolution at a time, on the first conflict; "Reporter" waits for it; the next one then shows', async () => {
    const { ctx, etat } = contexte();
    const r = resolveurRetenu();
    const file = new ControleurConflits(ctx, r.resoudre);
    file.ajouter([conflit('a'), conflit('b')]);
    const enCours = file.resoudre('local');
    expect(etat().resolutionEnCours).toBe(true);
    await file.resoudre('distant');
    file.reporter();
    expect(r.appels).toEqual([['a', 'local']]);
    expect(etat().conflits).toHaveLength(2);
    r.liberer();
    await enCours;
    expect(etat()).toMatchObject({ resolutionEnCours: false, notice: { texte: 'réglé a', erreur: false } });
    expect(etat().conflits.map((c) => c.id)).toEqual(['b']);
  });

  test('a refused resolution keeps the conflict and says why', async () => {
    const { ctx, etat } = contexte();
    const r = resolveurRetenu();
    const file = new ControleurConflits(ctx, r.resoudre);
    file.ajouter([conflit('a')]);
    const enCours = file.resoudre('local');
    r.liberer(false);
    await enCours;
    expect(etat()).toMatchObject({ conflits: [conflit('a')], resolutionEnCours: false, notice: { texte: 'refusé', erreur: true } });
  });

  test('another resolver can take over (a collaborator settling through the server)', async () => {
    const { ctx, etat } = contexte();
    const principal = vi.fn<ResolveurConflit>();
    const file = new ControleurConflits(ctx, principal);
    const wifi = vi.fn<ResolveurConflit>(async () => ({ ok: true, message: 'envoyé' }));
    file.definirResolveur(wifi);
    file.ajouter([conflit('a', 'wifi')]);
    await file.resoudre('local');
    expect(principal).not.toHaveBeenCalled();
    expect(wifi).toHaveBeenCalledWith(conflit('a', 'wifi'), 'local');
    expect(etat().conflits).toEqual([]);
  });
});

describe('ControleurSync', () => {
  const fiche = (champs: EnregistrementMetier) => ({ id: 'r1', op_uuid: 'op-1', version_enregistrement: 4, nom_client: 'A', ...champs });

  async function monte() {
    const magasin = await magasinDeTest({ uuid: () => 'op-neuve' });
    const { ctx, etat } = contexte(magasin);
    const rafraichirComptes = vi.fn(async () => {});
    const livrer = vi.fn(async (nom: string) => ({ ok: true, chemin: nom, message: `Fichier « ${nom} » téléchargé.` }));
    const sync = new ControleurSync(ctx, { livrer, identifiantAppareil: () => 'GRL-0A1B2C3D', rafraichirComptes });
    return { magasin, ctx, etat, sync, rafraichirComptes, livrer };
  }

  test('an import puts its message on the information line, queues its conflicts, and the choice is stored', async () => {
    const { magasin, etat, sync, rafraichirComptes } = await monte();
    await placerEnregistrements(magasin, T, [fiche({})]);
    const paquet = JSON.stringify({ tables: { [T]: [fiche({ nom_client: 'B' }), fiche({ id: 'r2' })] }, tombstones: [] });
    await sync.importerPaquet(new Blob([paquet]));
    expect(etat().messageAcces).toBe('Synchronisation : 1 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.');
    expect(etat().conflits.map((c) => c.id)).toEqual(['r1']);
    expect(rafraichirComptes).toHaveBeenCalledTimes(1);

    await sync.conflits.resoudre('local');
    expect(etat().conflits).toEqual([]);
    expect(etat().notice?.texte).toBe('Conflit résolu sur r1 (version locale conservée).');
    expect(await lireUn(magasin, T, 'r1')).toMatchObject({ nom_client: 'A', version_enregistrement: 5, op_uuid: 'op-neuve' });
    expect(rafraichirComptes).toHaveBeenCalledTimes(2);
  });

  test('an invalid file, and an export, each leave their message', async () => {
    const { etat, sync, livrer } = await monte();
    await sync.importerPaquet(new Blob(['{ pas un paquet']));
    expect(etat().messageAcces).toBe('Fichier de synchronisation invalide.');
    await sync.exporterPaquet();
    expect(livrer).toHaveBeenCalledWith(expect.stringMatching(/^sync-grl-\d+\.json$/), 'application/json', expect.any(String), false);
    expect(etat().messageAcces).toMatch(/^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. Fichier « sync-grl-\d+\.json » téléchargé\.$/);
    expect(etat().occupe).toBe(false);
  });

  test('refused without the team right', async () => {
    const { ctx, etat, sync, livrer } = await monte();
    ctx.modifier({ droits: droitsDuRole('operateur') });
    await sync.exporterPaquet();
    expect(livrer).not.toHaveBeenCalled();
    expect(etat().messageAcces).toBe('Votre rôle ne permet pas cette action.');
  });
});
