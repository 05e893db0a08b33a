// State and operations of the invitations on the Équipe screen: the list read at start, the current
// invitation and the address its link is shown on, "Inviter (15 min)", the check by hand, the two
// copies and the WhatsApp sending. Messages go to the screen's information line through `annoncer`.
import type { ContexteControleur } from '../../domain/actions/contexte';
import { actionPermise, type DescriptionAction } from '../../domain/actions/action';
import { ajouterEntreeJournalDans } from '../../domain/store/journal';
import { dansTransaction, type Magasin } from '../../domain/store/magasin';
import { TABLE_JOURNAL, TABLE_META } from '../../domain/store/schema';
import { MESSAGE_ACTION_REFUSEE } from '../../domain/droits';
import { sourceCrypto, type SourceAleatoire } from '../../platform/random';
import { lienWhatsApp, ouvrirLienExterne, type OuvertureLien } from '../documents/whatsapp';
import {
  CLE_INVITATIONS,
  controlerCodeManuel,
  creerInvitation,
  lienInvitation,
  lireListeInvitations,
  messageInvitation,
  messageNouvelleInvitation,
  MESSAGES_INVITATION,
  tirerCodeInvitation,
  WIFI_PAR_DEFAUT,
  type Invitation,
} from './invitations';
import { ajouterInvitationDans, ecrireInvitations } from './stockageInvitations';

export const ACTION_INVITATION_VALIDEE = 'INVITATION_VALIDEE';
const DETAILS_VALIDATION = '15min_ok';

/** The Équipe screen's right, as the accounts use it. */
const ACTION_INVITER = {
  droit: 'peutGererEquipe',
  appareilPrincipalSeulement: true,
} as const satisfies Pick<DescriptionAction, 'droit' | 'appareilPrincipalSeulement'>;

export interface EtatInvitations {
  /** Newest first, as stored. */
  invitations: readonly Invitation[];
  /** The invitation created last in this run; none after a restart. */
  invitationCourante: Invitation | null;
  /** The address the current invitation's link is shown on, once it differs from the stored one. */
  lienAffiche: string | null;
  /** The creation form's "Nom Wi-Fi", used only in the message. */
  nomWifi: string;
}

export const ETAT_INVITATIONS_INITIAL: EtatInvitations = {
  invitations: [],
  invitationCourante: null,
  lienAffiche: null,
  nomWifi: WIFI_PAR_DEFAUT,
};

/** The account fields an invitation copies. */
export interface CompteInvite {
  id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp?: string | undefined;
}

export interface DependancesInvitations {
  /** The Wi-Fi server's base address while sharing is active, else the page's own origin. */
  adresseBase(): string;
  /** Name of the application in the message. */
  application: string;
  /** Full name of the account unlocked on this device, who answers for expired invitations. */
  proprietaire(): string;
  annoncer(message: string, erreur: boolean): void;
  copier(texte: string): Promise<void>;
  ouverture: OuvertureLien;
  horloge?: (() => Date) | undefined;
  aleatoire?: SourceAleatoire | undefined;
  /** The stored list changed (a fresh snapshot is published while sharing is active). */
  surListeModifiee?: (() => Promise<void>) | undefined;
}

export const MESSAGE_COPIE_REFUSEE =
  'Copie impossible : le presse-papiers est refusé sur cette page. Sélectionnez le texte et copiez-le à la main.';

