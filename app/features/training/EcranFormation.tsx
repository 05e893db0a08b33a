// The training screen: progress, the last message, the open evaluation, one card per module with its
// badge and buttons, the diploma card once every module is passed, and the title dialog.
import { useEffect, useRef } from 'preact/hooks';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { NOM_APPLICATION } from '../../domain/identite';
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { modulesReussis, type EtatFormation } from './controleurFormation';
import { questionsDuModule, SEUIL_REUSSITE, type Question } from './evaluation';
import { RenduTitre } from './RenduTitre';

export interface ActionsFormation {
  ouvrir(): Promise<void>;
  quitter(): void;
  entrainer(moduleId: string): void;
  ouvrirEvaluation(moduleId: string): void;
  repondre(question: Question['id'], option: number): void;
  annulerEvaluation(): void;
  corriger(): Promise<void>;
  fermerMessage(): void;
  ouvrirCertificat(moduleId: string): void;
  ouvrirDiplome(): void;
  fermerTitre(): void;
  telechargerTitre(): Promise<void>;
}

export interface ProprietesEcranFormation {
  etat: EtatFormation;
  apprenant: string;
  occupe: boolean;
  actions: ActionsFormation;
}

function Evaluation({ p }: { p: ProprietesEcranFormation }) {
  const module = CATALOGUE.find((m) => m.id === p.etat.evaluationOuverte);
  if (!module) return null;
  return (
    <Carte classe="talvik-formation__evaluation">
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void p.actions.corriger();
        }}
      >
        <h2 class="talvik-carte__titre">Évaluation vérifiée — {module.nom} (notée sur 20)</h2>
        {questionsDuModule(module).map((q, i) => (
          <fieldset key={q.id} class="talvik-formation__question">
            <legend>
              Question {i + 1}/5 — {q.enonce}
            </legend>
            {q.options.map((option, index) => (
              <label key={option} class="talvik-formation__option">
                <input
                  type="radio"
                  name={`${module.id}-${q.id}`}
                  checked={p.etat.reponsesEvaluation[q.id] === index}
                  onChange={() => p.actions.repondre(q.id, index)}
                />
                <span>{option}</span>
              </label>
            ))}
          </fieldset>
        ))}
        <div class="talvik-actions">
          <Bouton onClick={() => p.actions.annulerEvaluation()}>Annuler</Bouton>
          <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={p.occupe}>
            <span>Corriger et noter (/20)</span>
          </button>
        </div>
      </form>
    </Carte>
  );
}

function DialogueTitre({ p }: { p: ProprietesEcranFormation }) {
  const boite = useRef<HTMLDivElement>(null);
  const demande = p.etat.titreOuvert;
  useEffect(() => {
    boite.current?.querySelector<HTMLButtonElement>('button')?.focus();
  }, [demande !== null]);
  if (!demande) return null;
  return (
    <div class="talvik-voile">
      <div class="talvik-dialogue talvik-formation__dialogue" role="dialog" aria-modal="true" aria-label="Titre officiel TALVIK" ref={boite}>
        <div class="talvik-formation__dialogue-tete">
          <h2 class="talvik-dialogue__titre">
            {demande.typeTitre === 'certificat' ? 'Certificat de réussite TALVIK' : 'Diplôme officiel TALVIK'}
          </h2>
          <Bouton icone="fermer" onClick={() => p.actions.fermerTitre()}>
            Fermer
          </Bouton>
        </div>
        <RenduTitre demande={demande} />
        <div class="talvik-dialogue__actions">
          <Bouton genre="principal" icone="telecharger" onClick={() => void p.actions.telechargerTitre()} desactive={p.occupe}>
            Télécharger en PDF officiel
          </Bouton>
        </div>
      </div>
    </div>
  );
}

export function EcranFormation(p: ProprietesEcranFormation) {
  // Read once per visit: the shell hands new closures at every render.
  const actions = useRef(p.actions);
  useEffect(() => {
    void actions.current.ouvrir();
    return () => actions.current.quitter();
  }, []);
  const reussis = modulesReussis(p.etat.resultatsFormation);
  const note = (moduleId: string) => p.etat.resultatsFormation.find((r) => r.module_id === moduleId)?.note;
  return (
    <section class="talvik-ecran talvik-formation" aria-labelledby="talvik-formation-titre">
      <h1 id="talvik-formation-titre" class="talvik-titre-page">
        Formation officielle — {NOM_APPLICATION}
      </h1>
      <p class="talvik-formation__progression">
        Apprenant : {p.apprenant} · Progression : {reussis} module(s) réussi(s) sur {CATALOGUE.length} (seuil de réussite : 14/20).
      </p>
      {p.etat.messageFormation && (
        <div class="talvik-notice talvik-formation__notice" role="status">
          <span>{p.etat.messageFormation}</span>
          <Bouton onClick={() => p.actions.fermerMessage()}>Fermer</Bouton>
        </div>
      )}
      <Evaluation p={p} />
      <div class="talvik-formation__modules">
        {CATALOGUE.map((m) => {
          const n = note(m.id);
          const reussi = n !== undefined && n >= SEUIL_REUSSITE;
          return (
            <Carte key={m.id} classe="talvik-formation__module">
              <strong class="talvik-formation__nom">{m.nom}</strong>
              <p class="talvik-formation__ligne">
                Exercice guidé sur « {m.objetCentral} » · Fiches d'entraînement créées : {p.etat.fichesFormation[m.id] ?? 0} · Note :{' '}
                {n === undefined ? 'À évaluer' : `${n}/20`}
              </p>
              <span class={`talvik-statut ${reussi ? 'talvik-statut--vert' : 'talvik-statut--orange'}`}>
                {reussi ? 'Réussi' : n === undefined ? 'À commencer' : 'À reprendre'}
              </span>
              <div class="talvik-actions talvik-formation__boutons">
                <Bouton icone="formation" onClick={() => p.actions.entrainer(m.id)}>
                  S'entraîner en mode formation
                </Bouton>
                <Bouton genre="principal" icone="valider" onClick={() => p.actions.ouvrirEvaluation(m.id)}>
                  Passer l'évaluation (/20)
                </Bouton>
                {reussi && (
                  <Bouton icone="document" onClick={() => p.actions.ouvrirCertificat(m.id)}>
                    Certificat officiel
                  </Bouton>
                )}
              </div>
            </Carte>
          );
        })}
      </div>
      {CATALOGUE.length > 0 && reussis === CATALOGUE.length && (
        <Carte classe="talvik-formation__diplome">
          <h2 class="talvik-carte__titre">Diplôme officiel TALVIK de fin de formation acquis</h2>
          <p>Tous les 5 modules ont atteint le seuil de 14/20.</p>
          <Bouton genre="principal" icone="document" onClick={() => p.actions.ouvrirDiplome()}>
            Ouvrir le diplôme officiel TALVIK
          </Bouton>
        </Carte>
      )}
      <DialogueTitre p={p} />
    </section>
  );
}
