// Label rules on fixtures the garage's own catalogue does not reach: each substitution, the cuts
// of long labels, the currency suffix, hints from parentheses, placeholders and width estimates.
import { describe, expect, it } from 'vitest';
import { trouverModule } from '../../../domain/catalogue/recherche';
import type { DefinitionChamp, TypeChamp } from '../../../domain/catalogue/types';
import { demiLargeurTelephone, indication, infobulle, largeurEstimeeEm, libelleCourt, placeholder } from './libelles';

const champ = (libelle: string, type: TypeChamp = 'texte', cle = 'champ', extra: Partial<DefinitionChamp> = {}): DefinitionChamp => ({
  cle,
  libelle,
  type,
  ...extra,
});

describe('libelleCourt', () => {
  it.each<[string, string, string]>([
    ['a label that needs nothing', 'Code fiche', 'Code fiche'],
    ['surrounding spaces', '  Marque  ', 'Marque'],
    ['a first letter in lower case', 'marque du véhicule', 'Marque du véhicule'],
    ['a parenthesised precision', 'Poids (kg)', 'Poids'],
    ['a parenthesised currency mention', 'Acompte (F CFA) reçu', 'Acompte reçu'],
    ['Numéro de la', 'Numéro de la facture', 'N° facture'],
    ['Numéro du, written without accent', 'Numero du contrat', 'N° contrat'],
    ["Numéro d'", "Numéro d'ordre", 'N° ordre'],
    ['Numéro alone, in lower case inside the label', 'Ancien numéro client', 'Ancien N° client'],
    ['a pattern inside a word is left alone', 'Renuméro de série', 'Renuméro de série'],
    ['Date d’expiration du', "Date d'expiration du permis", 'Fin permis'],
    ["Date d'expiration de l'", "Date d'expiration de l'assurance", 'Fin assurance'],
    ['Date de mise en', 'Date de mise en circulation', 'Date circulation'],
    ['Date prévue de', 'Date prévue de livraison', 'Date livraison'],
    ['Montant total', 'Montant total payé', 'Total payé'],
    ['Montant restant à', 'Montant restant à payer', 'Reste à payer'],
    ['Montant des', 'Montant des pénalités', 'Pénalités'],
    ['Quantité totale', 'Quantité totale livrée', 'Qté livrée'],
    ['Nombre total de', 'Nombre total de jours', 'Nb jours'],
    ['Nombre de', 'Nombre de pièces', 'Nb pièces'],
    ['Référence de la', 'Référence de la commande', 'Réf. commande'],
    ["Référence d'", "Référence d'achat", 'Réf. achat'],
    ['récapitulative', 'Fiche récapitulative client', 'Fiche client'],
    ['déductibles admises', 'Charges déductibles admises', 'Charges déductibles'],
    ['réelle du', 'Surface réelle du terrain', 'Surface terrain'],
    ['calculé', 'Solde calculé', 'Solde'],
    ['actuellement', 'Stock actuellement disponible', 'Stock disponible'],
    ['a form of concerné', 'Véhicules concernés', 'Véhicules'],
    ['officielle', 'Adresse officielle', 'Adresse'],
    ['a form of constaté', 'Pannes constatées au garage', 'Pannes au garage'],
    ['a form of enregistré', 'Pièces enregistrées', 'Pièces'],
    ['a short label keeps its colon', 'Client: nom', 'Client: nom'],
    ['a long label is cut at its first semicolon', 'Pièces changées; main-d’œuvre comprise', 'Pièces changées'],
    ['a long label keeps its leading words and drops a last linking word', 'Frais annexes et divers payés', 'Frais annexes'],
    ['a short first word takes the next one even past 22 characters', 'Aide extraordinairement longue', 'Aide extraordinairement'],
  ])('%s', (_cas, libelle, attendu) => {
    expect(libelleCourt(champ(libelle), 'FCFA')).toBe(attendu);
  });

  it.each<[string, DefinitionChamp, string]>([
    ['an amount, in the given currency', champ('Prix (FCFA)', 'montant'), 'Prix (XAF)'],
    ['a computed balance', champ('Solde client', 'calcule', 'solde_client'), 'Solde client (XAF)'],
    ['a computed share, key tested in any case', champ('Part patron', 'calcule', 'PART_PATRON'), 'Part patron (XAF)'],
    ['a computed average is not money', champ('Total moyen', 'calcule', 'total_moyenne'), 'Total moyen'],
    ['a computed percentage is not money', champ('Reste en %', 'calcule', 'reste_pct'), 'Reste en %'],
    ['a computed figure of no money kind', champ('Marge', 'calcule', 'marge_unitaire'), 'Marge'],
    ['a whole number named as money', champ('Prix', 'entier', 'prix'), 'Prix'],
  ])('currency suffix: %s', (_cas, c, attendu) => {
    expect(libelleCourt(c, 'XAF')).toBe(attendu);
  });
});

