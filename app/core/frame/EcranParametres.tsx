// The settings screen: its notice (closable) and its cards. The identity, visuals and orientation
// cards join the display card when the document settings arrive.
import { Bouton } from '../../ui/Bouton';
import { CarteAffichage } from './CarteAffichage';
import type { ValeursAffichage } from './preferencesAffichage';

export interface ProprietesParametres {
  notice: string | null;
  valeurs: ValeursAffichage;
  telephone: boolean;
  occupe: boolean;
  surFermerNotice: () => void;
  surAffichage: (valeurs: ValeursAffichage) => void;
  surRetablir: () => void;
  surGenerer: () => void;
  surEffacer: () => void;
}

export function EcranParametres(p: ProprietesParametres) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-parametres-titre">
      <h1 id="talvik-parametres-titre" class="talvik-titre-page">
        Paramètres
      </h1>
      {p.notice && (
        <div class="talvik-info talvik-info--fermable" role="status">
          <span>{p.notice}</span>
          <Bouton onClick={p.surFermerNotice}>Fermer</Bouton>
        </div>
      )}
      <div id="talvik-parametres-affichage">
        <CarteAffichage
          valeurs={p.valeurs}
          telephone={p.telephone}
          occupe={p.occupe}
          surAffichage={p.surAffichage}
          surRetablir={p.surRetablir}
          surGenerer={p.surGenerer}
          surEffacer={p.surEffacer}
        />
      </div>
    </section>
  );
}
