// The record view: its heading, version line and every field as shown, absent values apart from
// empty ones, and which fields take the whole width.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import { champsFiche, texteVersion, titreFiche } from './fiche';

const reparations = trouverModule('module1');
const clients = trouverModule('module4');
const ID = '0123abcd-0000-4000-8000-000000000000';

const client = (extra: Partial<EnregistrementMetier> = {}): EnregistrementMetier => ({ ...clients.exemples[0], id: ID, ...extra });
const champ = (record: EnregistrementMetier, cle: string, module = clients) =>
  champsFiche(module, record, 'FCFA').find((c) => c.cle === cle);

describe('champsFiche', () => {
  it('a field the record never had shows "—"; one saved empty shows empty', () => {
    const { prochaine_vidange: _sans, ...importe } = client();
    expect(champ(importe, 'prochaine_vidange')).toMatchObject({ valeur: '—', absent: true });
    expect(champ(client({ prochaine_vidange: '' }), 'prochaine_vidange')).toMatchObject({ valeur: '', absent: false });
    expect(champ(client({ prochaine_vidange: null }), 'prochaine_vidange')).toMatchObject({ valeur: '—', absent: true });
  });

  it('lists every catalogue field with its short label, amounts formatted, statuses flagged', () => {
    const record = { ...reparations.exemples[0], id: ID, montant_total: 42000, reste_a_payer: 17000 };
    const champs = champsFiche(reparations, record, 'FCFA');
    expect(champs.map((c) => c.cle)).toEqual(reparations.champs.map((c) => c.cle));
    expect(champs.find((c) => c.cle === 'montant_total')).toMatchObject({ libelle: 'Total facture (FCFA)', valeur: '42\u00a0000 FCFA' });
    expect(champs.find((c) => c.cle === 'quantite')).toMatchObject({ valeur: '1', statut: false });
    expect(champs.find((c) => c.cle === 'statut')).toMatchObject({ valeur: 'En réparation', statut: true });
  });

  it.each<[string, string, unknown, boolean]>([
    ['a multi-line field, even short', 'observations', 'RAS', true],
    ['a value of 26 characters', 'nom_client', 'x'.repeat(26), false],
    ['a value of 27 characters', 'nom_client', 'x'.repeat(27), true],
    ['an absent value', 'prochaine_vidange', undefined, false],
  ])('width: %s', (_cas, cle, valeur, pleine) => {
    expect(champ(client({ [cle]: valeur }), cle)?.pleine).toBe(pleine);
  });
});

describe('titreFiche and texteVersion', () => {
  it.each<[string, EnregistrementMetier, string]>([
    ['named by its first list column', client(), 'Fiche Client / Véhicule — CLI-GRL-001'],
    ['without it, by the start of its id', client({ code_client: '' }), 'Fiche Client / Véhicule — 0123abcd'],
    ['a blank first column counts as none', client({ code_client: '  ' }), 'Fiche Client / Véhicule — 0123abcd'],
  ])('%s', (_cas, record, attendu) => {
    expect(titreFiche(clients, record)).toBe(attendu);
  });

  it.each<[string, EnregistrementMetier, string]>([
    ['a stamped version', client({ version_enregistrement: 3 }), 'Version 3'],
    ['a record from before versions', client(), 'Version 1'],
  ])('%s', (_cas, record, attendu) => {
    expect(texteVersion(record)).toBe(attendu);
  });
});
