// The conflict dialog: the first waiting conflict, field by field, the rows that differ marked, and
// the two choices plus "Reporter". It knows nothing of where conflicts come from or how a choice is
// written: the main device and a collaborator's device give it their own callbacks.
import { useEffect, useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import {
  BOUTON_GARDER_LOCALE,
  BOUTON_PRENDRE_DISTANTE,
  BOUTON_REPORTER,
  ENTETE_CHAMP,
  NOM_DIALOGUE_CONFLITS,
  TEXTE_DIALOGUE_CONFLITS,
  badgeConflit,
  enteteDistante,
  enteteLocale,
  ligneModule,
  lignesConflit,
  titreConflits,
  type ChoixConflit,
  type Conflit,
} from './conflits';

export interface ProprietesModaleConflits {
  conflits: readonly Conflit[];
  /** A choice is being written: every button waits. */
  resolutionEnCours: boolean;
  surReporter: () => void;
  surChoisir: (choix: ChoixConflit) => void;
}

export function ModaleConflitsSync({ conflits, resolutionEnCours, surReporter, surChoisir }: ProprietesModaleConflits) {
  const boite = useRef<HTMLDivElement>(null);
  const conflit = conflits[0];
  // Each new conflict starts at the top of its table, with the focus inside the dialog.
  useEffect(() => {
    boite.current?.scrollTo?.({ top: 0 });
    boite.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
  }, [conflit]);
  if (conflit === undefined) return null;
  const lignes = lignesConflit(conflit);
  return (
    <div class="talvik-voile talvik-conflits">
      <div class="talvik-dialogue talvik-conflits__boite" role="dialog" aria-modal="true" aria-label={NOM_DIALOGUE_CONFLITS} ref={boite}>
        <div class="talvik-conflits__tete">
          <h2 class="talvik-dialogue__titre">{titreConflits(conflits.length)}</h2>
          <Bouton icone="fermer" onClick={surReporter} desactive={resolutionEnCours}>
            {BOUTON_REPORTER}
          </Bouton>
        </div>
        <p class="talvik-conflits__module">
          <span>{ligneModule(conflit)}</span>
          <span class={`talvik-conflits__badge talvik-conflits__badge--${conflit.source}`}>{badgeConflit(conflit.source)}</span>
        </p>
        <p class="talvik-dialogue__texte">{TEXTE_DIALOGUE_CONFLITS}</p>
        <table class="talvik-table talvik-conflits__table">
          <thead>
            <tr>
              <th scope="col">{ENTETE_CHAMP}</th>
              <th scope="col">{enteteLocale(conflit)}</th>
              <th scope="col">{enteteDistante(conflit)}</th>
            </tr>
          </thead>
          <tbody>
            {lignes.map((l) => (
              <tr key={l.cle} class={l.differe ? 'talvik-conflits__ligne--differe' : undefined} data-champ={l.cle}>
                <th scope="row">{l.libelle}</th>
                <td>{l.local}</td>
                <td>{l.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <div class="talvik-dialogue__actions">
          <Bouton icone="importer" onClick={() => surChoisir('distant')} desactive={resolutionEnCours}>
            {BOUTON_PRENDRE_DISTANTE}
          </Bouton>
          <Bouton genre="principal" icone="valider" onClick={() => surChoisir('local')} desactive={resolutionEnCours}>
            {BOUTON_GARDER_LOCALE}
          </Bouton>
        </div>
      </div>
    </div>
  );
}
