// Titles built from the module: the dash of the form title and the dot of the phone bar differ.
import { expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { VueEspace } from '../../../domain/navigation';
import { titreContexte, titreFormulaire } from './textes';

const caisse = trouverModule('module5');

it.each<[string, string]>([
  [titreFormulaire(caisse, true), 'Modifier — Opération caisse'],
  [titreFormulaire(caisse, false), 'Enregistrer — Opération caisse'],
])('form title %j', (obtenu, attendu) => {
  expect(obtenu).toBe(attendu);
});

it.each<[VueEspace, boolean, string]>([
  ['formulaire', true, 'Modifier · Opération caisse'],
  ['formulaire', false, 'Nouveau · Opération caisse'],
  ['fiche', false, 'Fiche · Opération caisse'],
  ['liste', false, 'Caisse & Résultat'],
])('context bar title of %s (editing %s)', (vue, edition, attendu) => {
  expect(titreContexte(caisse, vue, edition)).toBe(attendu);
});
