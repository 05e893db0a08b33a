import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { DefinitionModule } from '../../domain/catalogue/types';
import { champsAsaisir, documentAssocie, enClair, etapesModule } from './aide';

const module1 = CATALOGUE[0];

describe('help of a module', () => {
  it('lists the mandatory fields, or the first four when none is mandatory, and the first document or "Document A4"', () => {
    const sansObligatoire: DefinitionModule = { ...module1, champs: module1.champs.map((c) => ({ ...c, obligatoire: false })), documents: [] };
    const obligatoires = module1.champs.filter((c) => c.obligatoire).map((c) => c.libelle);
    expect(champsAsaisir(module1)).toBe(obligatoires.join(', '));
    expect(champsAsaisir(sansObligatoire)).toBe(module1.champs.slice(0, 4).map((c) => c.libelle).join(', '));
    expect(documentAssocie(sansObligatoire)).toBe('Document A4');
    expect(documentAssocie(module1)).toBe(module1.documents[0]!.nom);
  });

  it('has four steps with the product words in bold', () => {
    const etapes = etapesModule(module1);
    expect(etapes.map(enClair)).toEqual([
      'Touchez le bouton carré + en haut à droite de la liste pour ouvrir le formulaire de création.',
      `Renseignez les champs obligatoires : ${champsAsaisir(module1)}.`,
      "Cliquez sur Ouvrir sur n'importe quelle ligne pour consulter la fiche complète, modifier, partager sur WhatsApp, afficher l'Aperçu A4, Imprimer ou Exporter en PDF.",
      'Utilisez Fiche vierge pour imprimer un relevé papier à remplir sur le terrain puis reporter sans doublon, ou CSV pour exporter / importer vos tableaux.',
    ]);
    expect(etapes[2]!.filter((s) => typeof s !== 'string')).toEqual([{ gras: 'Ouvrir' }, { gras: 'Aperçu A4' }, { gras: 'Imprimer' }, { gras: 'Exporter en PDF' }]);
  });
});
