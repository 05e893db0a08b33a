// The PIN screen of the main device, used both to log in and to unlock: account, PIN with its six
// dots, and the checking state while the caller hashes the PIN.
import type { TargetedEvent } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { NOM_APPLICATION } from '../../domain/identite';
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import { texteRaison } from './verrou';
import { filtrerPin, type Compte } from './comptes';
import { TEXTES_DEVERROUILLAGE, champCompte, statutSaisiePin, type IssueDeverrouillage } from './deverrouillage';
import './comptes.css';

export interface ProprietesEcranDeverrouillage {
  comptes: Compte[];
  raison: string;
  occupe: boolean;
  message: string | null;
  surDeverrouiller: (identifiant: string, pin: string) => Promise<IssueDeverrouillage>;
}

const URL_LOGOS = `${import.meta.env.BASE_URL}medias/logos/`;
const POSITIONS_PIN = [0, 1, 2, 3, 4, 5] as const;

export function EcranDeverrouillage(p: ProprietesEcranDeverrouillage) {
  const champ = champCompte(p.comptes);
  // Untouched, the field follows the accounts, which may arrive after the screen.
  const [identifiantSaisi, setIdentifiant] = useState<string | null>(null);
  const identifiant = identifiantSaisi ?? champ.valeurInitiale;
  const [pin, setPin] = useState('');
  const [verification, setVerification] = useState(false);
  // The caller's message answers the last attempt: changing a field puts it away until the next one.
  const [messageMasque, setMessageMasque] = useState(false);
  useEffect(() => setMessageMasque(false), [p.message]);

  const champPin = useRef<HTMLInputElement>(null);
  const monte = useRef(true);
  useEffect(() => {
    champPin.current?.focus();
    return () => {
      monte.current = false;
    };
  }, []);

  const changerIdentifiant = (e: TargetedEvent<HTMLInputElement | HTMLSelectElement>) => {
    setIdentifiant(e.currentTarget.value);
    setMessageMasque(true);
  };

  const changerPin = (e: TargetedEvent<HTMLInputElement>) => {
    const saisi = e.currentTarget;
    const filtre = filtrerPin(saisi.value);
    // A dropped character leaves the state as it was, so no render would take it off the field.
    if (saisi.value !== filtre) saisi.value = filtre;
    setPin(filtre);
    setMessageMasque(true);
  };

  const deverrouiller = async () => {
    if (verification || p.occupe) return;
    setVerification(true);
    setMessageMasque(false);
    let issue: IssueDeverrouillage = { accepte: false, viderPin: false };
    try {
      issue = await p.surDeverrouiller(identifiant, pin);
    } catch {
      // A check that could not run keeps the PIN for the next try.
    }
    // Once accepted the shell usually replaces this screen before the answer arrives here.
    if (!monte.current) return;
    setVerification(false);
    if (issue.accepte) return;
    // Only a wrong PIN empties the field; a name not found or a revoked account keeps it.
    if (issue.viderPin) setPin('');
    champPin.current?.focus();
  };

  const bloque = verification || p.occupe;
  const texteMessage = messageMasque || verification ? null : p.message;

  return (
    <div class="talvik-acces-compte">
      <Carte classe="talvik-acces-compte__carte talvik-acces-compte__carte--deverrouillage">
        <header class="talvik-acces-compte__tete">
          <div class="talvik-acces-compte__logos">
            <img
              class="talvik-acces-compte__logo"
              src={`${URL_LOGOS}talvik-garolan-pro-marque.svg`}
              alt={`Logo ${NOM_APPLICATION}`}
              width={56}
              height={56}
            />
            <span class="talvik-acces-compte__marque">
              <img src={`${URL_LOGOS}talvik-editeur.svg`} alt="Logo officiel TALVIK" height={28} />
            </span>
          </div>
          <h1 class="talvik-acces-compte__titre">{NOM_APPLICATION}</h1>
          <p class="talvik-acces-compte__sous-titre">{texteRaison(p.raison)}</p>
        </header>
        <form
          class="talvik-acces-compte__formulaire"
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            void deverrouiller();
          }}
        >
          <label class="talvik-acces-compte__champ">
            <span class="talvik-acces-compte__libelle">{TEXTES_DEVERROUILLAGE.compte}</span>
            {champ.forme === 'liste' ? (
              <select class="talvik-champ" name="identifiant" value={identifiant} onChange={changerIdentifiant}>
                {champ.options.map((o) => (
                  <option key={o.valeur} value={o.valeur}>
                    {o.libelle}
                  </option>
                ))}
              </select>
            ) : (
              <input
                class="talvik-champ"
                type="text"
                name="identifiant"
                autocomplete="username"
                autocapitalize="none"
                spellcheck={false}
                value={identifiant}
                onInput={changerIdentifiant}
              />
            )}
          </label>
          <label class="talvik-acces-compte__champ">
            <span class="talvik-acces-compte__libelle">{TEXTES_DEVERROUILLAGE.pin}</span>
            <input
              ref={champPin}
              class="talvik-champ talvik-acces-compte__pin"
              type="password"
              name="pin"
              inputMode="numeric"
              pattern="[0-9]*"
              maxLength={6}
              autocomplete="current-password"
              placeholder={TEXTES_DEVERROUILLAGE.placeholderPin}
              value={pin}
              onInput={changerPin}
            />
          </label>
          <div class="talvik-acces-compte__progression">
            <span class="talvik-acces-compte__points" aria-hidden="true">
              {POSITIONS_PIN.map((i) => (
                <span
                  key={i}
                  class={i < pin.length ? 'talvik-acces-compte__point talvik-acces-compte__point--plein' : 'talvik-acces-compte__point'}
                />
              ))}
            </span>
            <span class="talvik-acces-compte__statut" aria-live="polite">
              {statutSaisiePin(pin.length, verification)}
            </span>
          </div>

          {texteMessage !== null && texteMessage !== '' && (
            <p class="talvik-acces-compte__erreur" role="alert">
              {texteMessage}
            </p>
          )}

          <button
            type="submit"
            class="talvik-bouton talvik-bouton--principal talvik-acces-compte__valider"
            disabled={bloque}
          >
            <Icone nom="cadenas" />
            <span>{verification ? TEXTES_DEVERROUILLAGE.boutonVerification : TEXTES_DEVERROUILLAGE.bouton}</span>
          </button>
        </form>
      </Carte>
    </div>
  );
}
