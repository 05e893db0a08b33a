// The five questions of a module, generated from its catalogue entry, and the marking of an
// attempt against the learner's stored result (best mark kept, reference fixed at the first
// evaluation, dates set by the first pass).
import type { DefinitionModule } from '../../domain/catalogue/types';

export interface Question {
  id: 'q1' | 'q2' | 'q3' | 'q4' | 'q5';
  enonce: string;
  options: readonly [string, string, string];
  bonneIndex: number;
}

export const SEUIL_REUSSITE = 14;
export const POINTS_PAR_QUESTION = 4;

export const MESSAGE_EVALUATION_INCOMPLETE = "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

/** A learner's row of the `formation` table. */
export interface ResultatFormation {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: 'reussi' | 'en_cours';
  note: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference: string;
}

export function questionsDuModule(m: DefinitionModule): Question[] {
  const champ = m.champs.find((c) => c.obligatoire) ?? m.champs[0];
  const f = champ?.libelle ?? 'Référence';
  const d = m.documents[0]?.nom ?? `Document ${m.nom} A4`;
  return [
    {
      id: 'q1',
      enonce: `Quel objet métier principal gère le module « ${m.nom} » ?`,
      options: [m.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      bonneIndex: 0,
    },
    {
      id: 'q2',
      enonce: `Lequel de ces champs appartient au formulaire du module « ${m.nom} » ?`,
      options: ['Clé API distante', f, 'Mot de passe serveur'],
      bonneIndex: 1,
    },
    {
      id: 'q3',
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ['Aucun document', d, 'Une page web externe'],
      bonneIndex: 1,
    },
    {
      id: 'q4',
      enonce: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      bonneIndex: 0,
    },
    {
      id: 'q5',
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      bonneIndex: 1,
    },
  ];
}

/** The last four digits of the millisecond clock, as references carry them. */
export const quatreChiffres = (ms: number) => String(Math.trunc(ms) % 10_000).padStart(4, '0');

export const referenceCertificat = (moduleId: string, ms: number) =>
  `CERT-GRL-${moduleId.toUpperCase()}-${quatreChiffres(ms)}`;

export const referenceDiplome = (ms: number) => `DIPL-GRL-${quatreChiffres(ms)}`;

export const idResultat = (apprenant: string, moduleId: string) => `${apprenant}::${moduleId}`;

export type IssueEvaluation =
  | { ok: false; message: string }
  | { ok: true; message: string; note: number; bonnes: number; resultat: ResultatFormation };

export interface Tentative {
  module: DefinitionModule;
  apprenant: string;
  /** Chosen option per question id; a missing id is an unanswered question. */
  reponses: Readonly<Partial<Record<Question['id'], number>>>;
  stocke: ResultatFormation | undefined;
  maintenantMs: number;
  /** Today as JJ/MM/AAAA. */
  aujourdhui: string;
}

export function evaluer(t: Tentative): IssueEvaluation {
  const questions = questionsDuModule(t.module);
  if (questions.some((q) => t.reponses[q.id] === undefined)) return { ok: false, message: MESSAGE_EVALUATION_INCOMPLETE };
  const bonnes = questions.filter((q) => t.reponses[q.id] === q.bonneIndex).length;
  const note = bonnes * POINTS_PAR_QUESTION;
  const meilleure = Math.max(t.stocke?.note ?? 0, note);
  const reussi = meilleure >= SEUIL_REUSSITE;
  const resultat: ResultatFormation = {
    id: idResultat(t.apprenant, t.module.id),
    apprenant_id: t.apprenant,
    module_id: t.module.id,
    etat: reussi ? 'reussi' : 'en_cours',
    note: meilleure,
    reference: t.stocke?.reference || referenceCertificat(t.module.id, t.maintenantMs),
  };
  const dateReussite = t.stocke?.date_reussite ?? (reussi ? t.aujourdhui : undefined);
  const dateDelivrance = t.stocke?.date_delivrance ?? (reussi ? t.aujourdhui : undefined);
  if (dateReussite !== undefined) resultat.date_reussite = dateReussite;
  if (dateDelivrance !== undefined) resultat.date_delivrance = dateDelivrance;
  const message =
    note >= SEUIL_REUSSITE
      ? `Évaluation réussie pour « ${t.module.nom} » : ${note}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
      : `Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`;
  return { ok: true, message, note, bonnes, resultat };
}
