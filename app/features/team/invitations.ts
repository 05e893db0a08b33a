// Team invitations: the 15-minute record, the stored list (30 newest first), the code's checks in
// their order, the check by hand on the main device, and the text sent to the collaborator.
import { octetsAleatoires, sourceCrypto, type SourceAleatoire } from '../../platform/random';

export type StatutInvitation = 'active' | 'reservee' | 'expiree' | 'consommee' | 'annulee';

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  /** Kept as text: the Wi-Fi server sends the list back with its own statuses. */
  statut: StatutInvitation | string;
}

/** The `meta` key of the stored list. */
export const CLE_INVITATIONS = 'invitations_equipe';
export const DUREE_INVITATION_MS = 900_000;
export const MAX_INVITATIONS = 30;
export const CHEMIN_REJOINDRE = '/rejoindre-equipe?invite=';
export const WIFI_PAR_DEFAUT = 'Wi-Fi Équipe';
const WIFI_SANS_NOM = "le réseau Wi-Fi de l'équipe";

export const MESSAGES_INVITATION = {
  annulee: 'Cette invitation a été annulée.',
  utilisee: 'Cette invitation a déjà été utilisée.',
  expiree: 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
  incorrect: "Code d'invitation incorrect.",
  saisie: "Saisissez le code d'invitation à 6 chiffres.",
  introuvable: "Aucun code d'invitation correspondant trouvé sur cet appareil maître.",
  refuse: 'Code refusé.',
  lienCopie: "Lien d'invitation exact copié dans le presse-papiers.",
  messageCopie: "Message d'invitation copié dans le presse-papiers.",
} as const;

export const messageInvitationValidee = (inv: Pick<Invitation, 'code' | 'nom_complet' | 'identifiant'>) =>
  `Invitation ${inv.code} vérifiée et validée pour ${inv.nom_complet} (${inv.identifiant}). Ce collaborateur peut se connecter.`;

export const messageNouvelleInvitation = (inv: Pick<Invitation, 'code' | 'nom_complet'>) =>
  `Nouvelle invitation 15 minutes générée pour ${inv.nom_complet} : code ${inv.code}.`;

/** A 32-bit value from the secure source, modulo 1,000,000, on six digits. */
export function codeInvitation(valeur32: number): string {
  return String((valeur32 >>> 0) % 1_000_000).padStart(6, '0');
}

export function tirerCodeInvitation(source: SourceAleatoire = sourceCrypto): string {
  const octets = octetsAleatoires(4, source);
  return codeInvitation(new DataView(octets.buffer, octets.byteOffset, 4).getUint32(0));
}

export function lienInvitation(base: string, code: string): string {
  return base.replace(/\/+$/, '') + CHEMIN_REJOINDRE + code;
}

export interface DemandeInvitation {
  collaborateurId: string;
  identifiant: string;
  nomComplet: string;
  telephone: string;
  base: string;
  maintenant: Date;
  code: string;
}

export function creerInvitation(d: DemandeInvitation): Invitation {
  const expireMs = d.maintenant.getTime() + DUREE_INVITATION_MS;
  return {
    code: d.code,
    collaborateur_id: d.collaborateurId,
    identifiant: d.identifiant,
    nom_complet: d.nomComplet,
    telephone_whatsapp: d.telephone,
    lien_local: lienInvitation(d.base, d.code),
    cree_le: d.maintenant.toISOString(),
    expire_le: new Date(expireMs).toISOString(),
    expire_le_ms: expireMs,
    statut: 'active',
  };
}

/** The new invitation in front, the list cut to its 30 newest. */
export function ajouterInvitation(liste: readonly Invitation[], invitation: Invitation): Invitation[] {
  return [invitation, ...liste].slice(0, MAX_INVITATIONS);
}

const estTexte = (v: unknown): v is string => typeof v === 'string';

/** The stored list as read at start: entries that are not invitations are left out. */
export function lireListeInvitations(valeur: unknown): Invitation[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(
    (v): v is Invitation =>
      typeof v === 'object' && v !== null && estTexte((v as Invitation).code) && estTexte((v as Invitation).identifiant),
  );
}

