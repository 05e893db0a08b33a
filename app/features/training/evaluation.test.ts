import { describe, expect, it } from 'vitest';
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { DefinitionModule } from '../../domain/catalogue/types';
import { evaluer, MESSAGE_EVALUATION_INCOMPLETE, questionsDuModule, referenceDiplome, type ResultatFormation, type Tentative } from './evaluation';

const module1 = CATALOGUE[0];
const bonnes = Object.fromEntries(questionsDuModule(module1).map((q) => [q.id, q.bonneIndex]));
/** The right answers to the first n questions, a wrong one to the others. */
const reponses = (n: number) =>
  Object.fromEntries(questionsDuModule(module1).map((q, i) => [q.id, i < n ? q.bonneIndex : (q.bonneIndex + 1) % 3]));

function tentative(champs: Partial<Tentative>): Tentative {
  return { module: module1, apprenant: 'Awa Diallo', reponses: bonnes, stocke: undefined, maintenantMs: 1_765_000_008_013, aujourdhui: '13/12/2026', ...champs };
}

describe('questions', () => {
  it('take the first mandatory field, else the first field, else "Référence"; the first document, else a default', () => {
    const sansObligatoire: DefinitionModule = { ...module1, champs: module1.champs.map((c) => ({ ...c, obligatoire: false })), documents: [] };
    const vide: DefinitionModule = { ...module1, champs: [], documents: [] };
    const q = (m: DefinitionModule) => questionsDuModule(m).map((x) => x.options[x.bonneIndex]);
    expect(q(module1)[1]).toBe(module1.champs.find((c) => c.obligatoire)!.libelle);
    expect(q(sansObligatoire)[1]).toBe(module1.champs[0]!.libelle);
    expect(q(vide).slice(0, 3)).toEqual([module1.objetCentral, 'Référence', `Document ${module1.nom} A4`]);
    expect(q(module1)[2]).toBe(module1.documents[0]!.nom);
    expect(questionsDuModule(module1).map((x) => x.id)).toEqual(['q1', 'q2', 'q3', 'q4', 'q5']);
  });
});

describe('marking an attempt', () => {
  const reussi: ResultatFormation = {
    id: 'Awa Diallo::module1',
    apprenant_id: 'Awa Diallo',
    module_id: 'module1',
    etat: 'reussi',
    note: 20,
    date_reussite: '01/12/2026',
    date_delivrance: '01/12/2026',
    reference: 'CERT-GRL-MODULE1-1111',
  };
  const enCours: ResultatFormation = { ...reussi, etat: 'en_cours', note: 8, reference: 'CERT-GRL-MODULE1-2222' };
  delete enCours.date_reussite;
  delete enCours.date_delivrance;

  const cas: [titre: string, t: Partial<Tentative>, attendu: Partial<ResultatFormation> & { message: string }, absents?: string[]][] = [
    [
      'five right: 20/20, passed, dates today, new reference from the clock',
      {},
      {
        note: 20,
        etat: 'reussi',
        date_reussite: '13/12/2026',
        date_delivrance: '13/12/2026',
        reference: 'CERT-GRL-MODULE1-8013',
        message: `Évaluation réussie pour « ${module1.nom} » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !`,
      },
    ],
    [
      'three right: 12/20, the retry message, a reference and no dates',
      { reponses: reponses(3) },
      { note: 12, etat: 'en_cours', reference: 'CERT-GRL-MODULE1-8013', message: 'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.' },
      ['date_reussite', 'date_delivrance'],
    ],
    [
      'a later 8/20 keeps the best mark, the first dates and the reference',
      { reponses: reponses(2), stocke: reussi },
      { note: 20, etat: 'reussi', date_reussite: '01/12/2026', reference: 'CERT-GRL-MODULE1-1111', message: 'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.' },
    ],
    [
      'a pass after 8/20 sets both dates to today and keeps the reference',
      { reponses: reponses(4), stocke: enCours },
      { note: 16, etat: 'reussi', date_reussite: '13/12/2026', date_delivrance: '13/12/2026', reference: 'CERT-GRL-MODULE1-2222', message: `Évaluation réussie pour « ${module1.nom} » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !` },
    ],
  ];
  it.each(cas)('%s', (_titre, t, { message, ...champs }, absents = []) => {
    const issue = evaluer(tentative(t));
    expect(issue.ok).toBe(true);
    if (!issue.ok) return;
    expect(issue.message).toBe(message);
    expect(issue.resultat).toMatchObject({ id: 'Awa Diallo::module1', apprenant_id: 'Awa Diallo', module_id: 'module1', ...champs });
    for (const champ of absents) expect(issue.resultat).not.toHaveProperty(champ);
  });

  it('refuses an attempt with an unanswered question', () => {
    const { q5: _q5, ...quatre } = bonnes;
    expect(evaluer(tentative({ reponses: quatre }))).toEqual({ ok: false, message: MESSAGE_EVALUATION_INCOMPLETE });
  });

  it('makes diploma references from the last four digits of the clock', () => {
    expect([referenceDiplome(1_765_000_000_042), referenceDiplome(1_765_000_008_013)]).toEqual(['DIPL-GRL-0042', 'DIPL-GRL-8013']);
  });
});
