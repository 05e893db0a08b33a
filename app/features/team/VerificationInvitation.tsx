// "Vérifier un code d'invitation (15 minutes)": six digits at most, anything else dropped as typed.
import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { saisieCode } from './invitations';

export interface ProprietesVerificationInvitation {
  occupe: boolean;
  /** True when the code was accepted: the field empties. */
  surValider: (code: string) => Promise<boolean>;
}

export function VerificationInvitation(p: ProprietesVerificationInvitation) {
  const [code, setCode] = useState('');
  const changer = (e: TargetedEvent<HTMLInputElement>) => {
    const champ = e.currentTarget;
    const filtre = saisieCode(champ.value);
    // A dropped character leaves the state as it was, so no render would take it off the field.
    if (champ.value !== filtre) champ.value = filtre;
    setCode(filtre);
  };
  const valider = async () => {
    if (await p.surValider(code)) setCode('');
  };
  return (
    <form
      class="talvik-verification-invitation"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        void valider();
      }}
    >
      <label class="talvik-comptes__champ">
        <span class="talvik-comptes__libelle talvik-verification-invitation__titre">
          Vérifier un code d'invitation (15 minutes)
        </span>
        <input
          class="talvik-champ talvik-mono"
          name="codeInvitation"
          value={code}
          onInput={changer}
          inputMode="numeric"
          autocomplete="off"
          maxLength={6}
          placeholder="Code à 6 chiffres"
        />
      </label>
      <Bouton genre="principal" icone="valider" onClick={() => void valider()} desactive={p.occupe}>
        Valider l'invitation
      </Bouton>
    </form>
  );
}
