// The module workspace's list view: header with counts, key figures, message card, search and
// status filter, selection bar, the wide or compact table, row action sheet and the delete dialog.
import { useEffect, useState } from 'preact/hooks';
import { couleurStatut } from '../catalogue/regles';
import type { DefinitionChamp, EnregistrementMetier } from '../catalogue/types';
import { champDe } from '../catalogue/recherche';
import { Bouton } from '../../ui/Bouton';
import { Dialogue } from '../../ui/Dialogue';
import type { EspaceTravail, EtatEspace } from './espace';
import {
  TEXTE_AUCUN_RESULTAT,
  TEXTE_CHARGEMENT_LISTE,
  alignementCompact,
  colonnesCompactes,
  enteteCourt,
  estChampMontant,
  indicateursAffiches,
  libelleEnregistrement,
  ligneTotaux,
  phraseConfirmation,
  texteAucunElement,
  texteCompte,
  toutSelectionne,
  valeurAffichee,
} from './regles';

/** Rows drawn at first; more on demand, so a table of 100,000 records never freezes the page. */
export const LIGNES_PAR_PAGE = 100;

export interface ProprietesEspace {
  espace: EspaceTravail;
  devise: string;
  telephone: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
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

export function EspaceTravailVue({ espace, devise, telephone, peutEcrire, peutSupprimer }: ProprietesEspace) {
  const [etat, setEtat] = useState<EtatEspace>(espace.etat);
  const [lignes, setLignes] = useState(LIGNES_PAR_PAGE);
  useEffect(() => {
    const desabonner = espace.abonner(setEtat);
    if (espace.etat.chargement) void espace.charger();
    return () => {
      espace.retenirDefilement(window.scrollY);
      desabonner();
    };
  }, [espace]);
  // A new search starts again from the first page of rows.
  useEffect(() => setLignes(LIGNES_PAR_PAGE), [etat.filtres]);

  const module = espace.module;
  const champStatut = module.champs.find((c) => c.type === 'statut');
  const compact = telephone;
  const colonnes = compact ? colonnesCompactes(module) : module.colonnes.slice(0, 6);
  const visibles = etat.filtres.slice(0, lignes);
  const totaux = compact ? ligneTotaux(module, colonnes, etat.filtres, devise) : null;
  const tous = toutSelectionne(etat.selection, etat.filtres.map((e) => String(e.id)));
  const feuille = etat.feuilleActions !== null ? etat.enregistrements.find((e) => String(e.id) === etat.feuilleActions) : undefined;

  return (
    <section class="talvik-espace" aria-labelledby="talvik-espace-titre">
      <header class="talvik-espace__tete">
        <h1 id="talvik-espace-titre" class="talvik-titre-page">
          {module.nom}
        </h1>
        <p class="talvik-espace__compte">{texteCompte(etat.filtres.length, etat.enregistrements, peutEcrire)}</p>
      </header>

      {module.indicateurs.length > 0 && (
        <div class="talvik-indicateurs">
          {indicateursAffiches(module, etat.enregistrements, devise).map((k) => (
            <div class="talvik-chiffre" key={k.libelle}>
              <span class="talvik-chiffre__libelle">{k.libelle}</span>
              <span class="talvik-chiffre__valeur">{k.valeur}</span>
            </div>
          ))}
        </div>
      )}

      {etat.message && (
        <div class={`talvik-info talvik-info--fermable${etat.message.erreur ? ' talvik-info--erreur' : ''}`} role="status">
          <span>{etat.message.texte}</span>
          <button type="button" class="talvik-bouton talvik-bouton--simple" aria-label="Fermer le message" onClick={() => espace.effacerMessage()}>
            Fermer
          </button>
        </div>
      )}

      <div class="talvik-barre-liste">
        <input
          type="search"
          class="talvik-champ talvik-barre-liste__recherche"
          placeholder="Rechercher…"
          aria-label={`Rechercher dans ${module.nom}`}
          value={etat.recherche}
          onInput={(ev) => espace.majRecherche((ev.target as HTMLInputElement).value)}
        />
        {champStatut && (
          <select
            class="talvik-champ talvik-barre-liste__filtre"
            aria-label="Filtrer par statut"
            value={etat.filtreStatut}
            onChange={(ev) => espace.majFiltreStatut((ev.target as HTMLSelectElement).value)}
          >
            <option value="TOUS">Tous</option>
            {(champStatut.options ?? []).map((o) => (
              <option key={o} value={o}>
                {o}
              </option>
            ))}
          </select>
        )}
      </div>

      {etat.selection.length > 0 && (
        <div class="talvik-barre-selection">
          {peutSupprimer && (
            <Bouton genre="danger" icone="corbeille" onClick={() => espace.demanderSuppressionSelection()} desactive={etat.occupe}>
              Supprimer ({etat.selection.length})
            </Bouton>
          )}
        </div>
      )}

      {etat.chargement ? (
        <p class="talvik-vide">{TEXTE_CHARGEMENT_LISTE}</p>
      ) : etat.enregistrements.length === 0 ? (
        <p class="talvik-vide">{texteAucunElement(module.nom)}</p>
      ) : etat.filtres.length === 0 ? (
        <div class="talvik-vide">
          <p>{TEXTE_AUCUN_RESULTAT}</p>
          <Bouton onClick={() => espace.effacerFiltres()}>Effacer les filtres</Bouton>
        </div>
      ) : (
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
                  return (
                    <th key={cle} scope="col" aria-sort={trie ? (etat.tri.sens === 'asc' ? 'ascending' : 'descending') : undefined}>
                      <button type="button" class="talvik-table__tri" onClick={() => espace.trierPar(cle)} title={libelle}>
                        {(compact ? enteteCourt(libelle) : libelle) + marque}
                      </button>
                    </th>
                  );
                })}
                <th scope="col" class="talvik-table__actions">{compact ? '⋮' : 'Actions'}</th>
              </tr>
            </thead>
            <tbody>
              {visibles.map((e) => {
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
                      const alignement = compact && champ ? alignementCompact(champ) : champ && estChampMontant(champ) ? 'droite' : 'gauche';
                      return (
                        <td key={cle} class={`talvik-cellule--${alignement}`}>
                          <Cellule champ={champ} e={e} devise={devise} premiere={i === 0} compact={compact} />
                        </td>
                      );
                    })}
                    <td class="talvik-table__actions">
                      <button
                        type="button"
                        class="talvik-table__plus"
                        aria-label={`Actions pour ${label}`}
                        onClick={() => espace.ouvrirFeuilleActions(id)}
                      >
                        ⋮
                      </button>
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
              <Bouton onClick={() => setLignes(lignes + LIGNES_PAR_PAGE)}>
                Afficher {Math.min(LIGNES_PAR_PAGE, etat.filtres.length - lignes)} lignes de plus ({lignes} sur {etat.filtres.length})
              </Bouton>
            </div>
          )}
        </div>
      )}

      {feuille && (
        <div class="talvik-tiroir-voile" onClick={() => espace.ouvrirFeuilleActions(null)}>
          <div class="talvik-tiroir talvik-tiroir--bas talvik-feuille" role="dialog" aria-label={libelleEnregistrement(feuille)} onClick={(ev) => ev.stopPropagation()}>
            <div class="talvik-feuille__tete">
              <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.ouvrirFeuilleActions(null)}>
                Retour
              </button>
              <h2 class="talvik-feuille__titre">{libelleEnregistrement(feuille)}</h2>
              <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.ouvrirFeuilleActions(null)}>
                Fermer
              </button>
            </div>
            {peutSupprimer && (
              <button
                type="button"
                class="talvik-tiroir__entree talvik-tiroir__entree--danger"
                onClick={() => espace.demanderSuppression([String(feuille.id)], libelleEnregistrement(feuille))}
              >
                Supprimer
              </button>
            )}
          </div>
        </div>
      )}

      {etat.demandeSuppression && (
        <Dialogue
          titre="Confirmer la suppression"
          actions={
            <>
              <Bouton onClick={() => espace.annulerSuppression()}>Annuler</Bouton>
              <Bouton genre="danger" icone="corbeille" onClick={() => void espace.confirmerSuppression()} desactive={etat.occupe}>
                Confirmer la suppression
              </Bouton>
            </>
          }
        >
          {(() => {
            const [avant, apres] = phraseConfirmation();
            return (
              <>
                {avant}
                <strong>{etat.demandeSuppression.libelle}</strong>
                {apres}
              </>
            );
          })()}
        </Dialogue>
      )}
    </section>
  );
}
