// The owner's part of the dashboard: reads the stock, vehicles, repair orders and (when the charts
// are shown) cash book once per visit, keeps what the cards and the "Créances clients" view show,
// and runs their actions: the restocking list and statements as PDF, the WhatsApp reminders.
import type { ContexteControleur } from '../../domain/actions/contexte';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { jourLocal } from '../../domain/dates/jours';
import type { Structure } from '../../domain/structure/structure';
import type { MagasinCles } from '../../platform/magasinCles';
import { articlesAReapprovisionner, descriptionReapprovisionnement, TABLE_STOCKS } from '../alertes/reapprovisionnement';
import { creancesClients, descriptionReleve, TABLE_ORDRES, texteRelance, type ResumeCreances } from '../creances/creances';
import { dateDuJour } from '../documents/description';
import { exporterDocument, messageErreurExport, messageExport, type DependancesExport } from '../documents/exportation';
import { ADRESSE_WHATSAPP, lienWhatsApp, ouvrirLienExterne, type OuvertureLien } from '../documents/whatsapp';
import {
  encaissementsParJour,
  ordresParStatut,
  TABLE_CAISSE,
  type CompteStatut,
  type Encaissements,
} from '../graphiques/graphiques';
import { rappelsEntretien, TABLE_VEHICULES, telephoneGarage, texteRappel, type Rappels } from '../rappels/rappels';

export interface GraphiquesTableau {
  encaissements: Encaissements;
  statuts: CompteStatut[];
}

export interface ResumeProprietaire {
  stocksBas: EnregistrementMetier[];
  rappels: Rappels;
  creances: ResumeCreances;
  /** Null while the owner keeps the charts hidden: the cash book is then not read at all. */
  graphiques: GraphiquesTableau | null;
}

export interface EtatTableau {
  resumeProprietaire: ResumeProprietaire | null;
  graphiquesMasques: boolean;
}

export const ETAT_TABLEAU_INITIAL: EtatTableau = { resumeProprietaire: null, graphiquesMasques: false };

export const CLE_GRAPHIQUES_MASQUES = 'talvik-tableau-graphiques-masques';
export const MESSAGE_RAPPEL_OUVERT = 'WhatsApp ouvert avec le rappel d’entretien.';
export const MESSAGE_RELANCE_OUVERTE = 'WhatsApp ouvert avec la relance du client.';

export interface DependancesTableau extends DependancesExport {
  /** A business table without practice records: the store on the main device, the shared view on a collaborator's. */
  lireTable(table: string): Promise<readonly EnregistrementMetier[]>;
  structure(): Structure;
  preferences: MagasinCles;
  ouverture: OuvertureLien;
  horloge?: (() => Date) | undefined;
}

const STATUTS_ORDRES = trouverModule('module1').champs.find((c) => c.cle === 'statut')?.options ?? [];
const MODES_PAIEMENT = trouverModule('module5').champs.find((c) => c.cle === 'mode_paiement')?.options ?? [];

/** No number on the card: WhatsApp asks whom to send it to rather than writing to a wrong one. */
const lienSansDestinataireImpose = (texte: string, telephone: string): string =>
  telephone.replace(/\D/g, '') === '' ? `${ADRESSE_WHATSAPP}/?text=${encodeURIComponent(texte)}` : lienWhatsApp(texte, telephone);

export class ControleurTableau {
  private m_demande = 0;

  constructor(
    private readonly m_ctx: ContexteControleur<EtatTableau>,
    private readonly m_deps: DependancesTableau,
  ) {}

  etatInitial(): EtatTableau {
    return { ...ETAT_TABLEAU_INITIAL, graphiquesMasques: this.m_deps.preferences.lire(CLE_GRAPHIQUES_MASQUES) === '1' };
  }

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  /** Reads the tables again; an answer overtaken by a newer request is dropped. */
  async charger(): Promise<void> {
    const demande = ++this.m_demande;
    const avecGraphiques = !this.m_ctx.etat().graphiquesMasques;
    const lire = (table: string) => this.m_deps.lireTable(table);
    const [stocks, vehicules, ordres, caisse] = await Promise.all([
      lire(TABLE_STOCKS),
      lire(TABLE_VEHICULES),
      lire(TABLE_ORDRES),
      avecGraphiques ? lire(TABLE_CAISSE) : Promise.resolve(null),
    ]);
    if (demande !== this.m_demande) return;
    this.resumer(stocks, vehicules, ordres, caisse);
  }

