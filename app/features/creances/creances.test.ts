import { describe, expect, it } from 'vitest';
import { jourDeDate } from '../../domain/dates/jours';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import { STRUCTURE_PAR_DEFAUT } from '../../domain/structure/structure';
import { cleClient, creancesClients, descriptionReleve, texteRelance, trancheAge } from './creances';

const AUJOURDHUI = jourDeDate('13/12/2026')!;
let n = 0;
const ordre = (nom: string, date: string, total: number, verse: number, autres: Record<string, unknown> = {}) => ({
  id: `o${++n}`,
  numero_fiche: `ORD-${n}`,
  nom_client: nom,
  date_entree: date,
  quantite: 1,
  prix_unitaire: total,
  montant_total: total,
  montant_verse: verse,
  reste_a_payer: Math.max(0, total - verse),
  ...autres,
});

describe('client names', () => {
  it.each([
    ['  Mme  Odile   MODÈLE ', 'mme odile modele'],
    ['M. Lucien Exemplaire', 'm. lucien exemplaire'],
    ['Éloïse\tNGOMA', 'eloise ngoma'],
  ])('%j groups as %j', (nom, cle) => expect(cleClient(nom)).toBe(cle));
});

describe('ageing buckets', () => {
  it.each([
    [0, 0], [30, 0], [31, 1], [60, 1], [61, 2], [90, 2], [91, 3], [400, 3],
  ])('%i days old → bucket %i', (age, tranche) => expect(trancheAge(age)).toBe(tranche));
});

describe('amounts owed', () => {
  it('groups spellings of one client, sums partial payments, oldest first', () => {
    const r = creancesClients(
      [
        ordre('Mme Odile Modèle', '01/12/2026', 40000, 10000),
        ordre('mme odile  modele', '01/09/2026', 20000, 5000),
        ordre('M. Patrice Essai', '13/11/2026', 15000, 15000),
        ordre('M. Patrice Essai', '12/11/2026', 30000, 29000),
        ordre('M. Jean Annulé', '01/01/2026', 9000, 0, { statut: 'Annulée' }),
        ordre('M. Jean Formation', '01/01/2026', 9000, 0, { est_formation: true }),
      ],
      [{ nom_client: 'Mme ODILE Modèle', telephone: '+242 06 111' }],
      AUJOURDHUI,
    );
    expect(r.clients.map((c) => [c.nom, c.total, c.factures.map((f) => f.ageJours), c.telephone])).toEqual([
      ['Mme Odile Modèle', 45000, [103, 12], '+242 06 111'],
      ['M. Patrice Essai', 1000, [31], ''],
    ]);
    expect(r.total).toBe(46000);
    expect(r.parTranche).toEqual([30000, 1000, 0, 15000]);
  });

  it('the samples: one taxi driver owes 17 000, found on his client card by the start of his name', () => {
    const r = creancesClients(exemplesStockes('module1'), exemplesStockes('module4'), AUJOURDHUI);
    expect(r.clients.map((c) => [c.nom, c.total, c.telephone])).toEqual([
      ['M. Lucien Exemplaire (Chauffeur taxi)', 17000, '+242 00 000 00 01'],
    ]);
    expect(r.parTranche).toEqual([17000, 0, 0, 0]);
  });

  it('a record without its stored remainder is recomputed; an invoice dated in the future is new', () => {
    const sans = { ...ordre('A', '20/12/2026', 0, 1000, { quantite: 2, prix_unitaire: 5000 }), reste_a_payer: undefined };
    const r = creancesClients([sans], [], AUJOURDHUI);
    expect([r.total, r.clients[0]?.factures[0]?.ageJours]).toEqual([9000, 0]);
  });

  it('statement and reminder list every unpaid invoice with its remainder', () => {
    const [client] = creancesClients([ordre('B', '01/12/2026', 40000, 10000), ordre('B', '02/12/2026', 5000, 0)], [], AUJOURDHUI).clients;
    const d = descriptionReleve(client!, STRUCTURE_PAR_DEFAUT, '13/12/2026');
    expect(d.lignes.map((l) => l[5])).toEqual(['30\u00a0000 FCFA', '5\u00a0000 FCFA']);
    expect(d.ligneTotaux?.[5]).toBe('35\u00a0000 FCFA');
    const t = texteRelance(client!, 'Garage Central', 'FCFA');
    expect(t).toContain('il reste 35\u00a0000 FCFA à régler au garage Garage Central sur 2 factures');
  });
});
