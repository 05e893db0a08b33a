// Encrypting a backup's content under a pass phrase and opening it again: PBKDF2-HMAC-SHA-256 to a
// 32-byte key, AES-256-GCM with a 12-byte iv, no additional data, the 16-byte tag after the text.
// WebCrypto only: backups are made on the main device, whose page is always a secure context (the
// window's talvik:// scheme is registered as secure, browser mode is served on 127.0.0.1).
import { hacherAvecWebCrypto } from '../../platform/crypto';
import { octetsAleatoires, sourceCrypto, type SourceAleatoire } from '../../platform/random';
import { ITERATIONS_PAR_DEFAUT, type FichierSauvegarde } from './fichier';

export const MESSAGE_PHRASE_COURTE_CHIFFREMENT = 'La phrase de sauvegarde doit contenir au moins 6 caractères.';
export const MESSAGE_CHIFFREMENT_INDISPONIBLE =
  "Chiffrement indisponible : cette page n'est pas un contexte sécurisé (WebCrypto absent).";
export const LONGUEUR_MIN_PHRASE = 6;
export const OCTETS_SEL_SAUVEGARDE = 16;
export const OCTETS_IV = 12;

/** Steps long enough to show: the derivation alone takes a fifth of a second or more. */
export type EtapeChiffrement = 'derivation' | 'chiffrement' | 'dechiffrement';

export interface OutilsChiffrement {
  subtle?: SubtleCrypto | undefined;
  aleatoire?: SourceAleatoire;
  /** Tests of callers pass a small count; files always carry what they were made with. */
  iterations?: number;
  surEtape?: (etape: EtapeChiffrement) => void;
}

/** Characters as a person counts them: an emoji is one, not two UTF-16 units. */
export function longueurPhrase(phrase: string): number {
  let n = 0;
  for (const _ of phrase) n++;
  return n;
}

export const phraseAcceptable = (phrase: string) => longueurPhrase(phrase) >= LONGUEUR_MIN_PHRASE;

const encodeur = new TextEncoder();

function subtleDe(outils: OutilsChiffrement): SubtleCrypto {
  // An explicit undefined stands for a page without WebCrypto (tests).
  const subtle = 'subtle' in outils ? outils.subtle : globalThis.crypto?.subtle;
  if (!subtle) throw new Error(MESSAGE_CHIFFREMENT_INDISPONIBLE);
  return subtle;
}

async function cleAes(
  subtle: SubtleCrypto,
  phrase: string,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
  usage: KeyUsage,
): Promise<CryptoKey> {
  const brute = await hacherAvecWebCrypto(encodeur.encode(phrase), sel, { iterations, longueur: 32 }, subtle);
  return subtle.importKey('raw', brute, 'AES-GCM', false, [usage]);
}

/** The file object for a content; a fresh salt and iv each time. */
export async function chiffrerSauvegarde(
  contenu: Uint8Array<ArrayBuffer>,
  phrase: string,
  outils: OutilsChiffrement = {},
): Promise<FichierSauvegarde> {
  if (!phraseAcceptable(phrase)) throw new Error(MESSAGE_PHRASE_COURTE_CHIFFREMENT);
  const subtle = subtleDe(outils);
  const aleatoire = outils.aleatoire ?? sourceCrypto;
  const iterations = outils.iterations ?? ITERATIONS_PAR_DEFAUT;
  const sel = octetsAleatoires(OCTETS_SEL_SAUVEGARDE, aleatoire) as Uint8Array<ArrayBuffer>;
  const iv = octetsAleatoires(OCTETS_IV, aleatoire) as Uint8Array<ArrayBuffer>;
  outils.surEtape?.('derivation');
  const cle = await cleAes(subtle, phrase, sel, iterations, 'encrypt');
  outils.surEtape?.('chiffrement');
  const donnees = new Uint8Array(await subtle.encrypt({ name: 'AES-GCM', iv }, cle, contenu));
  return { version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations, sel, iv, donnees };
}

/** The content's bytes; rejects when the phrase is wrong or the file damaged (the tag does not match). */
export async function dechiffrerSauvegarde(
  fichier: FichierSauvegarde,
  phrase: string,
  outils: OutilsChiffrement = {},
): Promise<Uint8Array<ArrayBuffer>> {
  const subtle = subtleDe(outils);
  const iterations = fichier.iterations > 0 ? fichier.iterations : ITERATIONS_PAR_DEFAUT;
  outils.surEtape?.('derivation');
  const cle = await cleAes(subtle, phrase, fichier.sel, iterations, 'decrypt');
  outils.surEtape?.('dechiffrement');
  return new Uint8Array(await subtle.decrypt({ name: 'AES-GCM', iv: fichier.iv }, cle, fichier.donnees));
}