describe('indication', () => {
  it.each<[string, DefinitionChamp, string]>([
    ['the precision in parentheses, first letter upper-cased', champ('Poids (kg)', 'entier'), 'Kg'],
    ['only the first parentheses', champ('Durée (heures) (max 8)', 'entier'), 'Heures'],
    ['a currency code is no precision', champ('Prix (F CFA)', 'montant'), 'Chiffres uniquement (espaces auto)'],
    ['"auto" is no precision', champ('Numéro (auto)'), 'Renseigner : n°'],
    ['a computed field', champ('Total', 'calcule'), 'Calcul automatique en temps réel'],
    ['a status', champ('Statut', 'statut'), 'Choisir une option'],
    ['a text box names its short label in lower case', champ('Numéro de châssis'), 'Renseigner : n° châssis'],
  ])('%s', (_cas, c, attendu) => {
    expect(indication(c)).toBe(attendu);
  });

  it('the tooltip gives back the full label beside the hint', () => {
    const vehicule = trouverModule('module4').champs.find((c) => c.cle === 'vehicule_immat');
    expect(vehicule && infobulle(vehicule)).toBe('Véhicule & Immatriculation — Renseigner : véhicule &');
  });
});

describe('placeholder', () => {
  it.each<[string, DefinitionChamp, string]>([
    ['a telephone key anywhere in the key', champ('Contact', 'texte', 'tel_domicile'), 'Ex. +242 00 000 00 00'],
    ['a WhatsApp key', champ('Numéro WhatsApp', 'texte', 'whatsapp'), 'Ex. +242 00 000 00 00'],
    ['an amount, even when its key looks like a telephone', champ('Frais', 'montant', 'frais_tel'), 'Ex. 25 000'],
    ['a date', champ('Date de naissance', 'date'), 'JJ/MM/AAAA'],
    ['a text box names its short label in lower case', champ('Référence du lot'), 'Saisir réf. lot'],
    ['a choice list has none: it shows "Sélectionner..."', champ('Mode', 'select'), ''],
    ['a computed box has none: it is never typed in', champ('Total', 'calcule'), ''],
  ])('%s', (_cas, c, attendu) => {
    expect(placeholder(c)).toBe(attendu);
  });
});

describe('largeurEstimeeEm', () => {
  it.each<[string, number]>([
    ['', 0],
    ['MW@#%', 4.6],
    ['AÉZ', 2.04],
    ['mw', 1.56],
    ["il1!.,;:'’|()[] ", 5.12],
    ['frtj-/', 2.52],
    ['aé°&*', 2.8],
    ['N° fiche / facture *', 9.42],
    ['Date entrée *', 6.5],
  ])('%j', (texte, attendu) => {
    expect(largeurEstimeeEm(texte)).toBe(attendu);
  });
});

describe('demiLargeurTelephone', () => {
  const options = (longueur: number): string[] => ['Oui', 'x'.repeat(longueur)];
  it.each<[string, DefinitionChamp, boolean]>([
    ['a date with a short label', champ('Date', 'date', 'date', { obligatoire: true }), true],
    ['a date whose label with its mark is too wide', champ('Date sortie prévue', 'date', 'd', { obligatoire: true }), false],
    ['a label that fits without its required mark', champ('Date de la sortie', 'date'), true],
    ['the same label with the required mark', champ('Date de la sortie', 'date', 'd', { obligatoire: true }), false],
    ['a short text box that fits', champ('Avance reçue', 'texte', 'c', { court: true }), true],
    ['the same label on an amount, widened by its currency', champ('Avance reçue', 'montant'), false],
    ['a list of options of 20 characters', champ('Choix', 'select', 'c', { options: options(20) }), true],
    ['a list with an option of 21 characters', champ('Choix', 'select', 'c', { options: options(21) }), false],
    ['a short text box', champ('Code', 'texte', 'c', { court: true }), true],
    ['a text box not declared short', champ('Code'), false],
    ['a multi-line box', champ('Notes', 'textarea'), false],
  ])('%s', (_cas, c, attendu) => {
    expect(demiLargeurTelephone(c, 'FCFA')).toBe(attendu);
  });
});
