// The list's table: the wide table with its sort buttons, alignment targets and row actions, or the
// compact phone table with short headings and the totals row; then the button that draws more rows.
import { couleurStatut } from '../../domain/catalogue/regles';
import { champDe } from '../../domain/catalogue/recherche';
import type { DefinitionChamp, DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import {
  ID_ENTETE,
  margeEcran,
  resoudreCellule,
  type CibleAlignement,
  type MiseEnPageTableau,
} from '../../domain/documents/miseEnPage';
import { Bouton } from '../../ui/Bouton';
import { Icone } from '../../ui/Icone';
import type { EspaceTravail, EtatEspace } from './espace';
import { libelleEnregistrement } from './liste/affichage';
import { alignementCompact, enteteCourt, ligneTotaux } from './liste/compact';
import { toutSelectionne } from './liste/selection';
import { valeurAffichee } from '../../domain/format/champs';

/** Rows drawn at first; more on demand, so a table of 100,000 records never freezes the page. */
export const LIGNES_PAR_PAGE = 100;

export interface ProprietesTable {
  espace: EspaceTravail;
  etat: EtatEspace;
  module: DefinitionModule;
  colonnes: readonly string[];
  devise: string;
  compact: boolean;
  peutEcrire: boolean;
  /** How many rows are drawn; the view keeps it while a record is opened and closed. */
  lignes: number;
  surPlusDeLignes: () => void;
}

/** Alignment and padding of one cell of the wide table, from the module's table layout. */
function styleCellule(miseEnPage: MiseEnPageTableau, id: string, champ: DefinitionChamp | undefined, cle: string) {
  const r = resoudreCellule(miseEnPage, id, cle, champ?.type ?? 'texte');
  return { textAlign: r.h, verticalAlign: r.v, padding: margeEcran(r.pad) };
}

function estCible(cible: CibleAlignement | null, id: string, cle: string): boolean {
  return cible !== null && cible.idEnregistrement === id && cible.cleChamp === cle;
}

function Statut({ valeur }: { valeur: string }) {
  return <span class={`talvik-statut talvik-statut--${couleurStatut(valeur)}`}>{valeur}</span>;
}

function Cellule({ champ, e, devise, premiere, compact }: {
  champ: DefinitionChamp | undefined;
  e: EnregistrementMetier;
  devise: string;
  premiere: boolean;
  compact: boolean;
}) {
  const cle = champ?.cle ?? '';
  const valeur = e[cle];
  const texte = champ ? valeurAffichee(champ, valeur, devise) : String(valeur ?? '');
  return (
    <>
      {premiere && e.est_exemple === true && <span class="talvik-statut talvik-statut--gris talvik-exemple">{compact ? 'EX' : 'EXEMPLE'}</span>}
      {champ?.type === 'statut' && texte !== '' ? <Statut valeur={texte} /> : texte}
    </>
  );
}

export function TableListe({ espace, etat, module, colonnes, devise, compact, peutEcrire, lignes, surPlusDeLignes }: ProprietesTable) {
  const visibles = etat.filtres.slice(0, lignes);
  const totaux = compact ? ligneTotaux(module, colonnes, etat.filtres, devise) : null;
  const tous = toutSelectionne(etat.selection, etat.filtres.map((e) => String(e.id)));
  return (
    <div class="talvik-table-defilante">
      <table class={`talvik-table talvik-table--liste${compact ? ' talvik-table--compacte' : ''}`}>
        <thead>
          <tr>
            <th class="talvik-table__case">
              <input
                type="checkbox"
                aria-label="Tout sélectionner"
                checked={tous}
                onChange={() => espace.basculerTout()}
              />
            </th>
            {colonnes.map((cle) => {
              const champ = champDe(module, cle);
              const libelle = champ?.libelle ?? cle;
              const trie = etat.tri.colonne === cle;
              const marque = trie ? (compact ? (etat.tri.sens === 'asc' ? ' ▲' : ' ▼') : etat.tri.sens === 'asc' ? ' [A-Z]' : ' [Z-A]') : '';
              const cible: CibleAlignement = { idEnregistrement: ID_ENTETE, cleChamp: cle, libelleColonne: libelle, ligne: 0 };
              return (
                <th
                  key={cle}
                  scope="col"
                  aria-sort={trie ? (etat.tri.sens === 'asc' ? 'ascending' : 'descending') : undefined}
                  class={estCible(etat.cible, ID_ENTETE, cle) && etat.modeAlignement ? 'talvik-cible' : undefined}
                  style={compact ? undefined : styleCellule(etat.miseEnPage, ID_ENTETE, champ, cle)}
                  onDblClick={compact ? undefined : () => espace.choisirCible(cible, true)}
                >
                  <button
                    type="button"
                    class="talvik-table__tri"
                    onClick={() => (etat.modeAlignement ? espace.choisirCible(cible) : espace.trierPar(cle))}
                    title={etat.modeAlignement ? 'Cliquer pour aligner cette colonne' : 'Cliquer pour trier (double-clic pour aligner)'}
                  >
                    {(compact ? enteteCourt(libelle) : libelle) + marque}
                  </button>
                </th>
              );
            })}
            <th scope="col" class="talvik-table__actions">{compact ? '⋮' : 'Actions'}</th>
          </tr>
        </thead>
        <tbody>
          {visibles.map((e, rang) => {
            const id = String(e.id);
            const label = libelleEnregistrement(e);
            return (
              <tr key={id} class={etat.selection.includes(id) ? 'talvik-ligne--choisie' : undefined}>
                <td class="talvik-table__case">
                  <input
                    type="checkbox"
                    aria-label={`Sélectionner ${String(e[colonnes[0] ?? ''] ?? '') || id}`}
                    checked={etat.selection.includes(id)}
                    onChange={() => espace.basculerSelection(id)}
                  />
                </td>
                {colonnes.map((cle, i) => {
                  const champ = champDe(module, cle);
                  if (compact) {
                    const alignement = champ ? alignementCompact(champ) : 'gauche';
                    return (
                      <td key={cle} class={`talvik-cellule--${alignement} talvik-cellule--touchable`} onClick={() => espace.ouvrirFiche(e, window.scrollY)}>
                        <Cellule champ={champ} e={e} devise={devise} premiere={i === 0} compact />
                      </td>
                    );
                  }
                  const cible: CibleAlignement = {
                    idEnregistrement: id,
                    cleChamp: cle,
                    libelleColonne: champ?.libelle ?? cle,
                    ligne: rang + 1,
                  };
                  return (
                    <td
                      key={cle}
                      class={estCible(etat.cible, id, cle) && etat.modeAlignement ? 'talvik-cible' : undefined}
                      style={styleCellule(etat.miseEnPage, id, champ, cle)}
                      onClick={etat.modeAlignement ? () => espace.choisirCible(cible) : undefined}
                      onDblClick={() => espace.choisirCible(cible, true)}
                    >
                      <Cellule champ={champ} e={e} devise={devise} premiere={i === 0} compact={false} />
                    </td>
                  );
                })}
                <td class="talvik-table__actions">
                  {compact ? (
                    <button
                      type="button"
                      class="talvik-table__plus"
                      aria-label={`Actions pour ${label}`}
                      onClick={() => espace.ouvrirFeuilleActions(id)}
                    >
                      ⋮
                    </button>
                  ) : (
                    <span class="talvik-table__boutons">
                      <button type="button" class="talvik-table__ouvrir" onClick={() => espace.ouvrirFiche(e, window.scrollY)}>
                        Ouvrir
                      </button>
                      {peutEcrire && (
                        <button
                          type="button"
                          class="talvik-table__plus"
                          aria-label="Modifier"
                          title="Modifier"
                          onClick={() => espace.modifierEnregistrement(e, window.scrollY)}
                        >
                          <Icone nom="crayon" />
                        </button>
                      )}
                    </span>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
        {totaux && (
          <tfoot>
            <tr class="talvik-ligne-totaux">
              <td />
              {colonnes.map((cle, i) => (
                <td key={cle} class={i === 0 ? undefined : 'talvik-cellule--droite'}>
                  {i === 0 ? totaux.libelle : totaux.valeurs[cle] ?? ''}
                </td>
              ))}
              <td />
            </tr>
          </tfoot>
        )}
      </table>
      {etat.filtres.length > lignes && (
        <div class="talvik-plus-de-lignes">
          <Bouton onClick={surPlusDeLignes}>
            Afficher {Math.min(LIGNES_PAR_PAGE, etat.filtres.length - lignes)} lignes de plus ({lignes} sur {etat.filtres.length})
          </Bouton>
        </div>
      )}
    </div>
  );
}
