// The dashboard's backup line on the main device: the last verified automatic backup (orange after
// a week without one, or when the last run failed), the phrase still to give for this session, or
// the way to turn the backups on.
import { Bouton } from '../../ui/Bouton';
import type { EtatAuto } from './controleurSauvegardeAuto';
import { ligneDerniereSauvegarde } from './regles';
import './sauvegardeAuto.css';

export interface ProprietesLigneSauvegardeAuto {
  etat: EtatAuto;
  maintenant: Date;
  /** The owner may change settings (enable, give the phrase). */
  peutGerer: boolean;
  surPhrase: () => void;
  surParametres: () => void;
}

export function LigneSauvegardeAuto({ etat, maintenant, peutGerer, surPhrase, surParametres }: ProprietesLigneSauvegardeAuto) {
  if (!etat.disponible) return null;
  const ligne = ligneDerniereSauvegarde(etat.verifiee, etat.derniere, maintenant);
  if (!etat.reglages.activees) {
    return (
      <p class="talvik-ligne-sauvegarde" data-sauvegarde-auto="desactivees">
        <span>Sauvegardes automatiques désactivées.</span>
        {peutGerer && (
          <button type="button" class="talvik-lien-carte" onClick={surParametres}>
            Les activer
          </button>
        )}
      </p>
    );
  }
  const alerte = ligne.enRetard || ligne.enEchec;
  return (
    <p
      class={`talvik-ligne-sauvegarde${alerte ? ' talvik-ligne-sauvegarde--alerte' : ''}`}
      data-sauvegarde-auto={ligne.enEchec ? 'echec' : ligne.enRetard ? 'retard' : 'a-jour'}
      role="status"
    >
      <span class="talvik-ligne-sauvegarde__texte">{ligne.texte}</span>
      {etat.enCours && <span class="talvik-ligne-sauvegarde__cours">Sauvegarde en cours…</span>}
      {!etat.phrasePrete && (
        <>
          <span class="talvik-ligne-sauvegarde__cours">En attente de la phrase secrète de cette session.</span>
          {peutGerer && <Bouton onClick={surPhrase}>Saisir la phrase secrète</Bouton>}
        </>
      )}
    </p>
  );
}
