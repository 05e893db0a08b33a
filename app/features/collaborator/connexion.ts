// The join screen's rules: the invitation code check, the order of the login checks (first access
// included), and the login request built from hashes only: PIN and passwords never leave the page.
export type Onglet = 'code' | 'connexion';

export interface EtatRejoindre {
  onglet: Onglet;
  info: string | null;
  erreur: string | null;
  /** Known after a join (then read-only) or a salt request. */
  identifiant: string;
  nom: string;
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  /** The redeemed invitation code, sent with the login. */
  codeRejoint: string;
  occupe: boolean;
}

export const REJOINDRE_INITIAL: EtatRejoindre = {
  onglet: 'code',
  info: null,
  erreur: null,
  identifiant: '',
  nom: '',
  sel: '',
  aMotDePasse: true,
  premierAcces: false,
  codeRejoint: '',
  occupe: false,
};

export interface SaisieConnexion {
  identifiant: string;
  motDePasse: string;
  pin: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
}

export const SAISIE_VIDE: SaisieConnexion = {
  identifiant: '',
  motDePasse: '',
  pin: '',
  nouveauMotDePasse: '',
  confirmationMotDePasse: '',
  nouveauPin: '',
  confirmationPin: '',
};

export const TEXTES_REJOINDRE = {
  titreCode: "Rejoindre l'équipe",
  titreConnexion: 'Connexion collaborateur',
  reseauParDefaut: 'Réseau Wi-Fi local de l\'équipe',
  ongletCode: "Code d'invitation (15 min)",
  ongletConnexion: 'Connexion directe',
  consigneCode:
    "Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de l'appareil maître.",
  champCode: "Code d'invitation à 6 chiffres *",
  boutonCode: "Valider le code d'invitation",
  verification: 'Vérification en cours...',
  champIdentifiant: 'Identifiant collaborateur *',
  mdpInitial: 'Mot de passe initial (remis par le Propriétaire) *',
  mdpPersonnel: 'Mot de passe personnel *',
  pinInitial: 'Code PIN initial à 6 chiffres *',
  pinPersonnel: 'Code PIN personnel à 6 chiffres *',
  blocPremierAcces: 'Premier accès — Personnalisation obligatoire',
  nouveauMdp: 'Nouveau mot de passe personnel (6+ car.) *',
  confirmerMdp: 'Confirmer le nouveau mot de passe *',
  nouveauPin: 'Nouveau PIN (6 chiffres) *',
  confirmerPin: 'Confirmer le nouveau PIN *',
  boutonConnexion: "Se connecter à l'équipe",
  boutonPremierAcces: "Enregistrer mes accès et ouvrir l'application",
  authentification: 'Authentification sécurisée...',
} as const;

export const MESSAGES_REJOINDRE = {
  codeInvalide: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
  codeRefuse: "Code d'invitation refusé par l'appareil maître.",
  reseauCode: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.",
  identifiantVide: 'Saisissez votre identifiant collaborateur.',
  pinInvalide: 'Saisissez votre code PIN à 6 chiffres.',
  compteIntrouvable: "Compte collaborateur introuvable sur l'appareil maître.",
  premierAccesDetecte:
    'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
  motDePasseVide: 'Saisissez votre mot de passe.',
  nouveauMdpCourt: 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
  confirmationMdp: 'La confirmation du nouveau mot de passe ne correspond pas.',
  mdpIdentique: 'Choisissez un mot de passe différent du mot de passe initial.',
  nouveauPinInvalide: 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
  confirmationPin: 'La confirmation du nouveau PIN ne correspond pas.',
  pinIdentique: 'Choisissez un PIN personnel différent du PIN initial.',
  connexionRefusee: "Connexion refusée par l'appareil maître.",
  reseauConnexion: "Erreur de communication avec l'appareil maître sur le Wi-Fi local.",
} as const;

export const infoInvitation = (nom: string, premierAcces: boolean): string =>
  premierAcces
    ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
    : `Invitation validée pour ${nom}. Saisissez vos identifiants.`;

const SIX_CHIFFRES = /^[0-9]{6}$/;
export const estSixChiffres = (texte: string): boolean => SIX_CHIFFRES.test(texte);

export function verifierCode(code: string): string | null {
  return estSixChiffres(code.trim()) ? null : MESSAGES_REJOINDRE.codeInvalide;
}

/** Before the salt request: the identifier and the PIN. */
export function verifierDebut(saisie: SaisieConnexion): string | null {
  if (saisie.identifiant.trim() === '') return MESSAGES_REJOINDRE.identifiantVide;
  if (!estSixChiffres(saisie.pin)) return MESSAGES_REJOINDRE.pinInvalide;
  return null;
}

/** Once the account's salt and flags are known, in the order the person reads the form. */
export function verifierSuite(saisie: SaisieConnexion, compte: Pick<EtatRejoindre, 'aMotDePasse' | 'premierAcces'>): string | null {
  const m = MESSAGES_REJOINDRE;
  if (compte.aMotDePasse && saisie.motDePasse === '') return m.motDePasseVide;
  if (!compte.premierAcces) return null;
  if (saisie.nouveauMotDePasse.length < 6) return m.nouveauMdpCourt;
  if (saisie.confirmationMotDePasse !== saisie.nouveauMotDePasse) return m.confirmationMdp;
  if (compte.aMotDePasse && saisie.nouveauMotDePasse === saisie.motDePasse) return m.mdpIdentique;
  if (!estSixChiffres(saisie.nouveauPin)) return m.nouveauPinInvalide;
  if (saisie.confirmationPin !== saisie.nouveauPin) return m.confirmationPin;
  if (saisie.nouveauPin === saisie.pin) return m.pinIdentique;
  return null;
}

export interface OutilsHachage {
  hacher(secret: string, selHex: string): Promise<string>;
  genererSel(): string | Promise<string>;
}

/** The login body: hashes under the account's salt, and the new ones under a fresh salt. */
export async function corpsConnexion(
  saisie: SaisieConnexion,
  compte: Pick<EtatRejoindre, 'sel' | 'aMotDePasse' | 'premierAcces' | 'codeRejoint'>,
  appareil: string,
  outils: OutilsHachage,
): Promise<Record<string, string>> {
  const pinHash = await outils.hacher(saisie.pin, compte.sel);
  const mdpHash = compte.aMotDePasse && saisie.motDePasse !== '' ? await outils.hacher(saisie.motDePasse, compte.sel) : '';
  let nouveauSel = '';
  let nouveauPin = '';
  let nouveauMdp = '';
  if (compte.premierAcces && estSixChiffres(saisie.nouveauPin)) {
    nouveauSel = await outils.genererSel();
    nouveauPin = await outils.hacher(saisie.nouveauPin, nouveauSel);
    if (saisie.nouveauMotDePasse.length >= 6) nouveauMdp = await outils.hacher(saisie.nouveauMotDePasse, nouveauSel);
  }
  return {
    identifiant: saisie.identifiant.trim().toLowerCase(),
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: mdpHash,
    code_invite: compte.codeRejoint,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: nouveauPin,
    nouveau_mdp_hash_hex: nouveauMdp,
    device_label: appareil,
  };
}
