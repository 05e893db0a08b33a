// A drawer of menu sections over the page, closed by its backdrop.
import { EntreeMenuBouton } from './EntreeMenuBouton';
import type { EntreeMenu, SectionMenu } from './menus';

export interface ProprietesTiroir {
  titre: string;
  cote: 'gauche' | 'bas';
  sections: SectionMenu[];
  surAction: (entree: EntreeMenu) => void;
  surFermer: () => void;
}

export function Tiroir({ titre, cote, sections, surAction, surFermer }: ProprietesTiroir) {
  return (
    <div class="talvik-tiroir-voile" onClick={surFermer}>
      <nav
        class={`talvik-tiroir talvik-tiroir--${cote}`}
        aria-label={titre}
        onClick={(e) => e.stopPropagation()}
      >
        {sections.map((section) => (
          <section key={section.titre} class="talvik-tiroir__section">
            <h2 class="talvik-tiroir__titre">{section.titre}</h2>
            {section.entrees.map((entree) => (
              <EntreeMenuBouton key={entree.cle} entree={entree} classe="talvik-tiroir__entree" surAction={surAction} />
            ))}
          </section>
        ))}
      </nav>
    </div>
  );
}
