// Delivering a large file given as byte chunks. The desktop window takes the bytes as a request
// body (the bridge's envoyerFichier) rather than as base64 inside a command's JSON text, which costs
// a third more bytes and several copies of a 150 MB text; a bridge without it gets the command as
// usual; without a host the chunks become the download's Blob as they are. Answers an outcome.
import {
  creerTelechargementNavigateur,
  livrerFichier,
  nomDossierApplication,
  type DependancesLivraison,
  type ResultatLivraison,
} from './fileDelivery';
import type { PontHote } from './hostBridge';

/**
 * The window's bridge also sends a file's bytes as the body of a request to the host, with the
 * arguments of enregistrer_fichier_local except contenuBase64 (key order kept); the answer is the
 * command's (the saved file's path as JSON text), a refusal is an Error with the host's text.
 */
export interface PontHoteCorps extends PontHote {
  envoyerFichier(argsJson: string, corps: Blob): Promise<string>;
}

export function accepteCorps(pont: PontHote | undefined): pont is PontHoteCorps {
  return pont != null && typeof (pont as Partial<PontHoteCorps>).envoyerFichier === 'function';
}

const ALPHABET = new TextEncoder().encode('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/');
const EGAL = 61;

/** Base64 of the chunks taken as one byte sequence, written into an ASCII buffer. */
export function base64Morceaux(morceaux: readonly Uint8Array[]): string {
  const total = morceaux.reduce((n, m) => n + m.length, 0);
  const sortie = new Uint8Array(Math.ceil(total / 3) * 4);
  let j = 0;
  let bloc = 0;
  let enAttente = 0;
  for (const m of morceaux) {
    for (let i = 0; i < m.length; i++) {
      bloc = (bloc << 8) | m[i]!;
      if (++enAttente === 3) {
        sortie[j++] = ALPHABET[bloc >> 18]!;
        sortie[j++] = ALPHABET[(bloc >> 12) & 63]!;
        sortie[j++] = ALPHABET[(bloc >> 6) & 63]!;
        sortie[j++] = ALPHABET[bloc & 63]!;
        bloc = 0;
        enAttente = 0;
      }
    }
  }
  if (enAttente > 0) {
    bloc <<= 8 * (3 - enAttente);
    sortie[j++] = ALPHABET[bloc >> 18]!;
    sortie[j++] = ALPHABET[(bloc >> 12) & 63]!;
    sortie[j++] = enAttente === 2 ? ALPHABET[(bloc >> 6) & 63]! : EGAL;
    sortie[j++] = EGAL;
  }
  return new TextDecoder().decode(sortie);
}

const texteErreur = (raison: unknown) => (raison instanceof Error ? raison.message : String(raison));

export async function livrerOctets(
  nomFichier: string,
  typeMedia: string,
  morceaux: readonly Uint8Array<ArrayBuffer>[],
  ouvrirApres: boolean,
  dependances: Partial<DependancesLivraison> & { dossierApp?: string } = {},
): Promise<ResultatLivraison> {
  const pont = 'pont' in dependances ? dependances.pont : globalThis.window?.talvikHost;
  if (accepteCorps(pont)) {
    try {
      // Key order is part of the host contract.
      const args = { dossierApp: dependances.dossierApp ?? nomDossierApplication(), nomFichier, ouvrirApres };
      const reponse = await pont.envoyerFichier(JSON.stringify(args), new Blob([...morceaux], { type: typeMedia }));
      const chemin: unknown = JSON.parse(reponse);
      if (typeof chemin !== 'string' || chemin === '') throw new Error("l'hôte n'a pas indiqué le chemin du fichier");
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (raison) {
      return { ok: false, chemin: '', message: `Échec d'enregistrement Windows : ${texteErreur(raison)}` };
    }
  }
  if (pont != null) return livrerFichier(nomFichier, typeMedia, base64Morceaux(morceaux), ouvrirApres, { ...dependances, pont });
  try {
    const telecharger = dependances.telecharger ?? creerTelechargementNavigateur();
    telecharger(new Blob([...morceaux], { type: typeMedia }), nomFichier);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (raison) {
    return { ok: false, chemin: '', message: `Échec du téléchargement : ${texteErreur(raison)}` };
  }
}
