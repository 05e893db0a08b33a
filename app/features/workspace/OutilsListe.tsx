// The list's tools (document orientation, alignment bar switch: a row, or a drop-down on a phone)
// and the message card of the last action.
import { INFOBULLE_ALIGNEMENT, libelleBoutonAlignement } from '../../domain/documents/miseEnPage';
import { Bouton } from '../../ui/Bouton';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import type { EspaceTravail, EtatEspace } from './espace';

/** Tools of the list: a row outside phone layout, a drop-down on a phone. */
export function OutilsListe({ espace, etat, telephone }: { espace: EspaceTravail; etat: EtatEspace; telephone: boolean }) {
  const contenu = (
    <>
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
    </>
  );
  if (!telephone) return <div class="talvik-outils">{contenu}</div>;
  return (
    <div class="talvik-outils-telephone">
      <Bouton icone="parametres" onClick={() => espace.basculerOutils()}>
        {etat.outilsOuverts ? 'Outils ▴' : 'Outils ▾'}
      </Bouton>
      {etat.outilsOuverts && <div class="talvik-outils talvik-outils--deroulant">{contenu}</div>}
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
