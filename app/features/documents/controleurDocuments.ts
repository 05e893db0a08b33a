// State and operations of the documents: the A4 viewer (what it shows, its status line), PDF exports,
// printing, the blank form and the WhatsApp share. The workspace asks for them through
// `ActionsDocuments`; every outcome comes back as the message the workspace shows, and is also kept
// for the viewer's status line.
import type { DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import type { ContexteControleur } from '../../domain/actions/contexte';
import { lireMiseEnPage } from '../../domain/documents/miseEnPage';
import { lireOrientation, memoriserOrientation, type GenreDocument, type Orientation } from '../../domain/documents/orientation';
import type { Structure } from '../../domain/structure/structure';
import type { MagasinCles } from '../../platform/magasinCles';
import { cederAuNavigateur } from '../../platform/ceder';
import {
  etatEnregistrements,
  etatEnregistrementsParTranches,
  ficheEnregistrement,
  ficheVierge,
  type ContexteDocument,
  type OptionsEtat,
} from './construction';
import { dateDuJour, motOrientation, type DescriptionDocument } from './description';
import {
  exporterDocument,
  genererDocument,
  messageErreurExport,
  messageExport,
  messageFicheVierge,
  nomFichierExport,
  nomFichierPartage,
  nomFichierVierge,
  type DependancesExport,
} from './exportation';
import { messageImpression, messageErreurImpression } from './messages';
import { MESSAGE_WHATSAPP_OUVERT, lienWhatsApp, ouvrirLienExterne, recapitulatif, type OuvertureLien } from './whatsapp';

/** What the workspace asks a document of: the records, in list order, and what kind of document. */
export interface DemandeDocument {
  module: DefinitionModule;
  enregistrements: readonly EnregistrementMetier[];
  /** `fiche`: the record sheet of one record; `liste`: a list statement. */
  type: 'fiche' | 'liste';
  /** The statement's title ("État — <module>", "<module> — Sélection"); a record sheet has its own. */
  titre?: string;
  /** Each outcome's message, for the workspace's message card. */
  surMessage?: (texte: string) => void;
  /** The viewer changed the orientation of this kind of document. */
  surOrientation?: (orientation: Orientation) => void;
}

export interface ApercuOuvert {
  demande: DemandeDocument;
  description: DescriptionDocument;
  orientation: Orientation;
}

export interface EtatDocuments {
  apercu: ApercuOuvert | null;
  /** The viewer's own status ("Enregistrement du PDF A4 Portrait…"), cleared after its action. */
  statutApercu: string;
  /** The message of the last document action, shown by the viewer when it has no status of its own. */
  derniereOperation: string;
  /** From 0 to 1 while a PDF is being generated, else null. */
  progressionPdf: number | null;
}

export const ETAT_DOCUMENTS_INITIAL: EtatDocuments = {
  apercu: null,
  statutApercu: '',
  derniereOperation: '',
  progressionPdf: null,
};

/** What the workspace may ask of the documents. */
export interface ActionsDocuments {
  ouvrirApercu(demande: DemandeDocument): void;
  exporterPdf(demande: DemandeDocument): Promise<string>;
  imprimer(demande: DemandeDocument): Promise<string>;
  ficheVierge(module: DefinitionModule, orientation: Orientation, surMessage?: (texte: string) => void): Promise<string>;
  partagerWhatsApp(module: DefinitionModule, e: EnregistrementMetier, surMessage?: (texte: string) => void): Promise<string>;
}

export interface DependancesDocuments extends DependancesExport {
  preferences: MagasinCles;
  structure(): Structure;
  horloge?: (() => Date) | undefined;
  imprimer(d: DescriptionDocument, orientation: Orientation, libellesEnGras: boolean): Promise<{ ok: boolean; message: string }>;
  ouverture: OuvertureLien;
}

const genre = (demande: DemandeDocument): GenreDocument => demande.type;

export class ControleurDocuments implements ActionsDocuments {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatDocuments>,
    private readonly m_deps: DependancesDocuments,
  ) {}

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  private contexte(): ContexteDocument {
    return { structure: this.m_deps.structure(), aujourdhui: dateDuJour(this.maintenant()) };
  }

  private optionsEtat(demande: DemandeDocument, orientation: Orientation): OptionsEtat {
    return {
      titre: demande.titre ?? demande.module.nom,
      orientation,
      miseEnPage: lireMiseEnPage(this.m_deps.preferences, demande.module.id),
    };
  }

  /** The record a request makes a record sheet of, when it makes one. */
  private static fiche(demande: DemandeDocument): EnregistrementMetier | undefined {
    return demande.type === 'fiche' && demande.enregistrements.length === 1 ? demande.enregistrements[0] : undefined;
  }

  /** The description of a request in an orientation, from the settings and records of the moment. */
  decrire(demande: DemandeDocument, orientation: Orientation): DescriptionDocument {
    const fiche = ControleurDocuments.fiche(demande);
    if (fiche) return ficheEnregistrement(demande.module, fiche, orientation, this.contexte());
    return etatEnregistrements(demande.module, demande.enregistrements, this.optionsEtat(demande, orientation), this.contexte());
  }

  /** The same, a long statement built a slice at a time: an export waits for it, the window does not. */
  private async decrireSansBloquer(demande: DemandeDocument, orientation: Orientation): Promise<DescriptionDocument> {
    if (ControleurDocuments.fiche(demande)) return this.decrire(demande, orientation);
    const options = this.optionsEtat(demande, orientation);
    return etatEnregistrementsParTranches(demande.module, demande.enregistrements, options, this.contexte(), cederAuNavigateur);
  }

  private annoncer(demande: Pick<DemandeDocument, 'surMessage'>, texte: string): string {
    this.m_ctx.modifier({ derniereOperation: texte });
    demande.surMessage?.(texte);
    return texte;
  }

  private suivreProgression = (part: number) => this.m_ctx.modifier({ progressionPdf: part });

  // --- viewer ---

  ouvrirApercu(demande: DemandeDocument): void {
    if (demande.enregistrements.length === 0) return;
    const orientation = lireOrientation(this.m_deps.preferences, genre(demande));
    this.m_ctx.modifier({
      apercu: { demande, orientation, description: this.decrire(demande, orientation) },
      statutApercu: '',
      derniereOperation: '',
    });
  }

  fermerApercu(): void {
    this.m_ctx.modifier({ apercu: null, statutApercu: '' });
  }

  /** The back request closes an open viewer first; answers whether it did. */
  fermerApercuSiOuvert(): boolean {
    if (this.m_ctx.etat().apercu === null) return false;
    this.fermerApercu();
    return true;
  }

  /** Remembered for the document's kind, used by the workspace from now on, and drawn at once. */
  changerOrientationApercu(orientation: Orientation): void {
    const apercu = this.m_ctx.etat().apercu;
    if (!apercu) return;
    memoriserOrientation(this.m_deps.preferences, genre(apercu.demande), orientation);
    apercu.demande.surOrientation?.(orientation);
    this.m_ctx.modifier({ apercu: { ...apercu, orientation, description: this.decrire(apercu.demande, orientation) } });
  }

  private async avecStatut(statut: string, travail: () => Promise<unknown>): Promise<void> {
    this.m_ctx.modifier({ statutApercu: statut });
    try {
      await travail();
    } finally {
      this.m_ctx.modifier({ statutApercu: '' });
    }
  }

  imprimerApercu(): Promise<void> {
    const apercu = this.m_ctx.etat().apercu;
    if (!apercu) return Promise.resolve();
    const mot = motOrientation(apercu.orientation);
    return this.avecStatut(`Ouverture de la boîte d'impression A4 ${mot}…`, () => this.imprimer(apercu.demande, apercu.orientation));
  }

  enregistrerApercu(ouvrirApres: boolean): Promise<void> {
    const apercu = this.m_ctx.etat().apercu;
    if (!apercu) return Promise.resolve();
    const travail = () => this.exporterPdf(apercu.demande, ouvrirApres, apercu.orientation);
    if (ouvrirApres) return travail().then(() => undefined);
    return this.avecStatut(`Enregistrement du PDF A4 ${motOrientation(apercu.orientation)}…`, travail);
  }

  /** One record: its WhatsApp summary; several: the statement's PDF, saved to be shared. */
  async partagerApercu(): Promise<void> {
    const apercu = this.m_ctx.etat().apercu;
    if (!apercu) return;
    const { demande, orientation } = apercu;
    const [seul] = demande.enregistrements;
    if (demande.enregistrements.length === 1 && seul) {
      await this.partagerWhatsApp(demande.module, seul, demande.surMessage);
      return;
    }
    this.m_ctx.modifier({ statutApercu: 'Préparation du partage PDF…' });
    try {
      const { base64 } = await genererDocument(apercu.description, this.m_deps, { surProgression: this.suivreProgression });
      const livraison = await this.m_deps.livrer(nomFichierPartage(demande.module.id, orientation), 'application/pdf', base64, false);
      this.m_ctx.modifier({
        statutApercu: livraison.ok ? `Fichier prêt à partager : ${livraison.chemin || nomFichierPartage(demande.module.id, orientation)}` : livraison.message,
      });
    } catch {
      this.m_ctx.modifier({ statutApercu: 'Partage PDF impossible.' });
    } finally {
      this.m_ctx.modifier({ progressionPdf: null });
    }
  }

  // --- actions of the workspace ---

  async exporterPdf(demande: DemandeDocument, ouvrirApres = false, orientationVoulue?: Orientation): Promise<string> {
    const orientation = orientationVoulue ?? lireOrientation(this.m_deps.preferences, genre(demande));
    try {
      const d = await this.decrireSansBloquer(demande, orientation);
      const resultat = await exporterDocument(d, nomFichierExport(demande.module.id, orientation, this.maintenant()), ouvrirApres, this.m_deps, {
        surProgression: this.suivreProgression,
      });
      return this.annoncer(demande, messageExport(resultat, orientation));
    } catch (raison) {
      return this.annoncer(demande, messageErreurExport(raison));
    } finally {
      this.m_ctx.modifier({ progressionPdf: null });
    }
  }

  async imprimer(demande: DemandeDocument, orientationVoulue?: Orientation): Promise<string> {
    const orientation = orientationVoulue ?? lireOrientation(this.m_deps.preferences, genre(demande));
    try {
      const resultat = await this.m_deps.imprimer(this.decrire(demande, orientation), orientation, demande.type === 'fiche');
      return this.annoncer(demande, messageImpression(resultat, orientation));
    } catch (raison) {
      return this.annoncer(demande, messageErreurImpression(raison));
    }
  }

  async ficheVierge(module: DefinitionModule, orientation: Orientation, surMessage?: (texte: string) => void): Promise<string> {
    const demande = surMessage ? { surMessage } : {};
    try {
      const d = ficheVierge(module, orientation, this.contexte());
      const resultat = await exporterDocument(d, nomFichierVierge(module.id, orientation), false, this.m_deps);
      return this.annoncer(demande, messageFicheVierge(resultat, orientation));
    } catch (raison) {
      return this.annoncer(demande, messageErreurExport(raison));
    }
  }

  async partagerWhatsApp(module: DefinitionModule, e: EnregistrementMetier, surMessage?: (texte: string) => void): Promise<string> {
    const lien = lienWhatsApp(recapitulatif(module, e, this.m_deps.structure()));
    // The message is shown at once; opening the chat happens meanwhile.
    const texte = this.annoncer(surMessage ? { surMessage } : {}, MESSAGE_WHATSAPP_OUVERT);
    await ouvrirLienExterne(lien, this.m_deps.ouverture);
    return texte;
  }
}
