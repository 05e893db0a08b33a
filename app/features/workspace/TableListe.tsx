// The list's table: the wide table with its sort buttons, alignment targets and row actions (as many
// columns as its frame shows whole), or the compact phone table with short headings and the totals
// row; then the button that draws more rows.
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
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { estChampMontant, valeurAffichee } from '../../domain/format/champs';
import { Bouton } from '../../ui/Bouton';
import { Icone } from '../../ui/Icone';
import type { EspaceTravail, EtatEspace } from './espace';
import { libelleEnregistrement } from './liste/affichage';
import { alignementCompact, enteteCourt, ligneTotaux } from './liste/compact';
import { COLONNES_MINIMUM, colonnesAjustees } from './liste/ajustement';
import { toutSelectionne } from './liste/selection';
import { estAReapprovisionner, TABLE_STOCKS } from '../alertes/reapprovisionnement';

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

function Cellule({ champ, e, devise, premiere, compact, stocks }: {
  champ: DefinitionChamp | undefined;
  e: EnregistrementMetier;
  devise: string;
  premiere: boolean;
  compact: boolean;
  /** The stock list marks the parts at or below their alert threshold. */
  stocks: boolean;
}) {
  const cle = champ?.cle ?? '';
  const valeur = e[cle];
  const texte = champ ? valeurAffichee(champ, valeur, devise) : String(valeur ?? '');
  return (
    <>
      {premiere && e.est_exemple === true && <span class="talvik-statut talvik-statut--gris talvik-exemple">{compact ? 'EX' : 'EXEMPLE'}</span>}
      {premiere && stocks && estAReapprovisionner(e) && (
        <span class="talvik-statut talvik-statut--rouge talvik-exemple" title="À réapprovisionner" data-stock-bas>
          {compact ? 'BAS' : 'STOCK BAS'}
        </span>
      )}
      {champ?.type === 'statut' && texte !== '' ? <Statut valeur={texte} /> : texte}
    </>
  );
}

/** References, dates and amounts read as one piece: "REP-GRL-001", "42 000 FCFA" never wrap. */
function classeInsecable(champ: DefinitionChamp | undefined, premiere: boolean): string | undefined {
  const insecable = premiere || champ?.type === 'date' || (champ !== undefined && estChampMontant(champ));
  return insecable ? 'talvik-cellule--insecable' : undefined;
}

const classes = (...noms: (string | undefined | false)[]) => noms.filter(Boolean).join(' ') || undefined;

/**
 * The wide table keeps as many of its columns as its frame shows whole: after each render, one
 * column leaves while the table is wider than the frame; a change of the frame's width starts
 * again from all of them. Layout effects run before the page is painted, so no step shows.
 */
function useColonnesQuiTiennent(module: DefinitionModule, candidates: readonly string[], actif: boolean) {
  const cadre = useRef<HTMLDivElement>(null);
  const [nombre, setNombre] = useState(candidates.length);
  useEffect(() => setNombre(candidates.length), [candidates]);
  useLayoutEffect(() => {
    const el = cadre.current;
    if (!actif || !el || nombre <= COLONNES_MINIMUM) return;
    if (el.scrollWidth > el.clientWidth + 1) setNombre(Math.min(nombre, candidates.length) - 1);
  });
  useEffect(() => {
    const el = cadre.current;
    if (!actif || !el || typeof ResizeObserver === 'undefined') return undefined;
    let largeur = el.clientWidth;
    const observateur = new ResizeObserver(() => {
      if (el.clientWidth === largeur) return;
      largeur = el.clientWidth;
      setNombre(candidates.length);
    });
    observateur.observe(el);
    return () => observateur.disconnect();
  }, [actif, candidates]);
  return { cadre, colonnes: actif ? colonnesAjustees(module, candidates, nombre) : [...candidates] };
}

export function TableListe(p: ProprietesTable) {
  const { espace, etat, module, devise, compact, peutEcrire, lignes, surPlusDeLignes } = p;
  const { cadre, colonnes } = useColonnesQuiTiennent(module, p.colonnes, !compact);
  const visibles = etat.filtres.slice(0, lignes);
  const totaux = compact ? ligneTotaux(module, colonnes, etat.filtres, devise) : null;
  const tous = toutSelectionne(etat.selection, etat.filtres.map((e) => String(e.id)));
  return (
    <div class="talvik-table-defilante" ref={cadre}>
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
              const alignement = compact && champ ? `talvik-cellule--${alignementCompact(champ)}` : undefined;
              return (
                <th
                  key={cle}
                  scope="col"
                  aria-sort={trie ? (etat.tri.sens === 'asc' ? 'ascending' : 'descending') : undefined}
                  class={classes(alignement, estCible(etat.cible, ID_ENTETE, cle) && etat.modeAlignement && 'talvik-cible')}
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
                      <td
                        key={cle}
                        class={classes(`talvik-cellule--${alignement}`, 'talvik-cellule--touchable', classeInsecable(champ, i === 0))}
                        onClick={() => espace.ouvrirFiche(e, window.scrollY)}
                      >
                        <Cellule champ={champ} e={e} devise={devise} premiere={i === 0} compact stocks={module.table === TABLE_STOCKS} />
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
                      class={classes(classeInsecable(champ, i === 0), estCible(etat.cible, id, cle) && etat.modeAlignement && 'talvik-cible')}
                      style={styleCellule(etat.miseEnPage, id, champ, cle)}
                      onClick={etat.modeAlignement ? () => espace.choisirCible(cible) : undefined}
                      onDblClick={() => espace.choisirCible(cible, true)}
                    >
                      <Cellule champ={champ} e={e} devise={devise} premiere={i === 0} compact={false} stocks={module.table === TABLE_STOCKS} />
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
                <td key={cle} class={i === 0 ? undefined : 'talvik-cellule--droite talvik-cellule--insecable'}>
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
