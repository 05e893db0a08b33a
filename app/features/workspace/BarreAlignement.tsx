// The alignment bar of a module's list: the target, its scope, horizontal and vertical alignment,
// margins, and reset. Every choice is stored at once in the module's table layout.
import {
  libelleCible,
  resoudreCellule,
  type AlignementH,
  type AlignementV,
  type CibleAlignement,
  type Densite,
  type MiseEnPageCellule,
  type MiseEnPageTableau,
  type Portee,
} from '../../domain/documents/miseEnPage';
import { champDe } from '../../domain/catalogue/recherche';
import type { DefinitionModule } from '../../domain/catalogue/types';

export interface ProprietesBarreAlignement {
  module: DefinitionModule;
  miseEnPage: MiseEnPageTableau;
  cible: CibleAlignement | null;
  portee: Portee;
  surPortee: (portee: Portee) => void;
  surChoix: (membres: MiseEnPageCellule) => void;
  surReinitialiser: () => void;
}

const HORIZONTAL: readonly [AlignementH, string][] = [['left', 'Gauche'], ['center', 'Centré'], ['right', 'Droite']];
const VERTICAL: readonly [AlignementV, string][] = [['top', 'Haut'], ['middle', 'Milieu'], ['bottom', 'Bas']];
const MARGES: readonly [Densite, string][] = [['compact', 'Compact'], ['normal', 'Normal'], ['confort', 'Confort']];

function Groupe<T extends string>({ titre, choix, actif, desactive, surChoix }: {
  titre: string;
  choix: readonly [T, string][];
  actif: T | undefined;
  desactive: boolean;
  surChoix: (valeur: T) => void;
}) {
  return (
    <div class="talvik-alignement__groupe" role="group" aria-label={titre}>
      <span class="talvik-alignement__titre">{titre}</span>
      {choix.map(([valeur, libelle]) => (
        <button
          type="button"
          key={valeur}
          class={`talvik-alignement__choix${actif === valeur ? ' talvik-alignement__choix--actif' : ''}`}
          aria-pressed={actif === valeur}
          disabled={desactive}
          onClick={() => surChoix(valeur)}
        >
          {libelle}
        </button>
      ))}
    </div>
  );
}

export function BarreAlignement(p: ProprietesBarreAlignement) {
  const resolu = p.cible
    ? resoudreCellule(p.miseEnPage, p.cible.idEnregistrement, p.cible.cleChamp, champDe(p.module, p.cible.cleChamp)?.type ?? 'texte')
    : null;
  const sansCible = p.cible === null;
  return (
    <div class="talvik-alignement" role="toolbar" aria-label="Alignement du tableau">
      <span class="talvik-alignement__cible">{libelleCible(p.cible)}</span>
      <Groupe<Portee>
        titre="Portée"
        choix={[['cellule', 'Cellule'], ['colonne', 'Colonne']]}
        actif={p.portee}
        desactive={sansCible}
        surChoix={p.surPortee}
      />
      <Groupe titre="Horizontal" choix={HORIZONTAL} actif={resolu?.h} desactive={sansCible} surChoix={(h) => p.surChoix({ h })} />
      <Groupe titre="Vertical" choix={VERTICAL} actif={resolu?.v} desactive={sansCible} surChoix={(v) => p.surChoix({ v })} />
      <Groupe
        titre="Marges"
        choix={MARGES}
        actif={resolu?.pad ?? p.miseEnPage.densiteGlobale}
        desactive={false}
        surChoix={(pad) => p.surChoix({ pad })}
      />
      <button type="button" class="talvik-bouton talvik-bouton--simple" onClick={p.surReinitialiser}>
        Réinitialiser
      </button>
    </div>
  );
}
