// Screens whose code is loaded when they are first shown, so the start bundle holds only the shell,
// the start sequence and the first screen. Until its code arrives a screen draws nothing; a load that
// fails says so in French instead of leaving an empty page.
import { h, type ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';

export function differe<P extends object>(charger: () => Promise<ComponentType<P>>): ComponentType<P> {
  let composant: ComponentType<P> | null = null;
  let echec: string | null = null;
  let chargement: Promise<void> | null = null;
  const lancer = () =>
    (chargement ??= charger().then(
      (c) => {
        composant = c;
      },
      (raison: unknown) => {
        echec = raison instanceof Error ? raison.message : String(raison);
      },
    ));

  function Differe(props: P) {
    const [, redessiner] = useState(0);
    useEffect(() => {
      if (composant || echec) return undefined;
      let affiche = true;
      void lancer().then(() => affiche && redessiner((n) => n + 1));
      return () => {
        affiche = false;
      };
    }, []);
    if (composant) return h(composant, props);
    if (echec) return <p class="talvik-vide" role="alert">{`Impossible d'ouvrir cet écran : ${echec}`}</p>;
    return null;
  }
  return Differe;
}
