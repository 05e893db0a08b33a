// The sharing card's words and messages, and the small formats of its session table.
import type { SessionWifi } from './hotePartage';

export const TEXTES_PARTAGE = {
  titre: 'Partage Wi-Fi local multi-appareils',
  explication:
    'Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur navigateur ou QR Code sur le même réseau Wi-Fi.',
  arrete: 'Serveur Wi-Fi arrêté',
  activer: 'Activer le partage Wi-Fi local',
  arreter: 'Arrêter le partage Wi-Fi',
  aucun:
    'Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR Code ou son lien d\'invitation (15 min).',
  colonnes: ['Collaborateur', 'Rôle', 'Appareil', 'Dernière activité', 'Action'],
  revoquer: 'Révoquer cet appareil',
} as const;

export const badgeActif = (urlBase: string) => `Actif · ${urlBase}`;
export const titreAppareils = (n: number) => `Appareils secondaires connectés (${n})`;

export const MESSAGES_PARTAGE = {
  arret: 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
  echecBascule: 'Impossible de basculer le serveur Wi-Fi local : ',
  revocation: (nom: string) => `Appareil « ${nom} » déconnecté et révoqué immédiatement.`,
} as const;

export const messageDemarrage = (urlBase: string) =>
  `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;

export const nomAppareil = (s: Pick<SessionWifi, 'identifiant' | 'device_label'>) => `${s.identifiant} (${s.device_label})`;

export const libelleCollaborateur = (s: Pick<SessionWifi, 'identifiant' | 'nom_complet'>) => `${s.nom_complet} (${s.identifiant})`;

const deuxChiffres = (n: number) => String(n).padStart(2, '0');

/** Hours, minutes and seconds of the device's local time, two digits each. */
export function heureActivite(ms: number): string {
  const d = new Date(ms);
  return `${deuxChiffres(d.getHours())}:${deuxChiffres(d.getMinutes())}:${deuxChiffres(d.getSeconds())}`;
}
