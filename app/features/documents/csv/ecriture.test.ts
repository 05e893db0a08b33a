// The file the system writes: exact bytes of the module1 samples, one cell's text for every kind
// of value, and the file name's local date.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { exemplesStockes } from '../../../domain/catalogue/testEnregistrements';
import { celluleCsv, nomFichierCsv, texteCsv } from './ecriture';
import { exemplesReparations } from './testCsv';

const reparations = trouverModule('module1');

describe('texteCsv', () => {
  it('writes the module1 samples as headings and one line per record, CR LF between, BOM first', () => {
    expect(texteCsv(reparations, exemplesReparations())).toBe(
      '\uFEFF' +
        [
          "N° fiche / facture;Date entrée;Date sortie prévue;Véhicule & Plaque;Client / Chauffeur;Catégorie;Panne / Intervention;Nb interventions;Pièces + Main-d'œuvre;Total facture;Avance / Réglé;Reste dû;Paiement;État réparation;Kilométrage, pièces changées & garantie",
          'REP-GRL-001;29/11/2026;29/11/2026;BZ-6140-CG — Toyota Corolla Taxi;M. Lucien Exemplaire (Chauffeur taxi);Taxi urbain;Freins, Plaquettes & Amortisseurs;1;42000;42000;25000;17000;Espèces;En réparation;"Remplacement jeu plaquettes avant + 2 rotules suspension ; solde 17 000 FCFA après essai route."',
          'REP-GRL-002;29/11/2026;29/11/2026;BZ-8822-CG — Hyundai Tucson;Mme Odile Modèle;Particulier;Vidange & Filtres;1;38000;38000;38000;0;MTN Mobile Money;Livré & Soldé;Vidange huile 5W30 4L + filtre huile + filtre air + contrôle niveaux (114 200 km).',
          'REP-GRL-003;28/11/2026;28/11/2026;"MT-4091-CG — Moto ""Boxer"" 125";M. Patrice Essai (Moto-taxi);Moto-taxi / Jakarta;Embrayage / Boîte vitesses;1;14500;14500;14500;0;Espèces;Livré & Soldé;"Kit disques d\'embrayage + câble neuf + vidange moto ; reprise immédiate de la tournée."',
        ].join('\r\n'),
    );
  });

  it('writes the headings alone for an empty list, and keeps the order it is given', () => {
    const [a, b] = exemplesStockes('module2');
    expect(texteCsv(trouverModule('module2'), [])).toBe(
      '\uFEFFCode forfait;Prestation / Opération mécanique;Domaine;Coût huile & consommables;Tarif client facturé;Marge nette atelier;Durée moyenne (h);Statut tarif;Pièces incluses & conditions',
    );
    const lignes = texteCsv(trouverModule('module2'), [b!, a!]).split('\r\n');
    expect(lignes.map((l) => l.split(';')[0])).toEqual([expect.any(String), 'TAR-GRL-002', 'TAR-GRL-001']);
  });
});

describe('celluleCsv', () => {
  it.each<[string, unknown, string]>([
    ['a whole number', 42000, '42000'],
    ['a decimal number, with a point', 12.5, '12.5'],
    ['a negative number', -1500, '-1500'],
    ['minus zero', -0, '0'],
    ['a number String() would write with an exponent', 1e21, '1000000000000000000000'],
    ['a tiny number String() would write with an exponent', 1e-7, '0.0000001'],
    ['a number that is no figure', Number.NaN, ''],
    ['a missing value', undefined, ''],
    ['a null value', null, ''],
    ['an empty text', '', ''],
    ['a date, as stored', '01/12/2026', '01/12/2026'],
    ['a figure stored as text, as stored', '12 000', '12 000'],
    ['a text with a comma and spaces around it', ' a, b ', ' a, b '],
    ['a text with ";"', 'a;b', '"a;b"'],
    ['a text with double quotes', 'dit "Le Rapide"', '"dit ""Le Rapide"""'],
    ['a text that is one double quote', '"', '""""'],
    ['a text with LF', 'ligne 1\nligne 2', '"ligne 1\nligne 2"'],
    ['a text with CR LF', 'ligne 1\r\nligne 2', '"ligne 1\r\nligne 2"'],
    ['a text with a lone CR', 'a\rb', '"a\rb"'],
  ])('%s', (_cas, valeur, attendu) => {
    expect(celluleCsv(valeur)).toBe(attendu);
  });
});

describe('nomFichierCsv', () => {
  it.each([
    ['module1', new Date(2026, 11, 1, 0, 5), 'module1-01-12-2026.csv'],
    ['module3', new Date(2027, 0, 9, 23, 59), 'module3-09-01-2027.csv'],
  ])('%s on %s (local time)', (moduleId, maintenant, attendu) => {
    expect(nomFichierCsv(moduleId, maintenant)).toBe(attendu);
  });
});
