// What the workspace asks of the documents and of CSV: the list's preview, blank form, selection PDF,
// CSV export and import; the record's preview, PDF, print and WhatsApp share. Outcomes come back as
// the workspace's message.
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { lireOrientation, memoriserOrientation, type Orientation } from '../../domain/documents/orientation';
import { sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import type { DemandeDocument } from '../documents/controleurDocuments';
import { exporterCsv } from '../documents/csv/exportation';
import { importerCsvOctets } from '../documents/csv/importation';
import { MESSAGE_IMPORT_REFUSE_LECTEUR } from '../documents/csv/textes';
import { sourcePartagee, texteErreur, type NoyauEspace } from './noyau';

/** Refusals and failures show in the danger colour. */
export const estMessageErreur = (texte: string): boolean =>
  /^(Échec|Erreur|Impossible|Rôle Lecteur|Aucune colonne|Le fichier CSV ne contient)/.test(texte);

function annoncer(n: NoyauEspace, texte: string): void {
  n.modifier({ message: { texte, erreur: estMessageErreur(texte) } });
}

function demande(n: NoyauEspace, enregistrements: readonly EnregistrementMetier[], type: 'fiche' | 'liste', titre?: string): DemandeDocument {
  return {
    module: n.deps.module,
    enregistrements,
    type,
    ...(titre ? { titre } : {}),
    surMessage: (texte) => annoncer(n, texte),
    surOrientation: (o) => n.modifier(type === 'liste' ? { orientationListe: o, orientationListeChangee: true } : { orientationFiche: o }),
  };
}

// --- list ---

export function apercuListe(n: NoyauEspace): void {
  const { filtres } = n.etat();
  if (filtres.length === 0) return;
  n.modifier({ outilsOuverts: false });
  n.deps.documents?.ouvrirApercu(demande(n, filtres, 'liste', `État — ${n.deps.module.nom}`));
}

/** The list orientation when it was changed in this workspace, else the blank forms' own. */
export async function ficheVierge(n: NoyauEspace): Promise<void> {
  const etat = n.etat();
  const orientation = etat.orientationListeChangee ? etat.orientationListe : lireOrientation(n.deps.preferences, 'vierge');
  n.modifier({ outilsOuverts: false });
  await n.deps.documents?.ficheVierge(n.deps.module, orientation, (texte) => annoncer(n, texte));
}

/** The selected records among the listed ones, in list order. */
export async function exporterSelection(n: NoyauEspace): Promise<void> {
  const { filtres, selection } = n.etat();
  const choisis = filtres.filter((e) => selection.includes(String(e.id)));
  if (choisis.length === 0) return;
  await n.deps.documents?.exporterPdf(demande(n, choisis, 'liste', `${n.deps.module.nom} — Sélection`));
}

export async function exporterCsvListe(n: NoyauEspace): Promise<void> {
  const { filtres } = n.etat();
  if (filtres.length === 0) return;
  n.modifier({ outilsOuverts: false });
  const resultat = await exporterCsv(n.deps.module, filtres, n.deps.livrer ? { livrer: n.deps.livrer } : {});
  annoncer(n, resultat.message);
}

/** Each line saved as a new record through the store, in the workspace's mode; then the list again. */
export async function importerCsv(n: NoyauEspace, octets: ArrayBuffer | Uint8Array): Promise<void> {
  n.modifier({ outilsOuverts: false });
  if (!n.deps.droits.peutEcrire) {
    annoncer(n, MESSAGE_IMPORT_REFUSE_LECTEUR);
    return;
  }
  if (n.etat().occupe) return;
  n.modifier({ occupe: true });
  try {
    const { magasin, module, utilisateur, modeFormation } = n.deps;
    const partage = sourcePartagee(n.deps);
    const resultat = await importerCsvOctets(module, octets, async (e) => {
      if (partage) {
        // On a collaborator's device an imported row is a change for the main device like a typed one.
        const id = typeof e.id === 'string' && e.id !== '' ? e.id : magasin.uuid();
        const envoi = await partage.muter({ type: 'upsert', table: module.table, record: { ...e, id, op_uuid: magasin.uuid() } });
        return envoi.ok;
      }
      await sauvegarderEnregistrement(magasin, module.table, e, utilisateur, modeFormation);
      return true;
    });
    if (resultat.importees > 0) {
      await n.charger();
      n.deps.surDonneesChangees();
    }
    annoncer(n, resultat.message);
  } catch (raison) {
    annoncer(n, `Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes. ${texteErreur(raison)}`.trim());
  } finally {
    n.modifier({ occupe: false });
  }
}

// --- record ---

export function choisirOrientationFiche(n: NoyauEspace, orientation: Orientation): void {
  memoriserOrientation(n.deps.preferences, 'fiche', orientation);
  n.modifier({ orientationFiche: orientation });
}

export function apercuFiche(n: NoyauEspace, e: EnregistrementMetier): void {
  n.modifier({ feuilleActions: null });
  n.deps.documents?.ouvrirApercu(demande(n, [e], 'fiche'));
}

export async function exporterFiche(n: NoyauEspace, e: EnregistrementMetier): Promise<void> {
  await n.deps.documents?.exporterPdf(demande(n, [e], 'fiche'));
}

export async function imprimerFiche(n: NoyauEspace, e: EnregistrementMetier): Promise<void> {
  n.modifier({ feuilleActions: null });
  await n.deps.documents?.imprimer(demande(n, [e], 'fiche'));
}

export async function partagerFiche(n: NoyauEspace, e: EnregistrementMetier): Promise<void> {
  await n.deps.documents?.partagerWhatsApp(n.deps.module, e, (texte) => annoncer(n, texte));
}
