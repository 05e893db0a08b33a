// The plain frame around every screen: header (back, logo, title, home), the menu of modules and
// screens, the main area and the version footer.
import type { ComponentChildren } from 'preact';
import { CATALOGUE } from '../catalogue/modules';
import { trouverModule } from '../catalogue/recherche';
import { NOM_APPLICATION, VERSION_APPLICATION } from '../catalogue/identite';
import { ECRANS, type IdEcran } from '../shell/ecrans';
import { ecranAutorise, type Droits, type EtatNavigation } from '../shell/navigation';
import { Icone } from '../../ui/Icone';

/** Screens offered in the menu, in this order, once they exist. */
const ECRANS_MENU: readonly { ecran: IdEcran; libelle: string }[] = [
  { ecran: 'parametres', libelle: 'Paramètres' },
  { ecran: 'journal', libelle: "Journal d'audit" },
];

export function titreEcran(navigation: EtatNavigation): string {
  if (navigation.ecran === 'accueil') return NOM_APPLICATION;
  if (navigation.ecran === 'module') return trouverModule(navigation.moduleCourant).nom;
  return ECRANS[navigation.ecran].titreDefaut;
}

export interface ProprietesCadre {
  navigation: EtatNavigation;
  droits: Droits;
  modeCollaborateur: boolean;
  children: ComponentChildren;
  surRetour: () => void;
  surAccueil: () => void;
  surModule: (id: string) => void;
  surEcran: (ecran: IdEcran) => void;
}

export function Cadre(p: ProprietesCadre) {
  const { navigation } = p;
  const surAccueil = navigation.ecran === 'accueil';
  return (
    <div class="talvik-cadre">
      <header class="talvik-entete">
        {!surAccueil && (
          <button type="button" class="talvik-entete__bouton" onClick={p.surRetour} aria-label="Retour">
            <Icone nom="chevron-gauche" />
          </button>
        )}
        <img
          class="talvik-entete__logo"
          src={`${import.meta.env.BASE_URL}medias/logos/talvik-garolan-pro-marque.svg`}
          alt={`Logo HDR ${NOM_APPLICATION}`}
          width={36}
          height={36}
        />
        <span class="talvik-entete__titre">{titreEcran(navigation)}</span>
        {!surAccueil && (
          <button type="button" class="talvik-entete__bouton" onClick={p.surAccueil} aria-label="Accueil">
            <Icone nom="accueil" />
          </button>
        )}
      </header>
      <nav class="talvik-menu" aria-label="Modules et écrans">
        {CATALOGUE.map((module) => (
          <button
            type="button"
            key={module.id}
            class="talvik-menu__entree"
            aria-current={navigation.ecran === 'module' && navigation.moduleCourant === module.id ? 'page' : undefined}
            onClick={() => p.surModule(module.id)}
          >
            {module.nomCourt}
          </button>
        ))}
        {ECRANS_MENU.filter((e) => ecranAutorise(e.ecran, p.droits, p.modeCollaborateur)).map((e) => (
          <button
            type="button"
            key={e.ecran}
            class="talvik-menu__entree"
            aria-current={navigation.ecran === e.ecran ? 'page' : undefined}
            onClick={() => p.surEcran(e.ecran)}
          >
            {e.libelle}
          </button>
        ))}
      </nav>
      <main class="talvik-contenu">{p.children}</main>
      <footer class="talvik-pied">Version {VERSION_APPLICATION}</footer>
    </div>
  );
}
