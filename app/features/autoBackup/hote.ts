// The automatic backups' folder through the host: write a file there, list, read back and delete
// the automatic backups. Without a host (a plain browser, a collaborator's phone) there is no folder
// to keep files in, and the feature is not offered.
import { decoderBase64, nomDossierApplication } from '../../platform/fileDelivery';
import { invoquerHote, type PontHote } from '../../platform/hostBridge';
import { accepteCorps, base64Morceaux } from '../../platform/livraisonOctets';

/** Sub-folder of the application's documents folder; the host names the same. */
export const SOUS_DOSSIER_AUTO = 'Sauvegardes automatiques';

export interface FichierAuto {
  nom: string;
  taille: number;
}

export interface HoteSauvegardesAuto {
  /** The folder's path and its automatic backups (other files are not listed). */
  lister(): Promise<{ dossier: string; fichiers: FichierAuto[] }>;
  /** Writes the file; answers its full path. */
  ecrire(nom: string, octets: Uint8Array<ArrayBuffer>): Promise<string>;
  lire(nom: string): Promise<Uint8Array<ArrayBuffer>>;
  supprimer(nom: string): Promise<void>;
}

/** The bridge's file body also takes bytes (window and browser-mode bridges). */
interface PontCorps extends PontHote {
  envoyerFichier(argsJson: string, corps: Blob | Uint8Array<ArrayBuffer>): Promise<string>;
}

function lireListe(reponse: unknown): { dossier: string; fichiers: FichierAuto[] } {
  const r = typeof reponse === 'object' && reponse !== null ? (reponse as Record<string, unknown>) : {};
  if (typeof r.dossier !== 'string' || !Array.isArray(r.fichiers)) throw new Error("Réponse inattendue de l'hôte pour la liste des sauvegardes.");
  const fichiers: FichierAuto[] = [];
  for (const f of r.fichiers as unknown[]) {
    const e = typeof f === 'object' && f !== null ? (f as Record<string, unknown>) : {};
    if (typeof e.nom === 'string' && typeof e.taille === 'number') fichiers.push({ nom: e.nom, taille: e.taille });
  }
  return { dossier: r.dossier, fichiers };
}

export function creerHoteSauvegardesAuto(pont: PontHote | undefined, dossierApp = nomDossierApplication()): HoteSauvegardesAuto | null {
  if (!pont) return null;
  return {
    async lister() {
      return lireListe(await invoquerHote('lister_sauvegardes_auto', { dossierApp }, pont));
    },
    async ecrire(nom, octets) {
      let chemin: unknown;
      if (accepteCorps(pont)) {
        const args = { dossierApp, nomFichier: nom, ouvrirApres: false, sousDossier: SOUS_DOSSIER_AUTO };
        chemin = JSON.parse(await (pont as PontCorps).envoyerFichier(JSON.stringify(args), octets));
      } else {
        chemin = await invoquerHote(
          'enregistrer_fichier_local',
          { dossierApp, nomFichier: nom, contenuBase64: base64Morceaux([octets]), ouvrirApres: false, sousDossier: SOUS_DOSSIER_AUTO },
          pont,
        );
      }
      if (typeof chemin !== 'string' || chemin === '') throw new Error("l'hôte n'a pas indiqué le chemin du fichier");
      return chemin;
    },
    async lire(nom) {
      const texte = await invoquerHote('lire_sauvegarde_auto', { dossierApp, nomFichier: nom }, pont);
      if (typeof texte !== 'string') throw new Error("Réponse inattendue de l'hôte à la relecture.");
      return decoderBase64(texte);
    },
    async supprimer(nom) {
      await invoquerHote('supprimer_sauvegarde_auto', { dossierApp, nomFichier: nom }, pont);
    },
  };
}
