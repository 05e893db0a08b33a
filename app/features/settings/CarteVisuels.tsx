// The settings card of the imported logo, signature and stamp: import, print switch and thumbnail
// per visual, and the way back to handwritten signing.
import { useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { MESSAGE_RETOUR_MANUSCRIT, retourAuManuscrit } from '../../domain/structure/parametresStructure';
import type { Structure } from '../../domain/structure/structure';
import {
  ACCEPTE_IMAGES,
  HAUTEUR_APERCU_PX,
  VISUELS,
  type ChampDrapeau,
  type ChampImage,
  type Visuel,
} from './visuels';
import './parametres.css';

export interface ProprietesCarteVisuels {
  structure: Structure;
  surEnregistrer: (structure: Structure, message?: string) => void;
  surImporter: (champImage: ChampImage, champDrapeau: ChampDrapeau, fichier: File) => void;
  occupe?: boolean;
}

function LigneVisuel({ visuel, p }: { visuel: Visuel; p: ProprietesCarteVisuels }) {
  const entree = useRef<HTMLInputElement>(null);
  const image = p.structure[visuel.champImage];
  const occupe = p.occupe ?? false;
  return (
    <li class="talvik-visuels__ligne">
      <input
        ref={entree}
        class="talvik-visuels__fichier"
        type="file"
        accept={ACCEPTE_IMAGES}
        tabIndex={-1}
        aria-hidden="true"
        onChange={(e) => {
          const fichier = e.currentTarget.files?.[0];
          // Emptied at once, so choosing the same file again still fires a change.
          e.currentTarget.value = '';
          if (fichier) p.surImporter(visuel.champImage, visuel.champDrapeau, fichier);
        }}
      />
      <Bouton icone="importer" onClick={() => entree.current?.click()} desactive={occupe}>
        {visuel.boutonImporter}
      </Bouton>
      <label class="talvik-visuels__case">
        <input
          type="checkbox"
          checked={p.structure[visuel.champDrapeau]}
          disabled={occupe}
          onChange={(e) => p.surEnregistrer({ ...p.structure, [visuel.champDrapeau]: e.currentTarget.checked })}
        />
        <span>{visuel.caseACocher}</span>
      </label>
      {image && (
        <img
          class="talvik-visuels__apercu"
          src={image}
          alt={visuel.texteAlternatif}
          style={{ height: `${HAUTEUR_APERCU_PX}px`, maxWidth: `${visuel.largeurMaxApercuPx}px` }}
        />
      )}
    </li>
  );
}

export function CarteVisuels(p: ProprietesCarteVisuels) {
  return (
    <Carte classe="talvik-docparam talvik-visuels">
      <h2 class="talvik-carte__titre">Logo, signature et cachet client sur vos documents A4 (UNI-17)</h2>
      <ul class="talvik-visuels__liste">
        {VISUELS.map((visuel) => (
          <LigneVisuel key={visuel.champImage} visuel={visuel} p={p} />
        ))}
      </ul>
      <div class="talvik-actions">
        <Bouton
          icone="crayon"
          onClick={() => p.surEnregistrer(retourAuManuscrit(p.structure), MESSAGE_RETOUR_MANUSCRIT)}
          desactive={p.occupe ?? false}
        >
          Retour au manuscrit
        </Bouton>
      </div>
    </Carte>
  );
}
