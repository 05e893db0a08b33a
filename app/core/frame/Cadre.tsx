// The frame around every screen: the accent header with the logo and name, and the version footer.
import type { ComponentChildren } from 'preact';
import { NOM_APPLICATION, VERSION_APPLICATION } from '../catalogue/identite';

export function Cadre({ children }: { children: ComponentChildren }) {
  return (
    <div class="talvik-cadre">
      <header class="talvik-entete">
        <img
          class="talvik-entete__logo"
          src={`${import.meta.env.BASE_URL}medias/logos/talvik-garolan-pro-marque.svg`}
          alt=""
          width={36}
          height={36}
        />
        <span class="talvik-entete__titre">{NOM_APPLICATION}</span>
      </header>
      <main class="talvik-contenu">{children}</main>
      <footer class="talvik-pied">Version {VERSION_APPLICATION}</footer>
    </div>
  );
}
