// The notice area of a screen: the message of the last action, an error in the danger colour.
export function Notice({ texte, erreur = false }: { texte: string; erreur?: boolean }) {
  return (
    <p class={erreur ? 'talvik-notice talvik-notice--erreur' : 'talvik-notice'} role={erreur ? 'alert' : 'status'}>
      {texte}
    </p>
  );
}
