// The phone's action sheet of one row: open, edit, view as A4, print or delete the record, each
// under its right. It lies above the bottom bar (every entry reachable) and Escape closes it, as its
// backdrop does.
import { useEffect } from 'preact/hooks';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import type { EspaceTravail } from './espace';
import { libelleEnregistrement } from './liste/affichage';

export interface ProprietesFeuille {
  espace: EspaceTravail;
  feuille: EnregistrementMetier;
  peutEcrire: boolean;
  peutSupprimer: boolean;
}

export function FeuilleActions({ espace, feuille, peutEcrire, peutSupprimer }: ProprietesFeuille) {
  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape') espace.ouvrirFeuilleActions(null);
    };
    document.addEventListener('keydown', touche);
    return () => document.removeEventListener('keydown', touche);
  }, [espace]);
  return (
    <div class="talvik-tiroir-voile talvik-tiroir-voile--feuille" onClick={() => espace.ouvrirFeuilleActions(null)}>
      <div class="talvik-tiroir talvik-tiroir--bas talvik-feuille" role="dialog" aria-label={libelleEnregistrement(feuille)} onClick={(ev) => ev.stopPropagation()}>
        <div class="talvik-feuille__tete">
          <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.ouvrirFeuilleActions(null)}>
            Retour
          </button>
          <h2 class="talvik-feuille__titre">{libelleEnregistrement(feuille)}</h2>
          <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.ouvrirFeuilleActions(null)}>
            Fermer
          </button>
        </div>
        <button type="button" class="talvik-tiroir__entree" onClick={() => espace.ouvrirFiche(feuille, window.scrollY)}>
          Ouvrir la fiche détaillée
        </button>
        {peutEcrire && (
          <button type="button" class="talvik-tiroir__entree" onClick={() => espace.modifierEnregistrement(feuille, window.scrollY)}>
            Modifier l'enregistrement
          </button>
        )}
        <button type="button" class="talvik-tiroir__entree" onClick={() => espace.apercuFiche(feuille)}>
          Consulter / PDF A4 interne
        </button>
        <button type="button" class="talvik-tiroir__entree" onClick={() => void espace.imprimerFiche(feuille)}>
          Imprimer A4
        </button>
        {peutSupprimer && (
          <button
            type="button"
            class="talvik-tiroir__entree talvik-tiroir__entree--danger"
            onClick={() => espace.demanderSuppression([String(feuille.id)], libelleEnregistrement(feuille))}
          >
            Supprimer
          </button>
        )}
      </div>
    </div>
  );
}
