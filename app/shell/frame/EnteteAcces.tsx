// The page around the set-up and unlock screens: logos and title only, no way into the data.
import './cadre.css';
import type { ComponentChildren } from 'preact';
import { NOM_APPLICATION } from '../../domain/identite';

const URL_LOGOS = `${import.meta.env.BASE_URL}medias/logos/`;

export function EnteteAcces({ children }: { children: ComponentChildren }) {
  return (
    <div class="talvik-cadre talvik-cadre--acces">
      <header class="talvik-entete">
        <img class="talvik-entete__logo" src={`${URL_LOGOS}talvik-garolan-pro-marque.svg`} alt={`Logo HDR ${NOM_APPLICATION}`} width={36} height={36} />
        <span class="talvik-entete__marque">
          <img src={`${URL_LOGOS}talvik-editeur.svg`} alt="Logo officiel TALVIK" height={24} />
        </span>
        <span class="talvik-entete__titre">{NOM_APPLICATION}</span>
      </header>
      <main class="talvik-contenu talvik-contenu--acces">{children}</main>
    </div>
  );
}
