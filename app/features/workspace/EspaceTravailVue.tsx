// The module workspace's list view: header with counts, key figures, message card, search and
// status filter, selection bar, the wide or compact table, row action sheet and the delete dialog.
import './espace.css';
import './formulaire.css';
import './fiche.css';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { Dialogue } from '../../ui/Dialogue';
import { Icone } from '../../ui/Icone';
import { BarreAlignement } from './BarreAlignement';
import type { EspaceTravail, EtatEspace } from './espace';
import { FeuilleActions } from './FeuilleActions';
import { Fiche } from './Fiche';
import { Formulaire } from './Formulaire';
import { titreContexte } from './formulaire/textes';
import { indicateursAffiches, texteCompte } from './liste/affichage';
import { colonnesCompactes } from './liste/compact';
import { TEXTE_AUCUN_RESULTAT, TEXTE_CHARGEMENT_LISTE, phraseConfirmation, texteAucunElement } from './liste/textes';
import { MessageCarte, OutilsListe } from './OutilsListe';
import { LIGNES_PAR_PAGE, TableListe } from './TableListe';
import { FILTRE_REAPPRO, LIBELLE_FILTRE_REAPPRO, TABLE_STOCKS } from '../alertes/reapprovisionnement';

export interface ProprietesEspace {
  espace: EspaceTravail;
  devise: string;
  telephone: boolean;
  modeFormation: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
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
  useEffect(() => espace.majTelephone(telephone), [espace, telephone]);

  const module = espace.module;
  const champStatut = module.champs.find((c) => c.type === 'statut');
  const compact = telephone && !etat.modeAlignement;
  // One array per module and layout: the table fits its columns anew only when these change.
  const colonnes = useMemo(() => (compact ? colonnesCompactes(module) : module.colonnes.slice(0, 6)), [module, compact]);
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
        <Fiche espace={espace} etat={etat} devise={devise} telephone={telephone} peutEcrire={peutEcrire} peutSupprimer={peutSupprimer} />
      )}
      {etat.vue === 'liste' && (
        <>
      <OutilsListe espace={espace} etat={etat} telephone={telephone} peutEcrire={peutEcrire} />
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
            {module.table === TABLE_STOCKS && <option value={FILTRE_REAPPRO}>{LIBELLE_FILTRE_REAPPRO}</option>}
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
          <Bouton icone="exporter" onClick={() => void espace.exporterSelection()}>
            Exporter PDF sélection
          </Bouton>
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
        <TableListe
          espace={espace}
          etat={etat}
          module={module}
          colonnes={colonnes}
          devise={devise}
          compact={compact}
          peutEcrire={peutEcrire}
          lignes={lignes}
          surPlusDeLignes={() => setLignes(lignes + LIGNES_PAR_PAGE)}
        />
      )}

        </>
      )}

      {feuille && <FeuilleActions espace={espace} feuille={feuille} peutEcrire={peutEcrire} peutSupprimer={peutSupprimer} />}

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
