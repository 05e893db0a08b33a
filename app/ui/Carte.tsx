// A card: the framed surface the dashboard and lists are made of.
import type { ComponentChildren } from 'preact';

export function Carte({ children, classe }: { children: ComponentChildren; classe?: string }) {
  return <article class={classe ? `talvik-carte ${classe}` : 'talvik-carte'}>{children}</article>;
}
