// State and operations of the training screen: the learner's results and the practice counts read
// on opening, the open evaluation and its answers, the title dialog, and issuing a title as a PDF.
import type { ContexteControleur } from '../../domain/actions/contexte';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { dateDuJour } from '../../domain/dates/regles';
import type { PagePdf } from '../../platform/pdf/description';
import { composerTitre, nomFichierTitre, type DemandeTitre, type ImagesEmetteur } from './compositionTitre';
import { evaluer, idResultat, referenceDiplome, SEUIL_REUSSITE, type Question, type ResultatFormation } from './evaluation';
import { compterFichesFormation, ecrireResultat, lireResultats } from './resultats';

export interface EtatFormation {
  resultatsFormation: readonly ResultatFormation[];
  fichesFormation: Readonly<Record<string, number>>;
  /** Module id of the open evaluation. */
  evaluationOuverte: string | null;
  reponsesEvaluation: Readonly<Partial<Record<Question['id'], number>>>;
  messageFormation: string | null;
  titreOuvert: DemandeTitre | null;
}

export const ETAT_FORMATION_INITIAL: EtatFormation = {
  resultatsFormation: [],
  fichesFormation: {},
  evaluationOuverte: null,
  reponsesEvaluation: {},
  messageFormation: null,
  titreOuvert: null,
};

export interface ResultatLivraisonTitre {
  ok: boolean;
  message: string;
}

export interface DependancesFormation {
  /** The learner: full name of the signed-in account. */
  apprenant(): string;
  horloge?: (() => Date) | undefined;
  genererPdf(page: PagePdf): Promise<string>;
  livrer(nom: string, type: string, contenuBase64: string, ouvrirApres: boolean): Promise<ResultatLivraisonTitre>;
  /** The issuer's pictures as PNG data addresses. */
  imagesEmetteur(): Promise<ImagesEmetteur>;
}

export const MESSAGE_TITRE_GENERE = 'Titre PDF généré.';

/** Modules passed: the best mark reaches the pass mark. */
export const modulesReussis = (resultats: readonly ResultatFormation[]) =>
  CATALOGUE.filter((m) => resultats.some((r) => r.module_id === m.id && r.note >= SEUIL_REUSSITE)).length;

export class ControleurFormation {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatFormation>,
    private readonly m_deps: DependancesFormation,
  ) {}

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  private aujourdhui(): string {
    return dateDuJour(() => this.maintenant());
  }

  /** On opening the screen: fresh results and counts; what the last visit left open is gone. */
  async ouvrir(): Promise<void> {
    this.m_ctx.modifier({ ...ETAT_FORMATION_INITIAL });
    const magasin = this.m_ctx.magasin();
    if (!magasin) return;
    const [resultatsFormation, fichesFormation] = await Promise.all([
      lireResultats(magasin, this.m_deps.apprenant()),
      compterFichesFormation(magasin),
    ]);
    this.m_ctx.modifier({ resultatsFormation, fichesFormation });
  }

  ouvrirEvaluation(moduleId: string): void {
    this.m_ctx.modifier({ evaluationOuverte: moduleId, reponsesEvaluation: {}, messageFormation: null });
  }

  repondre(question: Question['id'], option: number): void {
    this.m_ctx.modifier({ reponsesEvaluation: { ...this.m_ctx.etat().reponsesEvaluation, [question]: option } });
  }

  annulerEvaluation(): void {
    this.m_ctx.modifier({ evaluationOuverte: null, reponsesEvaluation: {} });
  }

  fermerMessage(): void {
    this.m_ctx.modifier({ messageFormation: null });
  }

  async corriger(): Promise<void> {
    const etat = this.m_ctx.etat();
    const magasin = this.m_ctx.magasin();
    const module = CATALOGUE.find((m) => m.id === etat.evaluationOuverte);
    if (!magasin || !module || etat.occupe) return;
    const apprenant = this.m_deps.apprenant();
    const issue = evaluer({
      module,
      apprenant,
      reponses: etat.reponsesEvaluation,
      stocke: etat.resultatsFormation.find((r) => r.id === idResultat(apprenant, module.id)),
      maintenantMs: this.maintenant().getTime(),
      aujourdhui: this.aujourdhui(),
    });
    if (!issue.ok) {
      this.m_ctx.modifier({ messageFormation: issue.message });
      return;
    }
    this.m_ctx.modifier({ occupe: true });
    try {
      await ecrireResultat(magasin, issue.resultat);
      const autres = etat.resultatsFormation.filter((r) => r.id !== issue.resultat.id);
      this.m_ctx.modifier({
        resultatsFormation: [...autres, issue.resultat],
        messageFormation: issue.message,
        evaluationOuverte: null,
        reponsesEvaluation: {},
      });
    } catch {
      this.m_ctx.modifier({ messageFormation: "Échec de l'enregistrement du résultat." });
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  ouvrirCertificat(moduleId: string): void {
    const module = CATALOGUE.find((m) => m.id === moduleId);
    const r = this.m_ctx.etat().resultatsFormation.find((x) => x.module_id === moduleId);
    if (!module || !r) return;
    const aujourdhui = this.aujourdhui();
    this.m_ctx.modifier({
      titreOuvert: {
        typeTitre: 'certificat',
        apprenant: this.m_deps.apprenant(),
        moduleNom: module.nom,
        note: r.note,
        dateReussite: r.date_reussite ?? aujourdhui,
        dateDelivrance: r.date_delivrance ?? aujourdhui,
        reference: r.reference,
      },
    });
  }

  /** A new reference each time: the diploma is issued afresh on every press. */
  ouvrirDiplome(): void {
    const aujourdhui = this.aujourdhui();
    this.m_ctx.modifier({
      titreOuvert: {
        typeTitre: 'diplome',
        apprenant: this.m_deps.apprenant(),
        dateReussite: aujourdhui,
        dateDelivrance: aujourdhui,
        reference: referenceDiplome(this.maintenant().getTime()),
      },
    });
  }

  fermerTitre(): void {
    this.m_ctx.modifier({ titreOuvert: null });
  }

  /** "Télécharger en PDF officiel": the dialog stays open; the delivery's message goes to the notice. */
  async telechargerTitre(): Promise<void> {
    const demande = this.m_ctx.etat().titreOuvert;
    if (!demande || this.m_ctx.etat().occupe) return;
    this.m_ctx.modifier({ occupe: true });
    try {
      const page = composerTitre(demande, await this.m_deps.imagesEmetteur());
      const base64 = await this.m_deps.genererPdf(page);
      const livraison = await this.m_deps.livrer(nomFichierTitre(demande), 'application/pdf', base64, false);
      this.m_ctx.modifier({ messageFormation: livraison.message || MESSAGE_TITRE_GENERE });
    } catch (raison) {
      this.m_ctx.modifier({ messageFormation: `Échec de la génération du PDF : ${raison instanceof Error ? raison.message : String(raison)}` });
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  /** Leaving the screen drops the open evaluation, its answers, the message and the title. */
  quitter(): void {
    this.m_ctx.modifier({ evaluationOuverte: null, reponsesEvaluation: {}, messageFormation: null, titreOuvert: null });
  }
}
