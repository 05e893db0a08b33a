// First start of the main device: the two-step set-up form, its draft in the preferences (never the
// PIN), its validation, and the creation of the owner account with the organisation's identity.
import { dansTransaction, type Magasin } from '../../domain/store/magasin';
import { TABLE_COMPTES, TABLE_JOURNAL, TABLE_PARAMETRES } from '../../domain/store/schema';
import { PAYS, STRUCTURE_PAR_DEFAUT, type Structure } from '../../domain/structure/structure';
import { CLE_STRUCTURE, choisirPays, libellePays } from '../../domain/structure/parametresStructure';
import type { MagasinCles } from '../../platform/magasinCles';
import { ajouterEntreeJournalDans } from '../../domain/store/journal';
import { estPin, filtrerPin, ouvrirSession, type Compte, type OutilsCreation } from './comptes';

export const CLE_BROUILLON_ASSISTANT = 'talvik-assistant-draft-v1';
export const ACTION_INITIALISATION = 'INITIALISATION';
export const CIBLE_INITIALISATION = 'appareil_maitre';

export const TEXTES_ASSISTANT = {
  titre: 'TALVIK Garolan Pro',
  sousTitre: "Initialisation de l'appareil maître",
  identifiant: 'Identifiant du Propriétaire *',
  pin: 'Code PIN personnel (6 chiffres) *',
  pays: 'Pays et devise (CFA / RDC hors ligne) *',
  nomOrganisme: 'Nom de votre structure',
  villeSignature: 'Ville de signature',
  signataireNom: 'Nom complet du signataire',
  signataireFonction: 'Fonction du signataire',
  configurer: 'Configurer ma structure',
  precedent: 'Précédent',
  creer: 'Créer le compte et démarrer',
} as const;

/** Step 2 lays its fields two per line; widths in percent of the line. */
export const LIGNES_ETAPE_2 = [
  [
    { champ: 'nomOrganisme', largeur: 65 },
    { champ: 'villeSignature', largeur: 35 },
  ],
  [
    { champ: 'signataireNom', largeur: 60 },
    { champ: 'signataireFonction', largeur: 40 },
  ],
] as const;

export const MESSAGES_ASSISTANT = {
  identifiantObligatoire: "L'identifiant Propriétaire est obligatoire.",
  pinInvalide: 'Le code PIN doit comporter exactement 6 chiffres.',
  dejaInitialise: 'Un compte Propriétaire existe déjà sur cet appareil.',
  echec: 'Impossible de créer le compte Propriétaire. Réessayez.',
} as const;

export type EtapeAssistant = 1 | 2;

