// Test fixtures of the CSV files: module1 records as the store keeps them, with the values that
// need quoting (";" in the samples' notes, a double quote, a note typed over several lines).
import type { EnregistrementMetier } from '../../../domain/catalogue/types';
import { enregistrementReel, exemplesStockes } from '../../../domain/catalogue/testEnregistrements';

/** The three samples as stored, the third with a double quote in its vehicle. */
export function exemplesReparations(): EnregistrementMetier[] {
  const [premier, deuxieme, troisieme] = exemplesStockes('module1');
  return [premier!, deuxieme!, { ...troisieme!, immatriculation_modele: 'MT-4091-CG — Moto "Boxer" 125' }];
}

/** CR LF and LF inside, quotes, a separator and a last line break: all of it has to come back. */
export const NOTE_SUR_PLUSIEURS_LIGNES = 'Km 118 400\r\nPièces : 2 rotules ; plaquettes\n"Garantie" 3 mois\n';

export const reparationAvecNote = (): EnregistrementMetier =>
  enregistrementReel('module1', 'r-note', { observations: NOTE_SUR_PLUSIEURS_LIGNES });
