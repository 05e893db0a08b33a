// The header: back and menu buttons (narrow layouts), side bar toggle (wide), logos, the title
// fitted to the phone's width, the theme and settings buttons.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { NOM_APPLICATION } from '../../domain/identite';
import { Icone } from '../../ui/Icone';
import { commandesVerrouillage } from '../../features/accounts/verrou';
import { ajusterTitreElement, type Disposition } from './disposition';
import type { Theme } from '../../features/settings/preferencesAffichage';

export interface ProprietesEntete {
  disposition: Disposition;
  surAccueil: boolean;
  theme: Theme;
  barreLateraleRepliee: boolean;
  afficherParametres: boolean;
  /** Identifiant of the unlocked account; the padlock shows only when there is one. */
  identifiant: string | null;
  /** On a collaborator's device the padlock ends the Wi-Fi session. */
  modeCollaborateur: boolean;
  surRetour: () => void;
  surMenu: () => void;
  surBarreLaterale: () => void;
  surTheme: () => void;
  surParametres: () => void;
  surVerrouiller: () => void;
}

const URL_LOGOS = `${import.meta.env.BASE_URL}medias/logos/`;

/** In phone layout the title shrinks step by step until it fits; elsewhere the style decides. */
function useTitreAjuste(telephone: boolean) {
  const titre = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    if (titre.current) ajusterTitreElement(titre.current, telephone);
  });
  return titre;
}

export function Entete(p: ProprietesEntete) {
  const verrou = p.identifiant === null ? null : commandesVerrouillage(p.identifiant, p.modeCollaborateur);
  const telephone = p.disposition === 'telephone';
  const large = p.disposition === 'large';
  const titre = useTitreAjuste(telephone);
  return (
    <header class="talvik-entete">
      {p.disposition === 'tablette' && !p.surAccueil && (
        <button type="button" class="talvik-entete__bouton" onClick={p.surRetour} aria-label="Retour" title="Retour">
          <Icone nom="chevron-gauche" />
        </button>
      )}
      {!large && (
        <button
          type="button"
          class="talvik-entete__bouton talvik-entete__bouton--menu"
          onClick={p.surMenu}
          aria-label="Menu principal"
        >
          <Icone nom="menu" />
          <span>Modules</span>
        </button>
      )}
      {large && (
        <button
          type="button"
          class="talvik-entete__bouton"
          onClick={p.surBarreLaterale}
          aria-label={p.barreLateraleRepliee ? 'Afficher menu' : 'Masquer menu'}
          title={p.barreLateraleRepliee ? 'Afficher menu' : 'Masquer menu'}
        >
          <Icone nom="menu" />
        </button>
      )}
      <img
        class="talvik-entete__logo"
        src={`${URL_LOGOS}talvik-garolan-pro-marque.svg`}
        alt={`Logo HDR ${NOM_APPLICATION}`}
        width={36}
        height={36}
      />
      {large && (
        <span class="talvik-entete__marque">
          <img src={`${URL_LOGOS}talvik-editeur.svg`} alt="Logo officiel TALVIK" height={24} />
        </span>
      )}
      <span class="talvik-entete__titre" ref={titre}>
        {NOM_APPLICATION}
      </span>
      {!telephone && (
        <button
          type="button"
          class="talvik-entete__bouton"
          onClick={p.surTheme}
          aria-label="Changer de thème"
          title="Changer de thème"
        >
          <Icone nom={p.theme === 'clair' ? 'mode-sombre' : 'mode-clair'} />
        </button>
      )}
      {!telephone && p.afficherParametres && (
        <button
          type="button"
          class="talvik-entete__bouton"
          onClick={p.surParametres}
          aria-label="Paramètres"
          title="Paramètres"
        >
          <Icone nom="parametres" />
        </button>
      )}
      {verrou && (
        <button
          type="button"
          class="talvik-entete__bouton"
          onClick={p.surVerrouiller}
          aria-label={verrou.nomAccessible}
          title={verrou.infobulle}
        >
          <Icone nom="cadenas" />
        </button>
      )}
    </header>
  );
}
