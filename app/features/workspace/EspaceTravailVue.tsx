// The module workspace's list view: header with counts, key figures, message card, search and
// status filter, selection bar, the wide or compact table, row action sheet and the delete dialog.
import { useEffect, useState } from 'preact/hooks';
import { couleurStatut } from '../../domain/catalogue/regles';
import type { DefinitionChamp, EnregistrementMetier } from '../../domain/catalogue/types';
import { champDe } from '../../domain/catalogue/recherche';
import { Bouton } from '../../ui/Bouton';
import { Dialogue } from '../../ui/Dialogue';
import {
  ID_ENTETE,
  INFOBULLE_ALIGNEMENT,
  libelleBoutonAlignement,
  margeEcran,
  resoudreCellule,
  type CibleAlignement,
  type MiseEnPageTableau,
} from '../../domain/documents/miseEnPage';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import { BarreAlignement } from './BarreAlignement';
import { Fiche } from './Fiche';
import { Formulaire } from './Formulaire';
import { titreContexte } from './formulaire/regles';
import { Icone } from '../../ui/Icone';
import type { EspaceTravail, EtatEspace } from './espace';
import {
  TEXTE_AUCUN_RESULTAT,
  TEXTE_CHARGEMENT_LISTE,
  alignementCompact,
  colonnesCompactes,
  enteteCourt,
  indicateursAffiches,
  libelleEnregistrement,
  ligneTotaux,
  phraseConfirmation,
  texteAucunElement,
  texteCompte,
  toutSelectionne,
  valeurAffichee,
} from './liste/regles';

/** Rows drawn at first; more on demand, so a table of 100,000 records never freezes the page. */
export const LIGNES_PAR_PAGE = 100;

