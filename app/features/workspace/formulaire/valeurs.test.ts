// Form values from opening to save: defaults of a new record, the draft, editing, computed fields
// following each keystroke, the checks before a save and the record handed to the store.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { creerMagasinMemoire, type MagasinCles } from '../../../platform/magasinCles';
import {
  appliquerSaisie,
  cleBrouillon,
  ecrireBrouillon,
  effacerBrouillon,
  enregistrementDepuisFormulaire,
  lireBrouillon,
  validerFormulaire,
  valeursEdition,
  valeursNouvelles,
  versionDeBase,
} from './valeurs';

const reparations = trouverModule('module1');
const tarifs = trouverModule('module2');
const clients = trouverModule('module4');
const MAINTENANT = new Date(2026, 10, 29, 9, 30);

/** A sample as the store keeps it: envelope beside the fields. */
function stocke(module: DefinitionModule, extra: Partial<EnregistrementMetier> = {}): EnregistrementMetier {
  return {
    ...module.exemples[0],
    id: '0123abcd-0000-4000-8000-000000000000',
    op_uuid: 'op-1',
    version_enregistrement: 1,
    cree_le: '2026-11-29T08:00:00.000Z',
    modifie_le: '2026-11-29T08:00:00.000Z',
    est_exemple: true,
    est_formation: false,
    ...extra,
  };
}

describe('valeursNouvelles', () => {
  it('fills a new repair order with its number, today and the first options', () => {
    const valeurs = valeursNouvelles(reparations, null, MAINTENANT);
    expect(valeurs['numero_fiche']).toMatch(/^ORD-2026-\d{4}$/);
    expect(valeurs).toMatchObject({
      date_entree: '29/11/2026',
      date_sortie: '29/11/2026',
      type_client: 'Particulier',
      panne_intervention: 'Vidange & Filtres',
      mode_paiement: 'Espèces',
      statut: 'Diagnostic en cours',
      nom_client: '',
      quantite: '',
      observations: '',
      montant_total: 0,
      reste_a_payer: 0,
    });
    expect(Object.keys(valeurs)).toEqual(reparations.champs.map((c) => c.cle));
  });

  it('takes the draft first and gives defaults only where it is empty', () => {
    const brouillon = {
      numero_fiche: 'ORD-2026-0042',
      nom_client: 'M. Test',
      date_entree: '',
      quantite: 2,
      prix_unitaire: 15000,
      statut: 'Attente pièces',
      montant_total: 999,
      id: 'ne-doit-pas-rester',
    };
    const valeurs = valeursNouvelles(reparations, brouillon, MAINTENANT);
    expect(valeurs).toMatchObject({
      numero_fiche: 'ORD-2026-0042',
      nom_client: 'M. Test',
      date_entree: '29/11/2026',
      statut: 'Attente pièces',
      mode_paiement: 'Espèces',
      montant_total: 30000,
      reste_a_payer: 30000,
    });
    expect(valeurs).not.toHaveProperty('id');
  });
});

describe('appliquerSaisie', () => {
  it('computed fields follow every change: total from quantity and price, remainder from the advance', () => {
    let valeurs = valeursNouvelles(reparations, null, MAINTENANT);
    valeurs = appliquerSaisie(reparations, valeurs, 'quantite', 2);
    valeurs = appliquerSaisie(reparations, valeurs, 'prix_unitaire', 15000);
    expect(valeurs).toMatchObject({ montant_total: 30000, reste_a_payer: 30000 });
    valeurs = appliquerSaisie(reparations, valeurs, 'montant_verse', 10000);
    expect(valeurs).toMatchObject({ montant_total: 30000, reste_a_payer: 20000 });
  });
});

describe('valeursEdition', () => {
  it('carries every catalogue field and the id, but no other envelope field', () => {
    const { prochaine_vidange: _absent, ...sansVidange } = stocke(clients);
    const valeurs = valeursEdition(clients, sansVidange);
    expect(valeurs).toEqual({ ...clients.exemples[0], prochaine_vidange: '', id: sansVidange.id });
    expect(Object.keys(valeurs)).toEqual([...clients.champs.map((c) => c.cle), 'id']);
  });

  it.each<[string, Partial<EnregistrementMetier>, number]>([
    ['a stamped version', { version_enregistrement: 4 }, 4],
    ['a record from before versions', { version_enregistrement: undefined }, 1],
  ])('base version of %s', (_cas, extra, attendu) => {
    expect(versionDeBase(stocke(clients, extra))).toBe(attendu);
  });
});

