// The published snapshot: what it holds, that practice records never leave the device, and that
// the publications after the first send only what changed while the host ends up with the same
// tables as if the whole snapshot had been sent each time.
import { describe, expect, it } from 'vitest';
import { ecrireMeta, ecrireParametre, placerEnregistrements } from '../../domain/store/acces';
import { sauvegarderEnregistrement, supprimerEnregistrements } from '../../domain/store/enregistrements';
import type { Magasin } from '../../domain/store/magasin';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { structureDepuis } from '../../domain/structure/structure';
import { CLE_INVITATIONS } from '../team/invitations';
import { PublicationInstantane, type MemoireInstantane } from './instantane';

const MEMOIRE: MemoireInstantane = { structure: { ...structureDepuis(undefined), nomOrganisme: 'En mémoire' }, invitations: [] };

async function magasinRempli(): Promise<Magasin> {
  const magasin = await magasinDeTest();
  await sauvegarderEnregistrement(magasin, 'ordres_reparation', { id: 'or-1', numero_fiche: 'OR-1' }, 'patron');
  await sauvegarderEnregistrement(magasin, 'ordres_reparation', { id: 'or-exercice', numero_fiche: 'OR-X' }, 'patron', true);
  await sauvegarderEnregistrement(magasin, 'caisse_garage', { id: 'ca-1', libelle: 'Vidange' }, 'patron');
  await magasin.base.put('comptes', { id: 'c-1', identifiant: 'ali', actif: true, sel_hex: 's', pin_hash_hex: 'p' });
  return magasin;
}

const lire = (texte: string) => JSON.parse(texte) as Record<string, unknown>;

describe('PublicationInstantane', () => {
  it('builds the whole snapshot first, practice records left out, the settings from memory when none is stored', async () => {
    const magasin = await magasinRempli();
    await ecrireMeta(magasin, CLE_INVITATIONS, [{ code: '123456', identifiant: 'ali', expire_le: '2026-12-13T14:05:00.000Z' }]);
    const publication = await new PublicationInstantane().construire(magasin, MEMOIRE);
    const snap = lire(publication.texte);
    expect(publication.complete).toBe(true);
    expect(Object.keys(snap)).toEqual(['app_nom', 'app_version', 'identifiant_paquet', 'structure', 'comptes', 'invitations', 'tables', 'tombstones']);
    const tables = snap.tables as Record<string, Array<{ id: string }>>;
    expect(Object.keys(tables)).toHaveLength(5);
    expect(tables.ordres_reparation!.map((r) => r.id)).toEqual(['or-1']);
    expect(JSON.stringify(snap)).not.toContain('or-exercice');
    expect((snap.structure as { nomOrganisme: string }).nomOrganisme).toBe('En mémoire');
    expect((snap.comptes as Array<Record<string, unknown>>)[0]).toMatchObject({ sel_hex: 's', pin_hash_hex: 'p' });
    expect(snap.invitations).toEqual([expect.objectContaining({ code: '123456', expire_le_ms: Date.parse('2026-12-13T14:05:00.000Z') })]);
  });

  it('then sends only the parts and tables written since, and nothing but the header when idle', async () => {
    const magasin = await magasinRempli();
    const pub = new PublicationInstantane();
    (await pub.construire(magasin, MEMOIRE)).valider();

    const repos = await pub.construire(magasin, MEMOIRE);
    expect(Object.keys(lire(repos.texte))).toEqual(['app_nom', 'app_version', 'identifiant_paquet']);
    repos.valider();

    await sauvegarderEnregistrement(magasin, 'caisse_garage', { id: 'ca-2', libelle: 'Pneu' }, 'patron');
    await sauvegarderEnregistrement(magasin, 'caisse_garage', { id: 'ca-3', libelle: 'Exercice' }, 'patron', true);
    const une = await pub.construire(magasin, MEMOIRE);
    const snap = lire(une.texte);
    expect(Object.keys(snap)).toEqual(['app_nom', 'app_version', 'identifiant_paquet', 'enregistrements_modifies']);
    expect(snap.enregistrements_modifies).toEqual({
      caisse_garage: { maj: [expect.objectContaining({ id: 'ca-2' })], supprimes: ['ca-3'] },
    });

    // Not taken by the host: the next publication sends it again.
    const encore = await pub.construire(magasin, MEMOIRE);
    expect(Object.keys(lire(encore.texte).enregistrements_modifies as object)).toEqual(['caisse_garage']);
    encore.valider();

    await supprimerEnregistrements(magasin, 'caisse_garage', ['ca-1'], 'patron');
    await ecrireParametre(magasin, 'structure', { nomOrganisme: 'Garage du Centre' });
    const apres = lire((await pub.construire(magasin, MEMOIRE)).texte);
    expect(Object.keys(apres)).toEqual(['app_nom', 'app_version', 'identifiant_paquet', 'structure', 'enregistrements_modifies', 'tombstones']);
    expect(apres.enregistrements_modifies).toEqual({ caisse_garage: { maj: [], supprimes: ['ca-1'] } });
    expect((apres.structure as { nomOrganisme: string }).nomOrganisme).toBe('Garage du Centre');
    expect(apres.tombstones).toEqual([expect.objectContaining({ table: 'caisse_garage', id: 'ca-1' })]);
  });

  it('sends a whole table when a write did not name its records', async () => {
    const magasin = await magasinRempli();
    const pub = new PublicationInstantane();
    (await pub.construire(magasin, MEMOIRE)).valider();
    await placerEnregistrements(magasin, 'caisse_garage', [{ id: 'ca-9', est_formation: false }]);
    const snap = lire((await pub.construire(magasin, MEMOIRE)).texte);
    expect(snap.tables_modifiees).toEqual({ caisse_garage: [expect.objectContaining({ id: 'ca-1' }), expect.objectContaining({ id: 'ca-9' })] });
    expect(snap).not.toHaveProperty('enregistrements_modifies');
  });

  it('sends again the records collaborators changed, and everything after a change on an unknown table', async () => {
    const magasin = await magasinRempli();
    const pub = new PublicationInstantane();
    (await pub.construire(magasin, MEMOIRE)).valider();
    pub.forcerEnregistrements(new Map([['stocks_pieces', new Set(['st-refuse'])]]));
    const forcee = await pub.construire(magasin, MEMOIRE);
    expect(lire(forcee.texte).enregistrements_modifies).toEqual({ stocks_pieces: { maj: [], supprimes: ['st-refuse'] } });
    forcee.valider();
    expect(Object.keys(lire((await pub.construire(magasin, MEMOIRE)).texte))).toHaveLength(3);
    pub.forcerEnregistrements(new Map([['comptes', new Set(['c-1'])]]));
    const entiere = await pub.construire(magasin, MEMOIRE);
    expect(entiere.complete).toBe(true);
    expect(Object.keys(lire(entiere.texte).tables as object)).toHaveLength(5);
  });
});
