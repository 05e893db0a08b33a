// The five garage forms as the user sees them: label, placeholder, hint, place from 768 px and
// place on a phone of every field, with the default currency. One table per module, each row read
// as one field, so a changed rule shows which box of which form moved.
import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../../domain/catalogue/modules';
import { champDe } from '../../../domain/catalogue/recherche';
import type { DefinitionChamp, DefinitionModule } from '../../../domain/catalogue/types';
import { indication, libelleCourt, placeholder } from './libelles';
import { rangeesLarges, rangeesTelephone } from './disposition';

/** `null` where the box has no such text: choice lists and computed values have no placeholder, dates their own field. */
type Ligne = readonly [
  cle: string,
  libelle: string,
  placeholder: string | null,
  indication: string | null,
  rangee: number,
  largeur: number,
  telephone: 'demi' | 'pleine',
];

function champ(module: DefinitionModule, cle: string): DefinitionChamp {
  const trouve = champDe(module, cle);
  if (!trouve) throw new Error(`${module.id} has no field ${cle}`);
  return trouve;
}

const FORMULAIRES: Readonly<Record<string, readonly Ligne[]>> = {
  module1: [
    ['numero_fiche', 'N° fiche / facture', 'Saisir n° fiche / facture', 'Renseigner : n° fiche / facture', 1, 25, 'pleine'],
    ['date_entree', 'Date entrée', 'JJ/MM/AAAA', null, 1, 25, 'pleine'],
    ['date_sortie', 'Date sortie prévue', 'JJ/MM/AAAA', null, 1, 25, 'pleine'],
    ['immatriculation_modele', 'Véhicule & Plaque', 'Saisir véhicule & plaque', 'Renseigner : véhicule & plaque', 1, 25, 'pleine'],
    ['nom_client', 'Client / Chauffeur', 'Saisir client / chauffeur', 'Renseigner : client / chauffeur', 2, 40, 'pleine'],
    ['type_client', 'Catégorie', null, 'Choisir une option', 2, 20, 'pleine'],
    ['panne_intervention', 'Panne / Intervention', null, 'Choisir une option', 2, 30, 'pleine'],
    ['quantite', 'Nb interventions', 'Ex. 1', 'Renseigner : nb interventions', 2, 10, 'pleine'],
    ['prix_unitaire', "Pièces + Main-d'œuvre (FCFA)", 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 3, 25, 'pleine'],
    ['montant_total', 'Total facture (FCFA)', null, 'Calcul automatique en temps réel', 3, 25, 'pleine'],
    ['montant_verse', 'Avance / Réglé (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 3, 25, 'pleine'],
    ['reste_a_payer', 'Reste dû (FCFA)', null, 'Calcul automatique en temps réel', 3, 25, 'demi'],
    ['mode_paiement', 'Paiement', null, 'Choisir une option', 4, 50, 'demi'],
    ['statut', 'État réparation', null, 'Choisir une option', 4, 50, 'pleine'],
    ['observations', 'Kilométrage', 'Précisions ou notes (facultatif)', 'Notes facultatives', 5, 100, 'pleine'],
  ],
  module2: [
    ['code_tarif', 'Code forfait', 'Saisir code forfait', 'Renseigner : code forfait', 1, 22, 'pleine'],
    ['designation', 'Prestation / Opération', 'Saisir prestation / opération', 'Renseigner : prestation / opération', 1, 45, 'pleine'],
    ['categorie', 'Domaine', null, 'Choisir une option', 1, 33, 'pleine'],
    ['cout_revient', 'Coût huile & (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 2, 34, 'pleine'],
    ['prix_unitaire', 'Tarif client facturé (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 2, 33, 'pleine'],
    ['marge_unitaire', 'Marge nette atelier', null, 'Calcul automatique en temps réel', 2, 33, 'pleine'],
    ['duree_heures', 'Durée moyenne', 'Ex. 1', 'H', 3, 33, 'demi'],
    ['statut', 'Statut tarif', null, 'Choisir une option', 3, 67, 'demi'],
    ['observations', 'Pièces incluses &', 'Précisions ou notes (facultatif)', 'Notes facultatives', 4, 100, 'pleine'],
  ],
  module3: [
    ['code_piece', 'Code pièce', 'Saisir code pièce', 'Renseigner : code pièce', 1, 20, 'pleine'],
    ['designation', 'Huile / Filtre / Pièce', 'Saisir huile / filtre / pièce', 'Renseigner : huile / filtre / pièce', 1, 40, 'pleine'],
    ['categorie', 'Famille', null, 'Choisir une option', 1, 30, 'pleine'],
    ['stock_actuel', 'Quantité en stock', 'Ex. 1', 'Renseigner : quantité en stock', 1, 10, 'pleine'],
    ['seuil_alerte', 'Seuil alerte', 'Ex. 1', 'Renseigner : seuil alerte', 2, 14, 'pleine'],
    ['prix_unitaire', 'Prix achat unitaire (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 2, 29, 'pleine'],
    ['valeur_stock', 'Valeur stock', null, 'Calcul automatique en temps réel', 2, 29, 'demi'],
    ['statut', 'Disponibilité', null, 'Choisir une option', 2, 28, 'demi'],
    ['observations', 'Compatibilité &', 'Précisions ou notes (facultatif)', 'Notes facultatives', 3, 100, 'pleine'],
  ],
  module4: [
    ['code_client', 'Code fiche', 'Saisir code fiche', 'Renseigner : code fiche', 1, 22, 'pleine'],
    ['nom_client', 'Nom client / Chauffeur', 'Saisir nom client / chauffeur', 'Renseigner : nom client / chauffeur', 1, 45, 'pleine'],
    ['categorie_client', 'Profil', null, 'Choisir une option', 1, 33, 'pleine'],
    ['telephone', 'Téléphone / WhatsApp', 'Ex. +242 00 000 00 00', 'Renseigner : téléphone / whatsapp', 2, 25, 'pleine'],
    ['vehicule_immat', 'Véhicule &', 'Saisir véhicule &', 'Renseigner : véhicule &', 2, 25, 'pleine'],
    ['prochaine_vidange', 'Prochain entretien /', 'Saisir prochain entretien /', 'Renseigner : prochain entretien /', 2, 25, 'pleine'],
    ['statut', 'Relation', null, 'Choisir une option', 2, 25, 'pleine'],
    ['observations', 'Historique pannes &', 'Précisions ou notes (facultatif)', 'Notes facultatives', 3, 100, 'pleine'],
  ],
  module5: [
    ['numero_piece', 'N° pièce caisse', 'Saisir n° pièce caisse', 'Renseigner : n° pièce caisse', 1, 29, 'demi'],
    ['date_operation', 'Date opération', 'JJ/MM/AAAA', null, 1, 28, 'demi'],
    ['type_operation', 'Type opération', null, 'Choisir une option', 1, 43, 'pleine'],
    ['libelle_operation', 'Motif & véhicule', 'Saisir motif & véhicule', 'Renseigner : motif & véhicule', 2, 50, 'pleine'],
    ['mode_paiement', 'Mode paiement', null, 'Choisir une option', 2, 25, 'pleine'],
    ['montant_entree', 'Entrée caisse (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 2, 25, 'pleine'],
    ['montant_sortie', 'Sortie / Dépense (FCFA)', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)', 3, 50, 'pleine'],
    ['statut', 'Validation', null, 'Choisir une option', 3, 50, 'pleine'],
    ['observations', 'Réf. fiche / reçu', 'Précisions ou notes (facultatif)', 'Notes facultatives', 4, 100, 'pleine'],
  ],
};

describe.each(CATALOGUE.map((m) => [m.id, m] as const))('form of %s', (id, module) => {
  const lignes = FORMULAIRES[id] ?? [];

  it('has one expected row per catalogue field, in order', () => {
    expect(lignes.map(([cle]) => cle)).toEqual(module.champs.map((c) => c.cle));
  });

  it.each(lignes)('%s: label %j, placeholder, hint', (cle, libelle, attendu, hint) => {
    const c = champ(module, cle);
    expect(libelleCourt(c, 'FCFA')).toBe(libelle);
    if (attendu !== null) expect(placeholder(c)).toBe(attendu);
    if (hint !== null) expect(indication(c)).toBe(hint);
  });

  it('lays out the rows and widths from 768 px', () => {
    const attendu: { cle: string; largeur: number }[][] = [];
    for (const [cle, , , , rangee, largeur] of lignes) (attendu[rangee - 1] ??= []).push({ cle, largeur });
    expect(rangeesLarges(module)).toEqual(attendu);
  });

  it('pairs half-width boxes on a phone', () => {
    const obtenu = rangeesTelephone(module, 'FCFA').flatMap((r) => r.map((c) => [c.cle, c.demi ? 'demi' : 'pleine']));
    expect(obtenu).toEqual(lignes.map(([cle, , , , , , telephone]) => [cle, telephone]));
  });
});

it('every field of the catalogue is placed exactly once', () => {
  for (const module of CATALOGUE) {
    const cles = module.champs.map((c) => c.cle);
    expect(rangeesLarges(module).flat().map((c) => c.cle)).toEqual(cles);
    expect(rangeesTelephone(module, 'FCFA').flat().map((c) => c.cle)).toEqual(cles);
  }
});
