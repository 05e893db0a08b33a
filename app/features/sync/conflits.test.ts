// What the conflict dialog shows of a conflict: its title, module line and badge, and the field
// table (labels from the catalogue, envelope left out, differing rows marked).
import { describe, expect, test } from 'vitest';
import { badgeConflit, enteteDistante, enteteLocale, ligneModule, lignesConflit, titreConflits, type Conflit } from './conflits';

const conflit = (changement: Partial<Conflit> = {}): Conflit => ({
  table: 'ordres_reparation',
  id: '0123456789abcdef-long',
  local: {
    id: '0123456789abcdef-long',
    op_uuid: 'op-a',
    version_enregistrement: 4,
    cree_le: 'c',
    modifie_le: 'm1',
    est_exemple: false,
    est_formation: false,
    nom_client: 'Awa',
    quantite: 1,
    observations: null,
  },
  distant: { id: '0123456789abcdef-long', op_uuid: 'op-b', modifie_le: 'm2', nom_client: 'Awa', quantite: 2, champ_inconnu: true },
  source: 'paquet',
  ...changement,
});

describe('dialog texts', () => {
  test.each([
    [1, 'Conflit de synchronisation (1 restant)'],
    [3, 'Conflit de synchronisation (3 restants)'],
  ])('title for %i', (n, titre) => expect(titreConflits(n)).toBe(titre));

  test('module line, badge by source, version headings (1 when missing)', () => {
    expect(ligneModule(conflit())).toBe('Module : Factures réparations, pannes véhicules et encaissements · Fiche 0123456789ab');
    expect(ligneModule(conflit({ table: 'autre_table' }))).toBe('Module : autre_table · Fiche 0123456789ab');
    expect(badgeConflit('paquet')).toBe('Conflit paquet local (.json)');
    expect(badgeConflit('wifi')).toBe('Conflit Wi-Fi (HTTP 409)');
    expect(enteteLocale(conflit())).toBe('Ma version locale (v4)');
    expect(enteteDistante(conflit())).toBe('Version distante / Maître (v1)');
  });
});

describe('lignesConflit', () => {
  test('local fields then remote-only ones, no envelope, catalogue labels, "—" for missing or null', () => {
    expect(lignesConflit(conflit())).toEqual([
      { cle: 'nom_client', libelle: 'Client / Chauffeur', local: 'Awa', distant: 'Awa', differe: false },
      { cle: 'quantite', libelle: 'Nb interventions', local: '1', distant: '2', differe: true },
      { cle: 'observations', libelle: 'Kilométrage, pièces changées & garantie', local: '—', distant: '—', differe: false },
      { cle: 'champ_inconnu', libelle: 'champ_inconnu', local: '—', distant: 'true', differe: true },
    ]);
  });
});
