// What the documents put above every screen: the A4 viewer while a document is previewed, and the
// progress of a PDF being generated (the window stays usable meanwhile, so the person sees it work).
import type { ControleurDocuments, EtatDocuments } from './controleurDocuments';
import { VisionneuseA4 } from './visionneuse/VisionneuseA4';

export const texteProgression = (part: number): string =>
  `Génération du PDF… ${Math.round(Math.min(1, Math.max(0, part)) * 100)} %`;

export function CoucheDocuments({ etat, documents }: { etat: EtatDocuments; documents: ControleurDocuments }) {
  const { apercu, progressionPdf } = etat;
  return (
    <>
      {apercu && (
        <VisionneuseA4
          description={apercu.description}
          orientation={apercu.orientation}
          typeDocument={apercu.demande.type}
          statut={etat.statutApercu || etat.derniereOperation}
          occupe={etat.statutApercu !== '' || progressionPdf !== null}
          surOrientation={(o) => documents.changerOrientationApercu(o)}
          surImprimer={() => void documents.imprimerApercu()}
          surEnregistrer={() => void documents.enregistrerApercu(false)}
          surPartager={() => void documents.partagerApercu()}
          surExterne={() => void documents.enregistrerApercu(true)}
          surFermer={() => documents.fermerApercu()}
        />
      )}
      {progressionPdf !== null && (
        <div class="talvik-progression-pdf" role="status" aria-live="polite">
          <span>{texteProgression(progressionPdf)}</span>
          <span class="talvik-progression-pdf__barre" style={{ width: `${Math.round(progressionPdf * 100)}%` }} />
        </div>
      )}
    </>
  );
}
