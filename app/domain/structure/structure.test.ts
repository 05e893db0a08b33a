import { expect, test } from 'vitest';
import { paysDe, structureDepuis } from './structure';

test('structure lue par-dessus les valeurs par défaut, pays inconnu → Congo', () => {
  expect(structureDepuis(undefined).nomOrganisme).toBe('Mon Entreprise');
  expect(structureDepuis('texte').devise).toBe('FCFA');
  const lue = structureDepuis({ nomOrganisme: 'Garage Moderne', paysCode: 'SN' });
  expect([lue.nomOrganisme, lue.paysCode, lue.devise, lue.villeSignature]).toEqual([
    'Garage Moderne', 'SN', 'FCFA', 'Brazzaville',
  ]);
  expect(paysDe('SN').nom).toBe('Sénégal');
  expect(paysDe('XX').nom).toBe('République du Congo');
});
