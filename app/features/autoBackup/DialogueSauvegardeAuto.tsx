// The automatic backups' phrase dialog: chosen and confirmed when turning them on, typed once per
// session afterwards. The phrase lives in the controller's memory, never in storage.
import { useEffect, useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import type { DialogueAuto } from './controleurSauvegardeAuto';
import './sauvegardeAuto.css';

export const NOM_DIALOGUE_AUTO = 'Phrase secrète des sauvegardes automatiques';

export interface ProprietesDialogueSauvegardeAuto {
  dialogue: DialogueAuto;
  surSaisie: (champ: 'phrase' | 'confirmation', valeur: string) => void;
  surAnnuler: () => void;
  surValider: () => void;
}

export function DialogueSauvegardeAuto({ dialogue, surSaisie, surAnnuler, surValider }: ProprietesDialogueSauvegardeAuto) {
  const champ = useRef<HTMLInputElement>(null);
  const activer = dialogue.mode === 'activer';
  useEffect(() => {
    champ.current?.focus();
  }, []);
  return (
    <div class="talvik-voile">
      <div class="talvik-dialogue talvik-sauvegarde-auto__dialogue" role="dialog" aria-modal="true" aria-label={NOM_DIALOGUE_AUTO}>
        <form
          onSubmit={(e) => {
            e.preventDefault();
            surValider();
          }}
        >
          <h2 class="talvik-dialogue__titre">{activer ? 'Activer les sauvegardes automatiques' : NOM_DIALOGUE_AUTO}</h2>
          <p class="talvik-dialogue__texte">
            {activer
              ? 'Choisissez la phrase secrète qui chiffrera chaque sauvegarde automatique. Elle sera redemandée à chaque ouverture de l’application et n’est enregistrée nulle part : notez-la en lieu sûr.'
              : 'Saisissez la phrase secrète choisie à l’activation. Elle reste en mémoire jusqu’à la fermeture de l’application.'}
          </p>
          <label class="talvik-sauvegarde-auto__champ talvik-sauvegarde-auto__phrase">
            <span>Phrase secrète *</span>
            <input
              ref={champ}
              class="talvik-saisie"
              type="password"
              name="phraseAuto"
              autoComplete="off"
              placeholder="6 caractères minimum"
              value={dialogue.phrase}
              disabled={dialogue.enCours}
              onInput={(e) => surSaisie('phrase', e.currentTarget.value)}
            />
          </label>
          {activer && (
            <label class="talvik-sauvegarde-auto__champ talvik-sauvegarde-auto__phrase">
              <span>Confirmation *</span>
              <input
                class="talvik-saisie"
                type="password"
                name="confirmationAuto"
                autoComplete="off"
                value={dialogue.confirmation}
                disabled={dialogue.enCours}
                onInput={(e) => surSaisie('confirmation', e.currentTarget.value)}
              />
            </label>
          )}
          {dialogue.erreur && (
            <p class="talvik-sauvegarde-auto__erreur" role="alert">
              {dialogue.erreur}
            </p>
          )}
          {dialogue.enCours && (
            <p class="talvik-sauvegarde-auto__etape" role="status" aria-live="polite">
              Vérification de la phrase sur la dernière sauvegarde…
            </p>
          )}
          <div class="talvik-dialogue__actions">
            <Bouton onClick={surAnnuler} desactive={dialogue.enCours}>
              Annuler
            </Bouton>
            <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={dialogue.enCours}>
              <span>{activer ? 'Activer' : 'Valider'}</span>
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
