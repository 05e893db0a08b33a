import { expect, test } from 'vitest';
import { horodatageAffiche, issueVerification, ligneJournal, messageVerification } from './ecranJournal';

test('lignes et messages de l’écran du journal', () => {
  expect(horodatageAffiche('2026-12-01T05:34:10.931Z')).toBe('2026-12-01 05:34:10');
  expect(
    ligneJournal({
      id: 'i', horodatage: '2026-12-01T05:34:10.931Z', utilisateur: 'u', action: 'A', cible: 'c',
      details: 'd', hash_precedent: '0', hash_courant: 'abcdef0123456789',
    }).empreinte,
  ).toBe('abcdef012345');
  expect(messageVerification({ intact: true, total: 0 })).toBe('Chaîne SHA-256 intacte (0 entrées).');
  expect(messageVerification({ intact: false, total: 9, anomalieIndex: 4 })).toBe(
    "Anomalie détectée à l'index 4.",
  );
});

test('une anomalie est une alerte, une chaîne intacte une simple information', () => {
  expect(issueVerification({ intact: true, total: 3 })).toEqual({ texte: 'Chaîne SHA-256 intacte (3 entrées).', anomalie: false });
  expect(issueVerification({ intact: false, total: 3, anomalieIndex: 1 })).toEqual({
    texte: "Anomalie détectée à l'index 1.",
    anomalie: true,
  });
});
