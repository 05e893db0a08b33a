// The backup dialog above every screen: title by mode, the warning text, the masked phrase, the
// error line, the running step, and the two buttons. Enter submits; state lives in the controller.
import { useEffect, useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { TEXTES_ETAPES, type DialogueSauvegarde as Etat } from './controleurSauvegarde';
import './sauvegarde.css';

export const NOM_DIALOGUE = 'Sauvegarde chiffrée AES-256-GCM';
export const TEXTE_DIALOGUE =
  'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.';

export interface ProprietesDialogueSauvegarde {
  dialogue: Etat;
  surPhrase: (phrase: string) => void;
  surAnnuler: () => void;
  surSoumettre: () => void;
}

export function DialogueSauvegarde({ dialogue, surPhrase, surAnnuler, surSoumettre }: ProprietesDialogueSauvegarde) {
  const champ = useRef<HTMLInputElement>(null);
  const export_ = dialogue.mode === 'export';
  const enCours = dialogue.etape !== null;
  useEffect(() => {
    champ.current?.focus();
  }, []);
  return (
    <div class="talvik-voile">
      <div class="talvik-dialogue talvik-sauvegarde" role="dialog" aria-modal="true" aria-label={NOM_DIALOGUE}>
        <form
          onSubmit={(e) => {
            e.preventDefault();
            surSoumettre();
          }}
        >
        <h2 class="talvik-dialogue__titre">
          {export_ ? 'Exporter une sauvegarde chiffrée' : 'Restaurer une sauvegarde chiffrée'}
        </h2>
        <p class="talvik-dialogue__texte">{TEXTE_DIALOGUE}</p>
        {!export_ && dialogue.source && <p class="talvik-sauvegarde__fichier">{dialogue.source.nom}</p>}
        <label class="talvik-sauvegarde__champ">
          <span>Phrase secrète *</span>
          <input
            ref={champ}
            class="talvik-saisie"
            type="password"
            autoComplete="off"
            placeholder="6 caractères minimum"
            value={dialogue.phrase}
            disabled={enCours}
            onInput={(e) => surPhrase(e.currentTarget.value)}
          />
        </label>
        {dialogue.erreur && (
          <p class="talvik-sauvegarde__erreur" role="alert">
            {dialogue.erreur}
          </p>
        )}
        {dialogue.etape && (
          <p class="talvik-sauvegarde__etape" role="status" aria-live="polite">
            {TEXTES_ETAPES[dialogue.etape]}
          </p>
        )}
        <div class="talvik-dialogue__actions">
          <Bouton onClick={surAnnuler} desactive={enCours}>
            Annuler
          </Bouton>
          <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={enCours}>
            <span>{export_ ? 'Chiffrer et enregistrer' : 'Déchiffrer et restaurer'}</span>
          </button>
        </div>
        </form>
      </div>
    </div>
  );
}
