// Buttons in their three kinds: primary (the screen's main action), plain, destructive.
import type { ComponentChildren } from 'preact';
import { Icone } from './Icone';
import type { NomIcone } from '../domain/icones/nomsIcones';

export interface ProprietesBouton {
  children: ComponentChildren;
  onClick: () => void;
  genre?: 'principal' | 'simple' | 'danger';
  icone?: NomIcone;
  desactive?: boolean;
}

export function Bouton({ children, onClick, genre = 'simple', icone, desactive }: ProprietesBouton) {
  return (
    <button type="button" class={`talvik-bouton talvik-bouton--${genre}`} onClick={onClick} disabled={desactive}>
      {icone && <Icone nom={icone} />}
      <span>{children}</span>
    </button>
  );
}
