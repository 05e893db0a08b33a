// The dashboard controller on the catalogue samples with stand-ins for the tables, the PDF worker,
// the file delivery and the link opener.
import { describe, expect, it, vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { TOUS_LES_DROITS } from '../../domain/droits';
import { structureDepuis } from '../../domain/structure/structure';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { ControleurTableau, ETAT_TABLEAU_INITIAL, type DependancesTableau, type EtatTableau } from './controleurTableau';

const TABLES: Record<string, EnregistrementMetier[]> = {
  stocks_pieces: exemplesStockes('module3'),
  clients_vehicules: [
    ...exemplesStockes('module4'),
    { id: 'v1', nom_client: 'M. Daté', vehicule_immat: 'BZ-1-CG', telephone: '', prochaine_vidange: 'Révision 20/12/2026' },
  ],
  ordres_reparation: exemplesStockes('module1'),
  caisse_garage: exemplesStockes('module5'),
};

function monter() {
  let etat: EtatCommun & EtatTableau = {
    utilisateur: 'Patron',
    droits: TOUS_LES_DROITS,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    ...ETAT_TABLEAU_INITIAL,
  };
  const ctx: ContexteControleur<EtatTableau> = { etat: () => etat, modifier: (c) => void (etat = { ...etat, ...c }), magasin: () => null };
  const deps = {
    lireTable: vi.fn(async (table: string) => TABLES[table] ?? []),
    structure: () => ({ ...structureDepuis(undefined), nomOrganisme: 'Garage Central', mentionsDroite: 'Tél. +242 06 123 45 67' }),
    preferences: creerMagasinMemoire(),
    ouverture: { parNavigateur: vi.fn(), parHote: undefined },
    horloge: () => new Date(2026, 11, 13, 10, 0),
    genererPdf: vi.fn(async () => 'JVBERi0='),
    livrer: vi.fn(async (nom: string) => ({ ok: true, chemin: nom, message: `Fichier « ${nom} » téléchargé.` })),
  } satisfies DependancesTableau;
  const c = new ControleurTableau(ctx, deps);
  return { c, deps, etat: () => etat };
}

describe('dashboard controller', () => {
  it('sums up the samples: one part low, one vehicle due, one client owing, the takings of 29/11', async () => {
    const { c, etat } = monter();
    await c.charger();
    const r = etat().resumeProprietaire!;
    expect(r.stocksBas.map((e) => e.code_piece)).toEqual(['PCE-GRL-002']);
    expect(r.rappels.dus.map((v) => [v.client, v.ecartJours])).toEqual([['M. Daté', 7]]);
    expect(r.creances.total).toBe(17000);
    expect(r.graphiques?.encaissements.total).toBe(77500);
  });

  it('hidden charts are remembered and the cash book is then not read', async () => {
    const { c, deps, etat } = monter();
    await c.basculerGraphiques();
    expect([etat().graphiquesMasques, etat().resumeProprietaire?.graphiques]).toEqual([true, null]);
    expect(deps.lireTable).not.toHaveBeenCalledWith('caisse_garage');
    expect(monter().c.etatInitial().graphiquesMasques).toBe(false);
    expect(new ControleurTableau({ etat: etat, modifier: () => {}, magasin: () => null }, deps).etatInitial().graphiquesMasques).toBe(true);
  });

  it('a reminder without a phone lets WhatsApp ask whom to send it to; a client with one gets it directly', async () => {
    const { c, deps } = monter();
    await c.charger();
    await c.rappelerEntretien('v1');
    const [[lien]] = deps.ouverture.parNavigateur.mock.calls as [[string]];
    expect(lien.startsWith('https://wa.me/?text=')).toBe(true);
    expect(decodeURIComponent(lien)).toContain('+242 06 123 45 67');
    await c.relancerClient('m. lucien exemplaire (chauffeur taxi)');
    expect(deps.ouverture.parNavigateur.mock.calls[1]?.[0]).toMatch(/^https:\/\/wa\.me\/242000000001\?text=/);
  });

  it('the restocking list and a statement go out as PDF files with the export message', async () => {
    const { c, deps, etat } = monter();
    await c.charger();
    await c.exporterReapprovisionnement();
    expect(deps.livrer.mock.calls[0]?.[0]).toMatch(/^reapprovisionnement-\d+\.pdf$/);
    expect(etat().notice?.texte).toMatch(/téléchargé\. \(Portrait \(A4 vertical\)\)$/);
    await c.exporterReleve('m. lucien exemplaire (chauffeur taxi)');
    expect(deps.livrer.mock.calls[1]?.[0]).toMatch(/^releve-m-lucien-exemplaire-chauffeur-taxi-\d+\.pdf$/);
    deps.genererPdf.mockRejectedValueOnce(new Error('worker absent'));
    await c.exporterReapprovisionnement();
    expect(etat().notice).toEqual({ texte: 'Erreur export PDF : worker absent', erreur: true });
  });
});
