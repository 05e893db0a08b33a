// The home screen: a card for each module.
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import type { ModuleAccueil } from './modulesAccueil';

export function TableauDeBord({ modules }: { modules: readonly ModuleAccueil[] }) {
  return (
    <section class="talvik-tableau" aria-labelledby="talvik-tableau-titre">
      <h1 id="talvik-tableau-titre" class="talvik-titre-page">
        Tableau de bord
      </h1>
      <ul class="talvik-grille-modules">
        {modules.map((module) => (
          <li key={module.id}>
            <Carte classe="talvik-carte-module">
              <span class="talvik-pastille">
                <Icone nom={module.icone} />
              </span>
              <h2 class="talvik-carte-module__libelle">{module.libelle}</h2>
            </Carte>
          </li>
        ))}
      </ul>
    </section>
  );
}
