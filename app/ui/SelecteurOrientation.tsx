// The Portrait / Paysage choice of a document kind, as a radio group; the full form adds the
// recommended orientation, the compact one (workspace tool bars) leaves it out.
import type { TargetedKeyboardEvent } from 'preact';
import {
  nomOrientation,
  orientationRecommandee,
  type GenreDocument,
  type Orientation,
} from '../domain/documents/orientation';
import './selecteurOrientation.css';

export interface ProprietesSelecteurOrientation {
  genre: GenreDocument;
  valeur: Orientation;
  surChoisir: (orientation: Orientation) => void;
  compact?: boolean;
  desactive?: boolean;
}

const ORDRE: readonly Orientation[] = ['portrait', 'landscape'];

export function SelecteurOrientation(p: ProprietesSelecteurOrientation) {
  // Arrow keys move the choice, as in any radio group.
  const clavier = (e: TargetedKeyboardEvent<HTMLDivElement>) => {
    if (p.desactive) return;
    const suivante =
      e.key === 'ArrowRight' || e.key === 'ArrowDown'
        ? 'landscape'
        : e.key === 'ArrowLeft' || e.key === 'ArrowUp'
          ? 'portrait'
          : null;
    if (!suivante) return;
    e.preventDefault();
    if (suivante !== p.valeur) p.surChoisir(suivante);
    e.currentTarget.querySelector<HTMLButtonElement>(`[data-orientation="${suivante}"]`)?.focus();
  };

  return (
    <div class={`talvik-selecteur-orientation${p.compact ? ' talvik-selecteur-orientation--compact' : ''}`}>
      <span class="talvik-selecteur-orientation__legende" aria-hidden="true">
        Orientation :
      </span>
      <div
        class="talvik-selecteur-orientation__boutons"
        role="radiogroup"
        aria-label="Orientation du document A4 (impression et PDF)"
        onKeyDown={clavier}
      >
        {ORDRE.map((orientation) => {
          const actif = orientation === p.valeur;
          return (
            <button
              key={orientation}
              type="button"
              role="radio"
              aria-checked={actif}
              tabIndex={actif ? 0 : -1}
              data-orientation={orientation}
              class={`talvik-selecteur-orientation__bouton${actif ? ' talvik-selecteur-orientation__bouton--actif' : ''}`}
              disabled={p.desactive ?? false}
              onClick={() => {
                if (!actif) p.surChoisir(orientation);
              }}
            >
              {nomOrientation(orientation)}
            </button>
          );
        })}
      </div>
      {!p.compact && (
        <span class="talvik-selecteur-orientation__conseil">
          (Recommandé : {nomOrientation(orientationRecommandee(p.genre))})
        </span>
      )}
    </div>
  );
}
