// The settings screen; for now its sample-data card: generate and erase the sample records.
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';

export interface ProprietesParametres {
  occupe: boolean;
  surGenerer: () => void;
  surEffacer: () => void;
}

export function EcranParametres({ occupe, surGenerer, surEffacer }: ProprietesParametres) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-parametres-titre">
      <h1 id="talvik-parametres-titre" class="talvik-titre-page">
        Paramètres
      </h1>
      <Carte>
        <h2 class="talvik-carte__titre">Données d'exemple</h2>
        <div class="talvik-actions">
          <Bouton genre="principal" icone="ajouter" onClick={surGenerer} desactive={occupe}>
            Générer des exemples
          </Bouton>
          <Bouton genre="danger" icone="corbeille" onClick={surEffacer} desactive={occupe}>
            Effacer les exemples
          </Bouton>
        </div>
      </Carte>
    </section>
  );
}