export interface SaisieAssistant {
  etape: EtapeAssistant;
  identifiant: string;
  pin: string;
  paysCode: string;
  nomOrganisme: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export type ChampAssistant = Exclude<keyof SaisieAssistant, 'etape'>;

export const SAISIE_ASSISTANT_INITIALE: Readonly<SaisieAssistant> = {
  etape: 1,
  identifiant: 'proprietaire',
  pin: '',
  paysCode: 'CG',
  nomOrganisme: '',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
};

/** The country list, in the table's order, with the option text "{nom} ({indicatif} — {devise})". */
export const OPTIONS_PAYS: readonly { code: string; libelle: string }[] = PAYS.map((p) => ({
  code: p.code,
  libelle: libellePays(p.code),
}));

export function changerChampAssistant(
  saisie: SaisieAssistant,
  champ: ChampAssistant,
  valeur: string,
): SaisieAssistant {
  return { ...saisie, [champ]: champ === 'pin' ? filtrerPin(valeur) : valeur };
}

export function changerEtapeAssistant(saisie: SaisieAssistant, etape: EtapeAssistant): SaisieAssistant {
  return { ...saisie, etape };
}

/** The same checks from either step: step 2 has no required field. */
export function validerAssistant(saisie: Pick<SaisieAssistant, 'identifiant' | 'pin'>): string | null {
  if (saisie.identifiant.trim() === '') return MESSAGES_ASSISTANT.identifiantObligatoire;
  if (!estPin(saisie.pin)) return MESSAGES_ASSISTANT.pinInvalide;
  return null;
}

const CHAMPS_BROUILLON = [
  'identifiant',
  'nomOrganisme',
  'paysCode',
  'villeSignature',
  'signataireNom',
  'signataireFonction',
] as const satisfies readonly ChampAssistant[];

/** The PIN is left out on purpose: the preferences outlive the window and are readable in clear. */
export function ecrireBrouillonAssistant(preferences: MagasinCles, saisie: SaisieAssistant): void {
  const brouillon: Record<string, string | number> = { etape: saisie.etape };
  for (const champ of CHAMPS_BROUILLON) brouillon[champ] = saisie[champ];
  preferences.ecrire(CLE_BROUILLON_ASSISTANT, JSON.stringify(brouillon));
}

/** A draft from an older version or edited by hand gives back only the values it holds correctly. */
export function lireBrouillonAssistant(preferences: MagasinCles): SaisieAssistant {
  const saisie: SaisieAssistant = { ...SAISIE_ASSISTANT_INITIALE };
  const texte = preferences.lire(CLE_BROUILLON_ASSISTANT);
  if (texte === null) return saisie;
  let brouillon: unknown;
  try {
    brouillon = JSON.parse(texte);
  } catch {
    return saisie;
  }
  if (typeof brouillon !== 'object' || brouillon === null) return saisie;
  const valeurs = brouillon as Record<string, unknown>;
  if (valeurs.etape === 1 || valeurs.etape === 2) saisie.etape = valeurs.etape;
  for (const champ of CHAMPS_BROUILLON) {
    const valeur = valeurs[champ];
    if (typeof valeur === 'string') saisie[champ] = valeur;
  }
  return saisie;
}

export function effacerBrouillonAssistant(preferences: MagasinCles): void {
  preferences.supprimer(CLE_BROUILLON_ASSISTANT);
}

/** The organisation's first identity: typed values trimmed, empty ones replaced by the defaults. */
export function structureInitiale(saisie: SaisieAssistant): Structure {
  const base: Structure = {
    ...STRUCTURE_PAR_DEFAUT,
    niveaux: [],
    nomOrganisme: saisie.nomOrganisme.trim() || 'Mon Entreprise',
    villeSignature: saisie.villeSignature.trim() || 'Brazzaville',
    signataireTitre: '',
    signataireNom: saisie.signataireNom.trim(),
    signataireFonction: saisie.signataireFonction.trim() || 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
  return choisirPays(base, saisie.paysCode);
}

export type ResultatCreationProprietaire =
  | { ok: true; message: string; compte: Compte; structure: Structure }
  | { ok: false; message: string };

/**
 * The account, the identity and the first journal link go in one transaction: an owner without
 * INITIALISATION would leave a journal whose chain does not start at set-up, and a half-created
 * owner would hide the set-up screen for good.
 */
export async function creerProprietaire(
  magasin: Magasin,
  saisie: SaisieAssistant,
  outils: OutilsCreation,
): Promise<ResultatCreationProprietaire> {
  const refus = validerAssistant(saisie);
  if (refus !== null) return { ok: false, message: refus };
  try {
    const identifiant = saisie.identifiant.trim();
    const structure = structureInitiale(saisie);
    const sel = await outils.genererSel();
    const compte: Compte = {
      id: (outils.uuid ?? magasin.uuid)(),
      identifiant,
      nom_affiche: identifiant,
      nom_complet: structure.signataireNom || identifiant,
      role: 'proprietaire',
      sel_hex: sel,
      // Hashed before the transaction opens: awaiting anything else inside would commit it early.
      pin_hash_hex: await outils.hacher(saisie.pin, sel),
      actif: true,
      cree_le: (outils.horloge ?? magasin.horloge)().toISOString(),
    };
    const cree = await dansTransaction(
      magasin,
      [TABLE_COMPTES, TABLE_PARAMETRES, TABLE_JOURNAL],
      async (tx) => {
        // A second submit while the first was hashing must not make a second owner.
        if ((await tx.objectStore(TABLE_COMPTES).count()) > 0) return false;
        await tx.objectStore(TABLE_COMPTES).add(compte);
        await tx.objectStore(TABLE_PARAMETRES).put({ cle: CLE_STRUCTURE, valeur: structure });
        await ajouterEntreeJournalDans(
          tx,
          magasin,
          identifiant,
          ACTION_INITIALISATION,
          CIBLE_INITIALISATION,
          structure.nomOrganisme,
        );
        return true;
      },
    );
    if (!cree) return { ok: false, message: MESSAGES_ASSISTANT.dejaInitialise };
    return { ok: true, message: '', compte, structure };
  } catch {
    return { ok: false, message: MESSAGES_ASSISTANT.echec };
  }
}

/** After a successful creation: the owner is the unlocked account and the draft has served. */
export function terminerAssistant(session: MagasinCles, preferences: MagasinCles, compte: Compte): void {
  ouvrirSession(session, compte);
  effacerBrouillonAssistant(preferences);
}
