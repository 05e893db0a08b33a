// Delivering the backup file. The window's bridge sends a body given as bytes as it is; given a Blob
// it first reads the Blob back into bytes (WebKitGTK cannot send a blob-backed body to a custom
// scheme). A backup written whole in one buffer therefore goes as that buffer: no 240 MB Blob made
// and read back. Everything else (browser download, a bridge without file bodies, several chunks)
// is the platform's delivery as it is.
import { nomDossierApplication, type ResultatLivraison } from '../../platform/fileDelivery';
import type { PontHote } from '../../platform/hostBridge';
import { accepteCorps, livrerOctets, type PontHoteCorps } from '../../platform/livraisonOctets';

/** The bridge's envoyerFichier also takes the body as bytes (window and browser-mode bridges). */
type PontCorpsOctets = Omit<PontHoteCorps, 'envoyerFichier'> & {
  envoyerFichier(argsJson: string, corps: Blob | Uint8Array<ArrayBuffer>): Promise<string>;
};

const texteErreur = (raison: unknown) => (raison instanceof Error ? raison.message : String(raison));

export async function livrerSauvegarde(
  nomFichier: string,
  typeMedia: string,
  morceaux: readonly Uint8Array<ArrayBuffer>[],
  ouvrirApres: boolean,
  dependances: { pont?: PontHote | undefined; dossierApp?: string } = {},
): Promise<ResultatLivraison> {
  const pont = 'pont' in dependances ? dependances.pont : globalThis.window?.talvikHost;
  const [seul] = morceaux;
  if (!accepteCorps(pont) || morceaux.length !== 1 || !seul) return livrerOctets(nomFichier, typeMedia, morceaux, ouvrirApres, dependances);
  try {
    // Same arguments, in the same key order, as the platform's delivery.
    const args = { dossierApp: dependances.dossierApp ?? nomDossierApplication(), nomFichier, ouvrirApres };
    const reponse = await (pont as PontCorpsOctets).envoyerFichier(JSON.stringify(args), seul);
    const chemin: unknown = JSON.parse(reponse);
    if (typeof chemin !== 'string' || chemin === '') throw new Error("l'hôte n'a pas indiqué le chemin du fichier");
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  } catch (raison) {
    return { ok: false, chemin: '', message: `Échec d'enregistrement Windows : ${texteErreur(raison)}` };
  }
}
