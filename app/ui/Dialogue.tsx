// A modal dialog: title, text and its buttons, above everything, focus on the first button.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

export interface ProprietesDialogue {
  titre: string;
  children: ComponentChildren;
  actions: ComponentChildren;
}

export function Dialogue({ titre, children, actions }: ProprietesDialogue) {
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    boite.current?.querySelector<HTMLButtonElement>('button')?.focus();
  }, []);
  return (
    <div class="talvik-voile">
      <div class="talvik-dialogue" role="dialog" aria-modal="true" aria-labelledby="talvik-dialogue-titre" ref={boite}>
        <h2 id="talvik-dialogue-titre" class="talvik-dialogue__titre">
          {titre}
        </h2>
        <div class="talvik-dialogue__texte">{children}</div>
        <div class="talvik-dialogue__actions">{actions}</div>
      </div>
    </div>
  );
}
