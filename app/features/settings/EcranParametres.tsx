// The settings screen: anchor tabs on a phone, the closable notice, then the identity, visuals,
// orientation and display cards.
import './parametres.css';
import { CarteIdentite } from './CarteIdentite';
import { CarteOrientation } from './CarteOrientation';
import { CarteVisuels } from './CarteVisuels';
import type { GenreDocument, Orientation, Orientations } from '../../domain/documents/orientation';
import type { Structure } from '../../domain/structure/structure';
import type { ChampDrapeau, ChampImage } from './visuels';
import { Bouton } from '../../ui/Bouton';
import { CarteAffichage } from './CarteAffichage';
import type { ValeursAffichage } from './preferencesAffichage';
import type { ComponentChildren } from 'preact';

export interface ProprietesParametres {
  notice: string | null;
  structure: Structure;
  orientations: Orientations;
  valeurs: ValeursAffichage;
  telephone: boolean;
  occupe: boolean;
  surFermerNotice: () => void;
  surModifierStructure: (structure: Structure) => void;
  surEnregistrerStructure: (structure: Structure, message?: string) => void;
  surImporterVisuel: (champImage: ChampImage, champDrapeau: ChampDrapeau, fichier: File) => void;
  surOrientation: (genre: GenreDocument, orientation: Orientation) => void;
  surRetablirOrientations: () => void;
  surAffichage: (valeurs: ValeursAffichage) => void;
  surRetablir: () => void;
  surGenerer: () => void;
  surEffacer: () => void;
  surExporterSauvegarde: () => void;
  surChoisirSauvegarde: (fichier: File) => void;
  /** The automatic backups' card (composed by the shell), for the owner on the main device. */
  carteSauvegardes?: ComponentChildren;
}

const ONGLETS = [
  ['talvik-parametres-identite', 'Identité'],
  ['talvik-parametres-visuels', 'Visuels A4'],
  ['talvik-parametres-orientation', 'Orientation'],
  ['talvik-parametres-affichage', 'Affichage'],
  ['talvik-parametres-sauvegardes', 'Sauvegardes'],
] as const;

export function EcranParametres(p: ProprietesParametres) {
  return (
    <section class="talvik-ecran talvik-parametres" aria-labelledby="talvik-parametres-titre">
      <h1 id="talvik-parametres-titre" class="talvik-titre-page">
        Paramètres
      </h1>
      {p.telephone && (
        <nav class="talvik-onglets" aria-label="Sections des paramètres">
          {ONGLETS.filter(([id]) => p.carteSauvegardes || id !== 'talvik-parametres-sauvegardes').map(([id, libelle]) => (
            <a key={id} class="talvik-onglet" href={`#${id}`}>
              {libelle}
            </a>
          ))}
        </nav>
      )}
      {p.notice && (
        <div class="talvik-info talvik-info--fermable" role="status">
          <span>{p.notice}</span>
          <Bouton onClick={p.surFermerNotice}>Fermer</Bouton>
        </div>
      )}
      <div id="talvik-parametres-identite" class="talvik-parametres__section">
        <CarteIdentite
          structure={p.structure}
          surModifier={p.surModifierStructure}
          surEnregistrer={p.surEnregistrerStructure}
          occupe={p.occupe}
        />
      </div>
      <div id="talvik-parametres-visuels" class="talvik-parametres__section">
        <CarteVisuels
          structure={p.structure}
          surEnregistrer={p.surEnregistrerStructure}
          surImporter={p.surImporterVisuel}
          occupe={p.occupe}
        />
      </div>
      <div id="talvik-parametres-orientation" class="talvik-parametres__section">
        <CarteOrientation
          orientations={p.orientations}
          surOrientation={p.surOrientation}
          surRetablir={p.surRetablirOrientations}
        />
      </div>
      <div id="talvik-parametres-affichage" class="talvik-parametres__section">
        <CarteAffichage
          valeurs={p.valeurs}
          telephone={p.telephone}
          occupe={p.occupe}
          surAffichage={p.surAffichage}
          surRetablir={p.surRetablir}
          surGenerer={p.surGenerer}
          surEffacer={p.surEffacer}
          surExporterSauvegarde={p.surExporterSauvegarde}
          surChoisirSauvegarde={p.surChoisirSauvegarde}
        />
      </div>
      {p.carteSauvegardes && (
        <div id="talvik-parametres-sauvegardes" class="talvik-parametres__section">
          {p.carteSauvegardes}
        </div>
      )}
    </section>
  );
}
