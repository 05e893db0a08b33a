// Generating a document's PDF and handing it to the person (saved by the host, else downloaded),
// with the file names and the messages the workspace shows after an export or a blank form.
import type { Orientation } from '../../domain/documents/orientation';
import type { ResultatLivraison } from '../../platform/fileDelivery';
import type { PagePdf } from '../../platform/pdf/description';
import type { OptionsGeneration } from '../../platform/pdf/generateur';
import { composerPage } from './composition';
import { libelleOrientationDocument, type DescriptionDocument } from './description';

export interface DependancesExport {
  genererPdf(page: PagePdf, options?: OptionsGeneration): Promise<string>;
  livrer(nomFichier: string, typeMedia: string, contenuBase64: string, ouvrirApres: boolean): Promise<ResultatLivraison>;
}

export interface DocumentGenere {
  ok: true;
  base64: string;
  definition: PagePdf;
}

export async function genererDocument(
  d: DescriptionDocument,
  deps: Pick<DependancesExport, 'genererPdf'>,
  options?: OptionsGeneration,
): Promise<DocumentGenere> {
  const definition = composerPage(d);
  return { ok: true, base64: await deps.genererPdf(definition, options), definition };
}

export interface ResultatExport {
  ok: boolean;
  chemin: string;
  message: string;
  definition?: PagePdf;
}

/** ".pdf" is added unless the name already ends so. */
export const avecExtensionPdf = (nom: string): string => (nom.toLowerCase().endsWith('.pdf') ? nom : `${nom}.pdf`);

/** Errors of composing or generating reach the caller; a failed save comes back as a message. */
export async function exporterDocument(
  d: DescriptionDocument,
  nomFichier: string,
  ouvrirApres: boolean,
  deps: DependancesExport,
  options?: OptionsGeneration,
): Promise<ResultatExport> {
  const { base64, definition } = await genererDocument(d, deps, options);
  const livraison = await deps.livrer(avecExtensionPdf(nomFichier), 'application/pdf', base64, ouvrirApres);
  return { ...livraison, definition };
}

/** "<module id>-<orientation>-<milliseconds>.pdf", the name of an export from the workspace. */
export const nomFichierExport = (moduleId: string, orientation: Orientation, instant: Date): string =>
  `${moduleId}-${orientation}-${instant.getTime()}.pdf`;

/** "<module id>-<orientation>.pdf": a statement shared from the viewer. */
export const nomFichierPartage = (moduleId: string, orientation: Orientation): string => `${moduleId}-${orientation}.pdf`;

export const nomFichierVierge = (moduleId: string, orientation: Orientation): string =>
  `fiche-vierge-${moduleId}-${orientation}.pdf`;

const texteErreur = (raison: unknown) => (raison instanceof Error ? raison.message : String(raison));

/** The workspace's notice after a PDF export: the delivery's message and the orientation. */
export function messageExport(resultat: Pick<ResultatExport, 'ok' | 'message'>, orientation: Orientation): string {
  const libelle = libelleOrientationDocument(orientation);
  if (resultat.message !== '') return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Export PDF terminé (${libelle}).` : "Échec de l'export PDF.";
}

export const messageErreurExport = (raison: unknown): string => `Erreur export PDF : ${texteErreur(raison)}`;

export function messageFicheVierge(resultat: Pick<ResultatExport, 'ok' | 'message'>, orientation: Orientation): string {
  const libelle = libelleOrientationDocument(orientation);
  if (resultat.message !== '') return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Fiche vierge PDF générée (${libelle}).` : 'Échec fiche vierge.';
}
