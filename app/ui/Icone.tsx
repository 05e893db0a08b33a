// One icon of the app's set, tinted with the surrounding text colour through a CSS mask, so a single
// SVG file serves every theme and state.
import type { CSSProperties } from 'preact';
import type { NomIcone } from '../domain/icones/nomsIcones';
export { estNomIcone } from '../domain/icones/icones';

export interface ProprietesIcone {
  nom: NomIcone;
  /** Spoken name; without it the icon is decoration and hidden from assistive technology. */
  libelle?: string;
}

export function urlIcone(nom: NomIcone): string {
  return `${import.meta.env.BASE_URL}icones/${nom}.svg`;
}

export function Icone({ nom, libelle }: ProprietesIcone) {
  const style: CSSProperties = { '--talvik-icone-url': `url("${urlIcone(nom)}")` };
  return libelle ? (
    <span class="talvik-icone" data-icone={nom} style={style} role="img" aria-label={libelle} />
  ) : (
    <span class="talvik-icone" data-icone={nom} style={style} aria-hidden="true" />
  );
}
