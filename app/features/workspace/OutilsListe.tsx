// The list's tools (CSV import and export, document orientation, alignment bar switch, preview and
// blank form: a row, or a drop-down on a phone) and the message card of the last action.
import type { RefObject } from 'preact';
import { useRef } from 'preact/hooks';
import { INFOBULLE_ALIGNEMENT, libelleBoutonAlignement } from '../../domain/documents/miseEnPage';
import { Bouton } from '../../ui/Bouton';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import type { EspaceTravail, EtatEspace } from './espace';

/** The file chooser of "Importer CSV": limited to CSV files; the bytes go to the import. */
function ChoixCsv({ espace, entree }: { espace: EspaceTravail; entree: RefObject<HTMLInputElement | null> }) {
  const choisi = async (ev: Event) => {
    const champ = ev.currentTarget as HTMLInputElement;
    const fichier = champ.files?.[0];
    // Emptied at once, so choosing the same file again imports it again.
    champ.value = '';
    if (fichier) await espace.importerCsv(await fichier.arrayBuffer());
  };
  return (
    <input
      ref={entree}
      type="file"
      accept=".csv,text/csv"
      hidden
      onChange={(ev) => void choisi(ev)}
    />
  );
}

export interface ProprietesOutils {
  espace: EspaceTravail;
  etat: EtatEspace;
  telephone: boolean;
  peutEcrire: boolean;
}

/** Tools of the list: a row outside phone layout, a drop-down on a phone; choosing a tool closes it. */
export function OutilsListe({ espace, etat, telephone, peutEcrire }: ProprietesOutils) {
  const entree = useRef<HTMLInputElement>(null);
  const vide = etat.filtres.length === 0;
  const contenu = (
    <>
      {peutEcrire && (
        <Bouton
          icone="importer"
          desactive={etat.occupe}
          onClick={() => {
            espace.fermerOutils();
            entree.current?.click();
          }}
        >
          Importer CSV
        </Bouton>
      )}
      <Bouton icone="exporter" desactive={vide} onClick={() => void espace.exporterCsv()}>
        CSV
      </Bouton>
      <SelecteurOrientation
        genre="liste"
        valeur={etat.orientationListe}
        surChoisir={(o) => espace.choisirOrientationListe(o)}
        compact
      />
      <button
        type="button"
        class={`talvik-bouton talvik-bouton--simple${etat.modeAlignement ? ' talvik-bouton--actif' : ''}`}
        title={INFOBULLE_ALIGNEMENT}
        aria-pressed={etat.modeAlignement}
        onClick={() => espace.basculerAlignement()}
      >
        {libelleBoutonAlignement(etat.miseEnPage)}
      </button>
      <Bouton icone="apercu" desactive={vide} onClick={() => espace.apercuListe()}>
        Aperçu
      </Bouton>
      <Bouton icone="document" onClick={() => void espace.ficheVierge()}>
        Fiche vierge
      </Bouton>
    </>
  );
  // The file input lives outside the drop-down: closing it must not take the open chooser away.
  const choix = peutEcrire && <ChoixCsv espace={espace} entree={entree} />;
  if (!telephone) {
    return (
      <div class="talvik-outils">
        {contenu}
        {choix}
      </div>
    );
  }
  return (
    <div class="talvik-outils-telephone">
      <Bouton icone="parametres" onClick={() => espace.basculerOutils()}>
        {etat.outilsOuverts ? 'Outils ▴' : 'Outils ▾'}
      </Bouton>
      {etat.outilsOuverts && <div class="talvik-outils talvik-outils--deroulant">{contenu}</div>}
      {choix}
    </div>
  );
}

export function MessageCarte({ espace, etat }: { espace: EspaceTravail; etat: EtatEspace }) {
  if (!etat.message) return null;
  return (
    <div class={`talvik-info talvik-info--fermable${etat.message.erreur ? ' talvik-info--erreur' : ''}`} role="status">
      <span>{etat.message.texte}</span>
      <button type="button" class="talvik-bouton talvik-bouton--simple" aria-label="Fermer le message" onClick={() => espace.effacerMessage()}>
        Fermer
      </button>
    </div>
  );
}
