// The settings card of the remembered orientation per document kind, with the way back to the
// recommendations. Each choice is handed up at once; the screen stores it and confirms.
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import type { GenreDocument, Orientation, Orientations } from '../../domain/documents/orientation';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import './parametres.css';

export interface ProprietesCarteOrientation {
  orientations: Orientations;
  surOrientation: (genre: GenreDocument, orientation: Orientation) => void;
  surRetablir: () => void;
}

const LIGNES: readonly { genre: GenreDocument; libelle: string }[] = [
  { genre: 'fiche', libelle: 'Fiches individuelles' },
  { genre: 'liste', libelle: 'États récapitulatifs & tableaux' },
  { genre: 'vierge', libelle: 'Fiches vierges terrain (PDF)' },
];

export function CarteOrientation(p: ProprietesCarteOrientation) {
  return (
    <Carte classe="talvik-docparam talvik-orientation">
      <h2 class="talvik-carte__titre">Orientation par défaut des impressions et exports PDF</h2>
      <p class="talvik-docparam__texte">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers PDF.
        Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      <ul class="talvik-orientation__liste">
        {LIGNES.map(({ genre, libelle }) => (
          <li key={genre} class="talvik-orientation__ligne" role="group" aria-label={libelle}>
            <span class="talvik-orientation__libelle">{libelle}</span>
            <SelecteurOrientation
              genre={genre}
              valeur={p.orientations[genre]}
              surChoisir={(orientation) => p.surOrientation(genre, orientation)}
            />
          </li>
        ))}
      </ul>
      <div class="talvik-actions">
        <Bouton onClick={p.surRetablir}>Rétablir les recommandations (Portrait / Paysage)</Bouton>
      </div>
    </Carte>
  );
}