export interface ProprietesEspace {
  espace: EspaceTravail;
  devise: string;
  telephone: boolean;
  modeFormation: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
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

export function EspaceTravailVue({ espace, devise, telephone, modeFormation, peutEcrire, peutSupprimer }: ProprietesEspace) {
  const [etat, setEtat] = useState<EtatEspace>(espace.etat);
  const [lignes, setLignes] = useState(LIGNES_PAR_PAGE);
  useEffect(() => {
    const desabonner = espace.abonner(setEtat);
    // Coming back to a module finds the list where it was left.
    if (espace.etat.chargement) void espace.charger().then(() => window.scrollTo({ top: espace.defilementInitial }));
    return () => {
      espace.retenirDefilement(window.scrollY);
      desabonner();
    };
  }, [espace]);
  // A new search starts again from the first page of rows.
  useEffect(() => setLignes(LIGNES_PAR_PAGE), [etat.filtres]);

  const module = espace.module;
  const champStatut = module.champs.find((c) => c.type === 'statut');
  const compact = telephone && !etat.modeAlignement;
  const colonnes = compact ? colonnesCompactes(module) : module.colonnes.slice(0, 6);
  const visibles = etat.filtres.slice(0, lignes);
  const totaux = compact ? ligneTotaux(module, colonnes, etat.filtres, devise) : null;
  const tous = toutSelectionne(etat.selection, etat.filtres.map((e) => String(e.id)));
  const feuille = etat.feuilleActions !== null ? etat.enregistrements.find((e) => String(e.id) === etat.feuilleActions) : undefined;

  return (
    <section class="talvik-espace" aria-labelledby="talvik-espace-titre">
      {telephone && etat.vue !== 'liste' && (
        <div class="talvik-contextuelle">
          <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.quitterVue()}>
            <Icone nom="chevron-gauche" />
            <span>Retour</span>
          </button>
          <span class="talvik-contextuelle__titre">{titreContexte(module, etat.vue, etat.idEdite !== null)}</span>
          <button type="button" class="talvik-contextuelle__bouton" onClick={() => espace.quitterVue()}>
            {etat.vue === 'formulaire' ? 'Annuler' : 'Fermer'}
          </button>
        </div>
      )}
      <header class="talvik-espace__tete">
        <div class="talvik-espace__titres">
          <h1 id="talvik-espace-titre" class="talvik-titre-page">
            {module.nom}
          </h1>
          <p class="talvik-espace__compte">{texteCompte(etat.filtres.length, etat.enregistrements, peutEcrire)}</p>
        </div>
        {etat.vue !== 'liste' && !telephone && (
          <Bouton icone="chevron-gauche" onClick={() => espace.quitterVue()}>
            Retour à la liste
          </Bouton>
        )}
      </header>

      {etat.message && etat.vue !== 'liste' && <MessageCarte espace={espace} etat={etat} />}
      {etat.vue === 'formulaire' && (
        <Formulaire espace={espace} etat={etat} devise={devise} telephone={telephone} modeFormation={modeFormation} />
      )}
      {etat.vue === 'fiche' && (
        <Fiche espace={espace} etat={etat} devise={devise} peutEcrire={peutEcrire} peutSupprimer={peutSupprimer} />
      )}
      {etat.vue === 'liste' && (
        <>
      <Outils espace={espace} etat={etat} telephone={telephone} />
      {etat.modeAlignement && (
        <BarreAlignement
          module={module}
          miseEnPage={etat.miseEnPage}
          cible={etat.cible}
          portee={etat.portee}
          surPortee={(portee) => espace.choisirPortee(portee)}
          surChoix={(membres) => espace.appliquerAlignement(membres)}
          surReinitialiser={() => espace.reinitialiserAlignement()}
        />
      )}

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

      {etat.message && <MessageCarte espace={espace} etat={etat} />}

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
        {peutEcrire && (
          <button
            type="button"
            class="talvik-bouton talvik-bouton--principal talvik-barre-liste__ajouter"
            aria-label={`Ajouter ${module.objetCentral}`}
            title={`Ajouter ${module.objetCentral}`}
            onClick={() => espace.nouveauFormulaire(window.scrollY)}
          >
            +
          </button>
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
        <div class="talvik-vide">
          <p>{texteAucunElement(module.nom)}</p>
          {peutEcrire && (
            <Bouton genre="principal" icone="ajouter" onClick={() => espace.nouveauFormulaire(window.scrollY)}>
              Créer le premier élément
            </Bouton>
          )}
        </div>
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
              <Bouton onClick={() => setLignes(lignes + LIGNES_PAR_PAGE)}>
                Afficher {Math.min(LIGNES_PAR_PAGE, etat.filtres.length - lignes)} lignes de plus ({lignes} sur {etat.filtres.length})
              </Bouton>
            </div>
          )}
        </div>
      )}

        </>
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
            <button type="button" class="talvik-tiroir__entree" onClick={() => espace.ouvrirFiche(feuille, window.scrollY)}>
              Ouvrir la fiche détaillée
            </button>
            {peutEcrire && (
              <button type="button" class="talvik-tiroir__entree" onClick={() => espace.modifierEnregistrement(feuille, window.scrollY)}>
                Modifier l'enregistrement
              </button>
            )}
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

/** Tools of the list: a row outside phone layout, a drop-down on a phone. */
function Outils({ espace, etat, telephone }: { espace: EspaceTravail; etat: EtatEspace; telephone: boolean }) {
  const contenu = (
    <>
      <SelecteurOrientation
        genre="liste"
        valeur={etat.orientationListe}
        surChoisir={(o) => espace.choisirOrientationListe(o)}
        compact
      />
      <button
        type="button"
        class={`talvik-bouton talvik-bouton--simple${etat.modeAlignement ? ' talvik-bouton--actif' : ''}`}
        title={INFOBULLE_ALIGNEMENT}
        aria-pressed={etat.modeAlignement}
        onClick={() => espace.basculerAlignement()}
      >
        {libelleBoutonAlignement(etat.miseEnPage)}
      </button>
    </>
  );
  if (!telephone) return <div class="talvik-outils">{contenu}</div>;
  return (
    <div class="talvik-outils-telephone">
      <Bouton icone="parametres" onClick={() => espace.basculerOutils()}>
        {etat.outilsOuverts ? 'Outils ▴' : 'Outils ▾'}
      </Bouton>
      {etat.outilsOuverts && <div class="talvik-outils talvik-outils--deroulant">{contenu}</div>}
    </div>
  );
}

function MessageCarte({ espace, etat }: { espace: EspaceTravail; etat: EtatEspace }) {
  if (!etat.message) return null;
  return (
    <div class={`talvik-info talvik-info--fermable${etat.message.erreur ? ' talvik-info--erreur' : ''}`} role="status">
      <span>{etat.message.texte}</span>
      <button type="button" class="talvik-bouton talvik-bouton--simple" aria-label="Fermer le message" onClick={() => espace.effacerMessage()}>
        Fermer
      </button>
    </div>
  );
}
