// The print copy as the paper gets it: one A4 page box per page, each with its slice of the table
// (header row repeated), the heading on the first page and the totals and signature on the last.
import type { Orientation } from '../../../domain/documents/orientation';
import type { DescriptionDocument } from '../description';
import { FeuilleA4 } from '../feuille/FeuilleA4';
import type { PageImpression } from './pagination';

export interface ProprietesImpression {
  description: DescriptionDocument;
  orientation: Orientation;
  pages: readonly PageImpression[];
  libellesEnGras: boolean;
}

export function ImpressionA4({ description, orientation, pages, libellesEnGras }: ProprietesImpression) {
  return (
    <div class={`talvik-impression__pages talvik-impression__pages--${orientation}`}>
      {pages.map((page, i) => (
        <div key={i} class="talvik-impression__page">
          <FeuilleA4
            description={description}
            orientation={orientation}
            variante="impression"
            debut={page.debut}
            fin={page.fin}
            numero={i + 1}
            total={pages.length}
            derniere={page.cloture}
            tete={page.tete}
            libellesEnGras={libellesEnGras}
          />
        </div>
      ))}
    </div>
  );
}
