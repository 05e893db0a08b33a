// Where each field of the form sits: rows of percentage widths from 768 px, pairs of half-width
// boxes on a phone. Weights come from what a field holds, read from its type, key and label, so a
// number of days stays narrow and a client's name or an address gets room.
import type { DefinitionChamp, DefinitionModule } from '../../../domain/catalogue/types';
import { demiLargeurTelephone } from './libelles';

export type Profil = 'pleine' | 'compact' | 'modere' | 'genereux' | 'etendu';

const POIDS: Readonly<Record<Profil, number>> = { pleine: 100, compact: 10, modere: 20, genereux: 30, etendu: 40 };

const contientUn = (cle: string, fragments: readonly string[]): boolean => fragments.some((f) => cle.includes(f));

/** Whole words of the label, case and accents ignored ("Âge", "localite"). */
const motsDuLibelle = (motifs: readonly string[]): RegExp =>
  new RegExp(`(?<![\\p{L}\\p{N}_])(?:${motifs.join('|')})(?![\\p{L}\\p{N}_])`, 'iu');
const MOT_AGE = motsDuLibelle(['[aâ]ge']);
const MOTS_NOM = motsDuLibelle(['nom complet']);
const MOT_ADRESSE = motsDuLibelle(['adresse']);
const MOTS_COURTS = motsDuLibelle(['ville', 'commune', 'localit[ée]', 't[ée]l[ée]phone']);

const TEXTE_LONG =
  /observation|commentaire|remarque|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie/;

const CLES_COMPACTES = new Set([
  'age', 'coefficient', 'coef', 'credit', 'credits', 'credit_ects', 'credits_ects', 'credit_valides', 'credits_valides',
  'seuil', 'seuil_alerte', 'seuil_mini', 'quantite', 'quantite_stock', 'qte', 'effectif', 'effectif_presents',
  'nouveaux_visiteurs', 'taille_foyer', 'duree', 'duree_jours', 'duree_minutes', 'heures', 'heures_prevues',
  'temps_compose', 'note', 'note_obtenue', 'note_visee', 'taux', 'pourcent', 'pourcentage', 'rang', 'etage', 'places',
  'chambres', 'pax', 'score', 'code_postal', 'cp',
]);
const COMPTE = /^(?:nb|nombre)_[a-z0-9_]+$/;

// Whole numbers that are money, readings or years need more than a two-digit box.
const ENTIERS_LARGES = [
  'kilometr', 'compteur', 'annee', 'surface', 'superficie', 'montant', 'prix', 'cout', 'valeur', 'budget', 'solde',
  'reste', 'verse', 'attendu', 'salaire', 'loyer', 'taxe',
];

const CODE = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;

const NOMS = [
  'nom_complet', 'nom_prenom', 'client_nom', 'patient_nom', 'conducteur_nom', 'nom_patient', 'nom_client', 'nom_fidele',
  'nom_organisme', 'nom_structure', 'signataire_nom', 'chauffeur', 'beneficiaire', 'employe', 'salarie', 'fidele',
  'responsable', 'prescripteur', 'enseignant', 'designation', 'intitule', 'libelle', 'motif', 'sujet', 'theme', 'objet',
  'formation', 'matiere', 'medicament', 'article', 'prestation', 'evenement', 'email', 'courriel',
];

const LIEUX = [
  'adresse', 'rue', 'avenue', 'boulevard', 'voie', 'lieu', 'emplacement', 'etablissement', 'universite', 'centre',
  'organisme', 'prestataire', 'fournisseur', 'grossiste', 'bailleur', 'compagnie', 'hotel', 'destination', 'consulat',
  'departement', 'ministere', 'classe_therapeutique', 'categorie', 'rubrique', 'poste', 'volet', 'bloc', 'service',
  'guichet', 'chapitre', 'procedure', 'itineraire', 'trajet', 'bien', 'logement', 'immeuble', 'fonction',
  'signataire_fonction', 'mutuelle', 'entite',
];

const COURTS = [
  'ville', 'commune', 'localite', 'quartier', 'cellule', 'pays', 'zone', 'telephone', 'tel', 'whatsapp', 'date', 'statut',
  'etat', 'mode_', 'sens', 'type_', 'session', 'serie', 'niveau', 'salle', 'amphi', 'rayon', 'creneau', 'plaque',
  'immatriculation', 'lot', 'code', 'ref', 'reference', 'numero', 'num', 'matricule', 'civilite', 'sexe', 'genre', 'pin',
  'identifiant', 'kilometr', 'surface', 'superficie',
];

const LONGUEUR_OPTION_GENEREUSE = 24;

const TYPES_MODERES: ReadonlySet<string> = new Set(['date', 'montant', 'calcule', 'statut']);

function profilSeul(champ: DefinitionChamp): Profil {
  const cle = champ.cle.toLowerCase();
  const libelle = champ.libelle;
  if (champ.type === 'textarea' || TEXTE_LONG.test(cle)) return 'pleine';
  if (CLES_COMPACTES.has(cle) || COMPTE.test(cle) || MOT_AGE.test(libelle)) return 'compact';
  if (champ.type === 'entier' && !contientUn(cle, ENTIERS_LARGES)) return 'compact';
  if (TYPES_MODERES.has(champ.type)) return 'modere';
  if (CODE.test(cle)) return 'modere';
  if (champ.type === 'select') {
    const optionLongue = (champ.options ?? []).some((o) => o.length > LONGUEUR_OPTION_GENEREUSE);
    return optionLongue || contientUn(cle, LIEUX) ? 'genereux' : 'modere';
  }
  if (contientUn(cle, NOMS) || MOTS_NOM.test(libelle)) return 'etendu';
  if (contientUn(cle, LIEUX) || MOT_ADRESSE.test(libelle)) return 'genereux';
  if (contientUn(cle, COURTS) || MOTS_COURTS.test(libelle)) return 'modere';
  if (champ.court) return 'modere';
  return 'genereux';
}

