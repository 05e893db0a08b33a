// Hands a finished file to the person: the desktop host saves it under Documents/<application folder>
// (and may open it); without a host the browser downloads it. Answers an outcome, never throws.
import { PRODUIT } from './produit';
import { invoquerHote, pontDeLaFenetre, type PontHote } from './hostBridge';

export interface ResultatLivraison {
  ok: boolean;
  chemin: string;
  message: string;
}

export type Minuterie = (action: () => void, delaiMs: number) => void;

export interface DependancesLivraison {
  pont: PontHote | undefined;
  /** Offers the bytes as a browser download under that name. */
  telecharger: (blob: Blob, nomFichier: string) => void;
}

/** How long a download's object URL stays alive: the browser reads it after the click returns. */
export const DELAI_LIBERATION_URL_MS = 1500;

/** Folder the host creates under Documents: the name without accents or characters a file system may refuse. */
export function nomDossierApplication(nom: string = PRODUIT.name): string {
  const propre = nom
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return propre === '' ? 'TALVIK' : propre;
}

export function decoderBase64(contenuBase64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(contenuBase64);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

export function creerTelechargementNavigateur(
  doc: Document = document,
  urls: Pick<typeof URL, 'createObjectURL' | 'revokeObjectURL'> = URL,
  minuterie: Minuterie = (action, delaiMs) => void setTimeout(action, delaiMs),
): (blob: Blob, nomFichier: string) => void {
  return (blob, nomFichier) => {
    const url = urls.createObjectURL(blob);
    const lien = doc.createElement('a');
    lien.href = url;
    lien.download = nomFichier;
    lien.rel = 'noopener';
    lien.style.display = 'none';
    doc.body.append(lien);
    try {
      lien.click();
    } finally {
      lien.remove();
      minuterie(() => urls.revokeObjectURL(url), DELAI_LIBERATION_URL_MS);
    }
  };
}

function texteErreur(raison: unknown): string {
  return raison instanceof Error ? raison.message : String(raison);
}

function dependancesParDefaut(): DependancesLivraison {
  // The download helper is built on use: outside a page there is no document to build it with.
  return { pont: pontDeLaFenetre(), telecharger: (blob, nom) => creerTelechargementNavigateur()(blob, nom) };
}

export async function livrerFichier(
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  ouvrirApres: boolean,
  dependances: Partial<DependancesLivraison> = {},
): Promise<ResultatLivraison> {
  const deps: DependancesLivraison = { ...dependancesParDefaut(), ...dependances };
  if (deps.pont != null) {
    try {
      // Key order is part of the host contract.
      const chemin: unknown = await invoquerHote(
        'enregistrer_fichier_local',
        { dossierApp: nomDossierApplication(), nomFichier, contenuBase64, ouvrirApres },
        deps.pont,
      );
      if (typeof chemin !== 'string' || chemin === '') throw new Error("l'hôte n'a pas indiqué le chemin du fichier");
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (raison) {
      return { ok: false, chemin: '', message: `Échec d'enregistrement Windows : ${texteErreur(raison)}` };
    }
  }
  try {
    const blob = new Blob([decoderBase64(contenuBase64)], { type: typeMedia });
    deps.telecharger(blob, nomFichier);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (raison) {
    return { ok: false, chemin: '', message: `Échec du téléchargement : ${texteErreur(raison)}` };
  }
}