export class ControleurInvitations {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatInvitations>,
    private readonly m_deps: DependancesInvitations,
  ) {}

  private maintenant(): Date {
    return this.m_deps.horloge?.() ?? new Date();
  }

  demarrer(valeurStockee: unknown): void {
    this.m_ctx.modifier({ invitations: lireListeInvitations(valeurStockee), invitationCourante: null, lienAffiche: null });
  }

  /** A new invitation for the account, not yet stored (the account's creation stores both together). */
  nouvelleInvitation(compte: CompteInvite): Invitation {
    return creerInvitation({
      collaborateurId: compte.id,
      identifiant: compte.identifiant,
      nomComplet: compte.nom_complet,
      telephone: compte.telephone_whatsapp ?? '',
      base: this.m_deps.adresseBase(),
      maintenant: this.maintenant(),
      code: tirerCodeInvitation(this.m_deps.aleatoire ?? sourceCrypto),
    });
  }

  /** An invitation just stored with this list becomes the one on display. */
  async adopter(invitation: Invitation, liste: readonly Invitation[]): Promise<void> {
    this.m_ctx.modifier({ invitations: liste, invitationCourante: invitation, lienAffiche: null });
    await this.m_deps.surListeModifiee?.();
  }

  /** "Inviter (15 min)" of an active collaborator's row. */
  async inviter(compte: CompteInvite): Promise<void> {
    await this.executer(async (magasin) => {
      const invitation = this.nouvelleInvitation(compte);
      const liste = await dansTransaction(magasin, [TABLE_META], (tx) => ajouterInvitationDans(tx, invitation));
      await this.adopter(invitation, liste);
      return { message: messageNouvelleInvitation(invitation), erreur: false };
    });
  }

  /** "Valider l'invitation"; true when the field is to be emptied. */
  async validerCode(saisie: string): Promise<boolean> {
    let valide = false;
    await this.executer(async (magasin) => {
      const controle = controlerCodeManuel(this.m_ctx.etat().invitations, saisie, this.maintenant().getTime());
      if (!controle.ok) return { message: controle.message, erreur: true };
      await dansTransaction(magasin, [TABLE_META, TABLE_JOURNAL], async (tx) => {
        await tx.objectStore(TABLE_META).put({ cle: CLE_INVITATIONS, valeur: controle.liste });
        await ajouterEntreeJournalDans(
          tx,
          magasin,
          controle.invitation.identifiant,
          ACTION_INVITATION_VALIDEE,
          controle.invitation.code,
          DETAILS_VALIDATION,
        );
      });
      this.m_ctx.modifier({ invitations: controle.liste });
      await this.m_deps.surListeModifiee?.();
      valide = true;
      return { message: controle.message, erreur: false };
    });
    return valide;
  }

  /** The list the Wi-Fi server sends back replaces the stored one whole. */
  async remplacerListe(valeur: unknown): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const liste = lireListeInvitations(valeur);
    if (magasin) await ecrireInvitations(magasin, liste);
    this.m_ctx.modifier({ invitations: liste });
  }

  /** Sharing started or moved: the current invitation's link is shown on the new base address. */
  rebaser(base: string): void {
    const courante = this.m_ctx.etat().invitationCourante;
    if (!courante) return;
    const lien = lienInvitation(base, courante.code);
    this.m_ctx.modifier({ lienAffiche: lien === courante.lien_local ? null : lien });
  }

  majNomWifi(nomWifi: string): void {
    if (nomWifi !== this.m_ctx.etat().nomWifi) this.m_ctx.modifier({ nomWifi });
  }

  lien(): string {
    const etat = this.m_ctx.etat();
    return etat.lienAffiche ?? etat.invitationCourante?.lien_local ?? '';
  }

  message(): string {
    const etat = this.m_ctx.etat();
    if (!etat.invitationCourante) return '';
    return messageInvitation(etat.invitationCourante, {
      application: this.m_deps.application,
      wifi: etat.nomWifi,
      proprietaire: this.m_deps.proprietaire(),
      lien: this.lien(),
    });
  }

  copierLien(): Promise<void> {
    return this.copier(this.lien(), MESSAGES_INVITATION.lienCopie);
  }

  copierInvitation(): Promise<void> {
    return this.copier(this.message(), MESSAGES_INVITATION.messageCopie);
  }

  /** Opens WhatsApp with the message, to the collaborator's number or else the support line; no message after. */
  async envoyerWhatsApp(): Promise<void> {
    const courante = this.m_ctx.etat().invitationCourante;
    if (!courante) return;
    await ouvrirLienExterne(lienWhatsApp(this.message(), courante.telephone_whatsapp), this.m_deps.ouverture);
  }

  private async copier(texte: string, reussite: string): Promise<void> {
    if (texte === '') return;
    try {
      await this.m_deps.copier(texte);
      this.m_deps.annoncer(reussite, false);
    } catch {
      this.m_deps.annoncer(MESSAGE_COPIE_REFUSEE, true);
    }
  }

  private async executer(travail: (magasin: Magasin) => Promise<{ message: string; erreur: boolean }>): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || etat.occupe) return;
    if (!actionPermise(ACTION_INVITER, etat.droits, etat.modeCollaborateur)) {
      this.m_deps.annoncer(MESSAGE_ACTION_REFUSEE, true);
      return;
    }
    this.m_ctx.modifier({ occupe: true });
    try {
      const { message, erreur } = await travail(magasin);
      this.m_deps.annoncer(message, erreur);
    } catch {
      this.m_deps.annoncer("Échec de l'enregistrement de l'invitation.", true);
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }
}
