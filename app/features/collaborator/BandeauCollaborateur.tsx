// The collaborator's banner at the top of the frame: online or offline, who is signed in, the
// changes waiting to be sent, "Synchroniser" and "Déconnexion".
import { libelleRole } from '../../domain/droits';
import type { ComptePublic } from './controleurCollaborateur';

export interface ProprietesBandeau {
  compte: ComptePublic;
  enLigne: boolean;
  enAttente: number;
  surSynchroniser(): void;
  surDeconnexion(): void;
}

export const texteEtatBandeau = (enLigne: boolean): string =>
  enLigne ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)';

export function BandeauCollaborateur(p: ProprietesBandeau) {
  return (
    <div class={`talvik-bandeau-collab talvik-bandeau-collab--${p.enLigne ? 'en-ligne' : 'hors-ligne'}`} role="status">
      <span class="talvik-bandeau-collab__texte">
        {texteEtatBandeau(p.enLigne)} · {p.compte.nom_complet} ({libelleRole(p.compte.role)})
        {p.enAttente > 0 && <strong> · {p.enAttente} opération(s) en attente</strong>}
      </span>
      <span class="talvik-bandeau-collab__actions">
        <button type="button" class="talvik-bandeau-collab__bouton" onClick={p.surSynchroniser}>
          Synchroniser
        </button>
        <button type="button" class="talvik-bandeau-collab__bouton" onClick={p.surDeconnexion}>
          Déconnexion
        </button>
      </span>
    </div>
  );
}
