// What an import makes of a CSV text in module1: exported files, files from a spreadsheet (keys or
// labels in any case, "," between cells, odd figures, blank lines, missing cells) and the files
// that give nothing to save.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import { enregistrementsDepuisCsv, type LectureCsv } from './conversion';
import { texteCsv } from './ecriture';
import { exemplesReparations, NOTE_SUR_PLUSIEURS_LIGNES, reparationAvecNote } from './testCsv';
import { MESSAGE_IMPORT_SANS_COLONNE, MESSAGE_IMPORT_SANS_DONNEES } from './textes';

const reparations = trouverModule('module1');
// Whatever the time zone, the four digits of an automatic number are 4321 (seconds and ms).
const MAINTENANT = new Date(2026, 10, 30, 9, 30, 4, 321);

const lus = (...enregistrements: Record<string, unknown>[]): LectureCsv => ({
  ok: true,
  enregistrements: enregistrements.map((e) => expect.objectContaining({ est_exemple: false, ...e }) as Record<string, unknown>),
});
const refuse = (message: string): LectureCsv => ({ ok: false, message });

describe('enregistrementsDepuisCsv', () => {
  it.each<[string, string, LectureCsv]>([
    [
      'the exported samples: every cell back, totals recomputed',
      texteCsv(reparations, exemplesReparations()),
      lus(
        {
          numero_fiche: 'REP-GRL-001',
          quantite: 1,
          prix_unitaire: 42000,
          montant_total: 42000,
          reste_a_payer: 17000,
          observations: 'Remplacement jeu plaquettes avant + 2 rotules suspension ; solde 17 000 FCFA après essai route.',
        },
        { numero_fiche: 'REP-GRL-002', montant_total: 38000, reste_a_payer: 0, mode_paiement: 'MTN Mobile Money' },
        { numero_fiche: 'REP-GRL-003', montant_total: 14500, reste_a_payer: 0, immatriculation_modele: 'MT-4091-CG — Moto "Boxer" 125' },
      ),
    ],
    [
      'a multi-line note, exported then read, whole',
      texteCsv(reparations, [reparationAvecNote()]),
      lus({ observations: NOTE_SUR_PLUSIEURS_LIGNES, montant_total: 42000 }),
    ],
    [
      'totals the file states are replaced by the formulas',
      'quantite;prix_unitaire;montant_total;montant_verse;reste_a_payer\n2;1000;999999;500;7',
      lus({ quantite: 2, prix_unitaire: 1000, montant_total: 2000, montant_verse: 500, reste_a_payer: 1500 }),
    ],
    [
      'field keys as headings',
      'numero_fiche;date_entree;nom_client;quantite;prix_unitaire;montant_verse\nX-1;01/12/2026;Awa Diallo;2;5000;1000',
      lus({ numero_fiche: 'X-1', date_entree: '01/12/2026', nom_client: 'Awa Diallo', montant_total: 10000, reste_a_payer: 9000 }),
    ],
    [
      'keys and labels in another letter case',
      'NUMERO_FICHE;DATE ENTRÉE;client / chauffeur;Nb Interventions\nX-2;02/12/2026;Awa;3',
      lus({ numero_fiche: 'X-2', date_entree: '02/12/2026', nom_client: 'Awa', quantite: 3 }),
    ],
    [
      '"," between cells, a quoted comma and a quoted decimal comma',
      'numero_fiche,nom_client,quantite,prix_unitaire\r\nX-3,"Diallo, Awa",2,"12,5"',
      lus({ numero_fiche: 'X-3', nom_client: 'Diallo, Awa', prix_unitaire: 12.5, montant_total: 25 }),
    ],
    [
      'figures: text is 0, an empty cell is 0, spaces of any kind go',
      'quantite;prix_unitaire;montant_verse\nabc;42\u00a0000;1\u202f500\n;; 2 500 ',
      lus(
        { quantite: 0, prix_unitaire: 42000, montant_verse: 1500, montant_total: 0, reste_a_payer: 0 },
        { quantite: 0, prix_unitaire: 0, montant_verse: 2500 },
      ),
    ],
    [
      'an empty number and missing dates get automatic values; nothing else is filled in',
      'numero_fiche;nom_client\n;Awa',
      {
        ok: true,
        enregistrements: [
          {
            est_exemple: false,
            numero_fiche: 'ORD-2026-4321',
            date_entree: '30/11/2026',
            date_sortie: '30/11/2026',
            nom_client: 'Awa',
            montant_total: 0,
            reste_a_payer: 0,
          },
        ],
      },
    ],
    [
      'a line shorter than the headings leaves its missing cells to the automatic values',
      'nom_client;numero_fiche;quantite\nAwa',
      lus({ nom_client: 'Awa', numero_fiche: 'ORD-2026-4321' }),
    ],
    [
      'unknown headings ignored; a field named twice takes the later column',
      'numero_fiche;couleur;N° fiche / facture\nA;rouge;B',
      lus({ numero_fiche: 'B' }),
    ],
    [
      'BOM, blank lines anywhere and spaces around cells; spaces inside quotes stay',
      '\uFEFF\r\n  \r\nnumero_fiche ; nom_client \r\n\r\n  "A-1"  ;  "  Awa "  \r\n \t \r\n',
      lus({ numero_fiche: 'A-1', nom_client: '  Awa ' }),
    ],
    ['the heading line only', 'N° fiche / facture;Date entrée\r\n', refuse(MESSAGE_IMPORT_SANS_DONNEES)],
    ['headings, then blank lines', 'numero_fiche;nom_client\r\n   \r\n\r\n', refuse(MESSAGE_IMPORT_SANS_DONNEES)],
    ['an empty file', '', refuse(MESSAGE_IMPORT_SANS_DONNEES)],
    ['headings naming no field of the module', 'code_tarif;designation\nTAR-1;Vidange', refuse(MESSAGE_IMPORT_SANS_COLONNE)],
  ])('%s', (_cas, texte, attendu) => {
    expect(enregistrementsDepuisCsv(reparations, texte, () => MAINTENANT)).toEqual(attendu);
  });

  it('reads the clock once for each record that needs an automatic value', () => {
    let lectures = 0;
    const horloge = () => new Date(2026, 10, 30, 9, 30, 4, ++lectures);
    const texte = 'numero_fiche;date_entree;date_sortie\n;01/12/2026;01/12/2026\nX-9;01/12/2026;01/12/2026\n;;01/12/2026';
    const lecture = enregistrementsDepuisCsv(reparations, texte, horloge);
    expect(lecture.ok && lecture.enregistrements.map((e) => e['numero_fiche'])).toEqual(['ORD-2026-4001', 'X-9', 'ORD-2026-4002']);
    expect(lecture.ok && lecture.enregistrements[2]?.['date_entree']).toBe('30/11/2026');
  });
});