  /** From tables the shell has just read for its counts; a reading still under way is dropped. */
  calculerDepuis(tables: Readonly<Record<string, readonly EnregistrementMetier[]>>): void {
    ++this.m_demande;
    const table = (nom: string) => tables[nom] ?? [];
    const caisse = this.m_ctx.etat().graphiquesMasques ? null : table(TABLE_CAISSE);
    this.resumer(table(TABLE_STOCKS), table(TABLE_VEHICULES), table(TABLE_ORDRES), caisse);
  }

  private resumer(
    stocks: readonly EnregistrementMetier[],
    vehicules: readonly EnregistrementMetier[],
    ordres: readonly EnregistrementMetier[],
    caisse: readonly EnregistrementMetier[] | null,
  ): void {
    const aujourdhui = jourLocal(this.maintenant());
    this.m_ctx.modifier({
      resumeProprietaire: {
        stocksBas: articlesAReapprovisionner(stocks),
        rappels: rappelsEntretien(vehicules, aujourdhui),
        creances: creancesClients(ordres, vehicules, aujourdhui),
        graphiques: caisse
          ? { encaissements: encaissementsParJour(caisse, aujourdhui, MODES_PAIEMENT), statuts: ordresParStatut(ordres, STATUTS_ORDRES) }
          : null,
      },
    });
  }

  basculerGraphiques(): Promise<void> {
    const masques = !this.m_ctx.etat().graphiquesMasques;
    this.m_deps.preferences.ecrire(CLE_GRAPHIQUES_MASQUES, masques ? '1' : '0');
    this.m_ctx.modifier({ graphiquesMasques: masques });
    return this.charger();
  }

  private annoncer(texte: string, erreur = false): string {
    this.m_ctx.modifier({ notice: { texte, erreur } });
    return texte;
  }

  /** The restocking list as an A4 PDF, saved like every other document. */
  async exporterReapprovisionnement(): Promise<string> {
    const articles = this.m_ctx.etat().resumeProprietaire?.stocksBas ?? [];
    const maintenant = this.maintenant();
    try {
      const d = descriptionReapprovisionnement(articles, this.m_deps.structure(), dateDuJour(maintenant));
      const resultat = await exporterDocument(d, `reapprovisionnement-${maintenant.getTime()}.pdf`, false, this.m_deps);
      return this.annoncer(messageExport(resultat, 'portrait'), !resultat.ok);
    } catch (raison) {
      return this.annoncer(messageErreurExport(raison), true);
    }
  }

  async exporterReleve(cle: string): Promise<string> {
    const client = this.m_ctx.etat().resumeProprietaire?.creances.clients.find((c) => c.cle === cle);
    if (!client) return '';
    const maintenant = this.maintenant();
    try {
      const d = descriptionReleve(client, this.m_deps.structure(), dateDuJour(maintenant));
      const nom = `releve-${client.cle.replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '')}-${maintenant.getTime()}.pdf`;
      const resultat = await exporterDocument(d, nom, false, this.m_deps);
      return this.annoncer(messageExport(resultat, 'portrait'), !resultat.ok);
    } catch (raison) {
      return this.annoncer(messageErreurExport(raison), true);
    }
  }

  async rappelerEntretien(id: string): Promise<string> {
    const rappel = this.m_ctx.etat().resumeProprietaire?.rappels.dus.find((r) => r.id === id);
    if (!rappel) return '';
    const structure = this.m_deps.structure();
    const texte = texteRappel(rappel, structure.nomOrganisme, telephoneGarage(structure.mentionsDroite));
    const message = this.annoncer(MESSAGE_RAPPEL_OUVERT);
    await ouvrirLienExterne(lienSansDestinataireImpose(texte, rappel.telephone), this.m_deps.ouverture);
    return message;
  }

  async relancerClient(cle: string): Promise<string> {
    const client = this.m_ctx.etat().resumeProprietaire?.creances.clients.find((c) => c.cle === cle);
    if (!client) return '';
    const structure = this.m_deps.structure();
    const message = this.annoncer(MESSAGE_RELANCE_OUVERTE);
    await ouvrirLienExterne(lienSansDestinataireImpose(texteRelance(client, structure.nomOrganisme, structure.devise), client.telephone), this.m_deps.ouverture);
    return message;
  }
}