describe('drafts', () => {
  it.each<[string, boolean, string]>([
    ['module1', false, 'talvik-draft-module1-op'],
    ['module1', true, 'talvik-draft-module1-form'],
    ['module5', false, 'talvik-draft-module5-op'],
  ])('key of %s (training %s)', (id, formation, attendu) => {
    expect(cleBrouillon(id, formation)).toBe(attendu);
  });

  it('reads back what was written, until it is deleted', () => {
    const prefs = creerMagasinMemoire();
    const cle = cleBrouillon('module1', false);
    ecrireBrouillon(prefs, cle, { nom_client: 'M. Test', quantite: 2 });
    expect(lireBrouillon(prefs, cle)).toEqual({ nom_client: 'M. Test', quantite: 2 });
    expect(lireBrouillon(prefs, cleBrouillon('module1', true))).toBeNull();
    effacerBrouillon(prefs, cle);
    expect(lireBrouillon(prefs, cle)).toBeNull();
  });

  it.each([['not JSON', '{nom_client:'], ['a list', '[1,2]'], ['null', 'null'], ['a number', '42']])(
    'a stored draft that is %s reads as none',
    (_cas, texte) => {
      const prefs = creerMagasinMemoire();
      prefs.ecrire('talvik-cle', texte);
      expect(lireBrouillon(prefs, 'talvik-cle')).toBeNull();
    },
  );

  it('a store that throws never interrupts the form', () => {
    const refuse = (): never => {
      throw new Error('quota');
    };
    const prefs: MagasinCles = { lire: refuse, ecrire: refuse, supprimer: refuse };
    expect(() => ecrireBrouillon(prefs, 'talvik-cle', { a: 1 })).not.toThrow();
    expect(() => effacerBrouillon(prefs, 'talvik-cle')).not.toThrow();
    expect(lireBrouillon(prefs, 'talvik-cle')).toBeNull();
  });
});

describe('validerFormulaire', () => {
  const valide = (module: DefinitionModule, changement: Record<string, unknown>): Record<string, string> =>
    validerFormulaire(module, { ...valeursEdition(module, stocke(module)), ...changement });

  it.each<[string, DefinitionModule, Record<string, unknown>, Record<string, string>]>([
    ['a sample as it is', reparations, {}, {}],
    [
      'an emptied required field, named by its full label',
      clients,
      { vehicule_immat: '' },
      { vehicule_immat: 'Le champ « Véhicule & Immatriculation » est obligatoire.' },
    ],
    [
      'a required field holding only spaces',
      clients,
      { vehicule_immat: '   ' },
      { vehicule_immat: 'Le champ « Véhicule & Immatriculation » est obligatoire.' },
    ],
    ['an empty optional field', clients, { prochaine_vidange: '' }, {}],
    [
      'a date that does not exist',
      reparations,
      { date_entree: '31/02/2026' },
      { date_entree: "La date 31/02/2026 n'existe pas dans le calendrier." },
    ],
    [
      'a date in another format',
      reparations,
      { date_sortie: '2026-11-29' },
      { date_sortie: 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).' },
    ],
    ['zero in a required amount is a value', reparations, { montant_verse: 0 }, {}],
    [
      'a negative amount',
      reparations,
      { montant_verse: -5000 },
      { montant_verse: 'Le champ « Avance / Réglé » ne peut pas être négatif.' },
    ],
    [
      'a negative whole number kept as text',
      reparations,
      { quantite: '-2' },
      { quantite: 'Le champ « Nb interventions » ne peut pas être négatif.' },
    ],
    ['a negative computed margin is a loss, not an error', tarifs, { prix_unitaire: 1000, cout_revient: 5000 }, {}],
    [
      'every faulty field at once',
      reparations,
      { nom_client: '', date_entree: '31/02/2026', montant_verse: -1 },
      {
        nom_client: 'Le champ « Client / Chauffeur » est obligatoire.',
        date_entree: "La date 31/02/2026 n'existe pas dans le calendrier.",
        montant_verse: 'Le champ « Avance / Réglé » ne peut pas être négatif.',
      },
    ],
  ])('%s', (_cas, module, changement, attendu) => {
    expect(valide(module, changement)).toEqual(attendu);
  });

  it('checks computed fields as they will be saved, not as the form last held them', () => {
    const obligatoire: DefinitionModule = {
      ...reparations,
      champs: reparations.champs.map((c) => (c.cle === 'montant_total' ? { ...c, obligatoire: true } : c)),
    };
    expect(valide(obligatoire, { montant_total: '' })).toEqual({});
  });
});

describe('enregistrementDepuisFormulaire', () => {
  it('an edited sample becomes a real record with its id and fresh computed values, without its old envelope', () => {
    const record = stocke(reparations);
    const valeurs = { ...valeursEdition(reparations, record), quantite: 2, montant_total: 1 };
    const resultat = enregistrementDepuisFormulaire(reparations, valeurs, String(record.id));
    expect(resultat).toMatchObject({ id: record.id, est_exemple: false, quantite: 2, montant_total: 84000, reste_a_payer: 59000 });
    for (const cle of ['op_uuid', 'version_enregistrement', 'cree_le', 'modifie_le', 'est_formation']) {
      expect(resultat).not.toHaveProperty(cle);
    }
  });

  it('a new record carries no id, even when the values hold one', () => {
    const valeurs = { ...valeursNouvelles(reparations, null, MAINTENANT), id: 'ancien' };
    const resultat = enregistrementDepuisFormulaire(reparations, valeurs, null);
    expect(resultat).not.toHaveProperty('id');
    expect(resultat.est_exemple).toBe(false);
    expect(Object.keys(resultat)).toEqual([...reparations.champs.map((c) => c.cle), 'est_exemple']);
  });
});