export function profilChamp(champ: DefinitionChamp): { profil: Profil; poids: number } {
  const profil = profilSeul(champ);
  return { profil, poids: POIDS[profil] };
}

/** Compact boxes hold a few digits; their text is centred. */
export const estCompact = (champ: DefinitionChamp): boolean => profilSeul(champ) === 'compact';

interface Place {
  readonly cle: string;
  readonly poids: number;
}

const MAX_PAR_RANGEE = 4;
const TOTAL_PLEIN = 100;
const POIDS_SEUL_FUSIONNABLE = 30;
const TOTAL_FUSION_MAX = 115;
const LARGEUR_MIN = 10;

const totalPoids = (rangee: readonly Place[]): number => rangee.reduce((s, p) => s + p.poids, 0);

function remplir(places: readonly Place[]): Place[][] {
  const rangees: Place[][] = [];
  let courante: Place[] = [];
  for (const place of places) {
    const pleine = courante.length >= MAX_PAR_RANGEE || totalPoids(courante) + place.poids > TOTAL_PLEIN;
    if (courante.length > 0 && (place.poids >= TOTAL_PLEIN || pleine)) {
      rangees.push(courante);
      courante = [];
    }
    courante.push(place);
    if (place.poids >= TOTAL_PLEIN) {
      rangees.push(courante);
      courante = [];
    }
  }
  if (courante.length > 0) rangees.push(courante);
  return rangees;
}

/**
 * A lone narrow field would stretch across a whole row: it joins the row above when that fits,
 * else it borrows that row's last field so that neither row is left with a stretched single box.
 */
function equilibrer(rangees: readonly (readonly Place[])[]): Place[][] {
  const resultat: Place[][] = [];
  for (const rangee of rangees) {
    const seule = rangee[0];
    const dessus = resultat[resultat.length - 1];
    if (dessus === undefined || rangee.length !== 1 || seule === undefined || seule.poids > POIDS_SEUL_FUSIONNABLE) {
      resultat.push([...rangee]);
    } else if (dessus.length < MAX_PAR_RANGEE && totalPoids(dessus) + seule.poids <= TOTAL_FUSION_MAX) {
      dessus.push(seule);
    } else if (dessus.length >= 2) {
      const deplacee = dessus.pop();
      resultat.push(deplacee === undefined ? [seule] : [deplacee, seule]);
    } else {
      resultat.push([seule]);
    }
  }
  return resultat;
}

/**
 * Integer percentages of one row summing to 100, as close to the weights' shares as whole points
 * allow, none under 10 so that no box shrinks below a usable width.
 */
export function repartirLargeurs(poids: readonly number[]): number[] {
  const total = poids.reduce((s, p) => s + p, 0);
  if (total === TOTAL_PLEIN) return [...poids];
  const parts = poids.map((p) => (TOTAL_PLEIN * p) / total);
  const resultat = parts.map((part) => Math.max(LARGEUR_MIN, Math.floor(part)));
  let ecart = TOTAL_PLEIN - resultat.reduce((s, l) => s + l, 0);

  // Points missing go to the largest remainders; ties to the heavier field, then the earlier one.
  const parReste = poids
    .map((p, i) => ({ i, reste: (parts[i] ?? 0) - Math.floor(parts[i] ?? 0), poids: p }))
    .sort((a, b) => b.reste - a.reste || b.poids - a.poids || a.i - b.i);
  for (let n = 0; ecart > 0 && parReste.length > 0; n++, ecart--) {
    const cible = parReste[n % parReste.length];
    if (cible) resultat[cible.i] = (resultat[cible.i] ?? 0) + 1;
  }

  // Points in excess (after raising tiny shares to the minimum) come off the widest boxes.
  while (ecart < 0) {
    let plusLarge = -1;
    resultat.forEach((l, i) => {
      if (l > LARGEUR_MIN && (plusLarge < 0 || l > (resultat[plusLarge] ?? 0))) plusLarge = i;
    });
    if (plusLarge < 0) break;
    resultat[plusLarge] = (resultat[plusLarge] ?? 0) - 1;
    ecart++;
  }
  return resultat;
}

export function rangeesLarges(module: DefinitionModule): { cle: string; largeur: number }[][] {
  const places = module.champs.map((champ) => ({ cle: champ.cle, poids: profilChamp(champ).poids }));
  return equilibrer(remplir(places)).map((rangee) => {
    const l = repartirLargeurs(rangee.map((p) => p.poids));
    return rangee.map((p, i) => ({ cle: p.cle, largeur: l[i] ?? 0 }));
  });
}

/** Two half-width boxes side by side; a half-width box without a neighbour of its kind fills the row. */
export function rangeesTelephone(module: DefinitionModule, devise: string): { cle: string; demi: boolean }[][] {
  const rangees: { cle: string; demi: boolean }[][] = [];
  let enAttente: string | null = null;
  for (const champ of module.champs) {
    if (demiLargeurTelephone(champ, devise)) {
      if (enAttente === null) {
        enAttente = champ.cle;
      } else {
        rangees.push([
          { cle: enAttente, demi: true },
          { cle: champ.cle, demi: true },
        ]);
        enAttente = null;
      }
      continue;
    }
    if (enAttente !== null) rangees.push([{ cle: enAttente, demi: false }]);
    enAttente = null;
    rangees.push([{ cle: champ.cle, demi: false }]);
  }
  if (enAttente !== null) rangees.push([{ cle: enAttente, demi: false }]);
  return rangees;
}