/**
 * The expiry instant. A record whose expiry cannot be read has expired: an unreadable date must not
 * make a code valid forever.
 */
export function expirationMs(inv: Pick<Invitation, 'expire_le' | 'expire_le_ms'>): number {
  const depuisTexte = estTexte(inv.expire_le) ? Date.parse(inv.expire_le) : Number.NaN;
  if (Number.isFinite(depuisTexte)) return depuisTexte;
  return Number.isFinite(inv.expire_le_ms) ? inv.expire_le_ms : Number.NEGATIVE_INFINITY;
}

/** Every entry with its expiry in milliseconds, as the Wi-Fi server reads the list. */
export function listePourInstantane(liste: readonly Invitation[]): Invitation[] {
  return liste.map((inv) =>
    Number.isFinite(inv.expire_le_ms) ? inv : { ...inv, expire_le_ms: Date.parse(inv.expire_le) },
  );
}

export type Validation = { valide: true } | { valide: false; raison: string };

/** The checks in their order: cancelled, used, expired (strictly after), then the code itself. */
export function validerInvitation(inv: Readonly<Invitation>, codeSaisi: string, maintenantMs: number): Validation {
  if (inv.statut === 'annulee') return { valide: false, raison: MESSAGES_INVITATION.annulee };
  if (inv.statut === 'consommee') return { valide: false, raison: MESSAGES_INVITATION.utilisee };
  if (maintenantMs > expirationMs(inv)) return { valide: false, raison: MESSAGES_INVITATION.expiree };
  if (inv.code !== codeSaisi.trim()) return { valide: false, raison: MESSAGES_INVITATION.incorrect };
  return { valide: true };
}

/** Keeps digits only, at most six: what the check-by-hand field accepts. */
export const saisieCode = (texte: string) => texte.replace(/\D/g, '').slice(0, 6);

export type ControleManuel =
  | { ok: true; message: string; liste: Invitation[]; invitation: Invitation }
  | { ok: false; message: string };

/** The check by hand: the newest invitation with that code decides; all with the code are used up. */
export function controlerCodeManuel(liste: readonly Invitation[], saisie: string, maintenantMs: number): ControleManuel {
  const code = saisie.trim();
  if (!/^\d{6}$/.test(code)) return { ok: false, message: MESSAGES_INVITATION.saisie };
  const invitation = liste.find((inv) => inv.code === code);
  if (!invitation) return { ok: false, message: MESSAGES_INVITATION.introuvable };
  const validation = validerInvitation(invitation, code, maintenantMs);
  if (!validation.valide) return { ok: false, message: validation.raison || MESSAGES_INVITATION.refuse };
  return {
    ok: true,
    message: messageInvitationValidee(invitation),
    invitation,
    liste: liste.map((inv) => (inv.code === code ? { ...inv, statut: 'consommee' } : inv)),
  };
}

/** Two-digit local hours and minutes, French style (14:05). */
export function heureLocale(instant: string): string {
  const date = new Date(instant);
  return `${String(date.getHours()).padStart(2, '0')}:${String(date.getMinutes()).padStart(2, '0')}`;
}

export interface ContexteMessage {
  application: string;
  wifi: string;
  proprietaire: string;
  /** The link as displayed, which may have been rebuilt on the Wi-Fi server's address. */
  lien?: string;
}

/** The 18-line invitation text; asterisks make bold in messaging applications. */
export function messageInvitation(inv: Readonly<Invitation>, c: ContexteMessage): string {
  const wifi = c.wifi.trim() === '' ? WIFI_SANS_NOM : c.wifi;
  return [
    "*TALVIK | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${inv.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${c.application}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${wifi}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    c.lien ?? inv.lien_local,
    `Code d'invitation : *${inv.code}*`,
    `Valable jusqu'à *${heureLocale(inv.expire_le)}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${inv.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${c.proprietaire}.`,
  ].join('\n');
}
