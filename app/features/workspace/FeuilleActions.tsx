// The phone's action sheet of one row: open, edit or delete the record, each under its right.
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
  return (
    <div class="talvik-tiroir-voile" onClick={() => espace.ouvrirFeuilleActions(null)}>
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
