// What the journal screen shows: its texts, the rows of the table and the verification message.
import type { EntreeJournal, ResultatVerification } from '../../domain/store/journal';

export const TITRE_ECRAN_JOURNAL = "Journal d'audit SHA-256";
export const TITRE_JOURNAL = "Journal d'audit chaîné (SHA-256)";
export const BOUTON_VERIFIER = "Vérifier l'intégrité SHA-256";
export const COLONNES_JOURNAL = ['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte'] as const;

export interface LigneJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  empreinte: string;
}

/** 2026-12-01T05:34:10.931Z → 2026-12-01 05:34:10 */
export function horodatageAffiche(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

export function ligneJournal(entree: EntreeJournal): LigneJournal {
  return {
    id: entree.id,
    horodatage: horodatageAffiche(String(entree.horodatage ?? '')),
    utilisateur: entree.utilisateur,
    action: entree.action,
    cible: entree.cible,
    // A row may have lost a field in the store: the screen shows what there is rather than fail.
  empreinte: String(entree.hash_courant ?? '').slice(0, 12),
  };
}

export function messageVerification(resultat: ResultatVerification): string {
  return resultat.intact
    ? `Chaîne SHA-256 intacte (${resultat.total} entrées).`
    : `Anomalie détectée à l'index ${resultat.anomalieIndex ?? 0}.`;
}

/** The outcome shown above the table: an anomaly is an alert, not a calm notice. */
export interface IssueVerification {
  texte: string;
  anomalie: boolean;
}

export function issueVerification(resultat: ResultatVerification): IssueVerification {
  return { texte: messageVerification(resultat), anomalie: !resultat.intact };
}
