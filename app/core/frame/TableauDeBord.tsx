// The home screen: one card per module with its number of records, the total and this device.
import { CATALOGUE } from '../catalogue/modules';
import { totalComptes, type ComptesModules } from '../shell/comptesModules';
import { Carte } from '../../ui/Carte';
import { Icone, estNomIcone } from '../../ui/Icone';

export interface ProprietesTableau {
  comptes: ComptesModules;
  identifiantAppareil: string;
  surModule: (id: string) => void;
}

export function TableauDeBord({ comptes, identifiantAppareil, surModule }: ProprietesTableau) {
  return (
    <section class="talvik-tableau" aria-labelledby="talvik-tableau-titre">
      <h1 id="talvik-tableau-titre" class="talvik-titre-page">
        Tableau de bord
      </h1>
      <p class="talvik-tableau__resume">
        <span data-total>{totalComptes(comptes)} fiches</span>
        <span class="talvik-tableau__appareil">Appareil : {identifiantAppareil}</span>
      </p>
      <ul class="talvik-grille-modules">
        {CATALOGUE.map((module) => (
          <li key={module.id}>
            <button type="button" class="talvik-carte-bouton" onClick={() => surModule(module.id)}>
              <Carte classe="talvik-carte-module">
                <span class="talvik-pastille">{estNomIcone(module.icone) && <Icone nom={module.icone} />}</span>
                <h2 class="talvik-carte-module__libelle">{module.nomCourt}</h2>
                <p class="talvik-carte-module__compte" data-module={module.id}>
                  {comptes[module.id] ?? 0}
                </p>
              </Carte>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
