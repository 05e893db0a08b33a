// The first-start set-up screen of the main device: step 1 (owner, PIN, country), step 2 (the
// organisation's identity). It holds the typed values; the caller keeps the draft and creates the owner.
import type { TargetedEvent } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import {
  LIGNES_ETAPE_2,
  OPTIONS_PAYS,
  TEXTES_ASSISTANT,
  changerChampAssistant,
  changerEtapeAssistant,
  validerAssistant,
  type ChampAssistant,
  type EtapeAssistant,
  type SaisieAssistant,
} from './assistant';
import './comptes.css';

export interface ProprietesEcranAssistant {
  saisieInitiale: SaisieAssistant;
  occupe: boolean;
  message: string | null;
  surBrouillon: (saisie: SaisieAssistant) => void;
  surTerminer: (saisie: SaisieAssistant) => void;
}

const URL_LOGO_APPLICATION = `${import.meta.env.BASE_URL}medias/logos/talvik-garolan-pro-marque.svg`;

export function EcranAssistant(p: ProprietesEcranAssistant) {
  const [saisie, setSaisie] = useState<SaisieAssistant>(p.saisieInitiale);
  const [erreur, setErreur] = useState<string | null>(null);
  // The caller's message answers the last submit: typing again puts it away until the next answer.
  const [messageMasque, setMessageMasque] = useState(false);
  useEffect(() => setMessageMasque(false), [p.message]);

  const appliquer = (suivante: SaisieAssistant) => {
    setSaisie(suivante);
    p.surBrouillon(suivante);
  };

  const changer = (champ: ChampAssistant) => (e: TargetedEvent<HTMLInputElement | HTMLSelectElement>) => {
    const champSaisi = e.currentTarget;
    const suivante = changerChampAssistant(saisie, champ, champSaisi.value);
    // A dropped character leaves the state as it was, so no render would take it off the field.
    if (champSaisi.value !== suivante[champ]) champSaisi.value = suivante[champ];
    setErreur(null);
    setMessageMasque(true);
    appliquer(suivante);
  };

  const allerA = (etape: EtapeAssistant) => {
    setErreur(null);
    appliquer(changerEtapeAssistant(saisie, etape));
  };

  const terminer = () => {
    if (p.occupe) return;
    setMessageMasque(false);
    const refus = validerAssistant(saisie);
    if (refus === null) {
      setErreur(null);
      p.surTerminer(saisie);
      return;
    }
    setErreur(refus);
    // Every required field is on step 1: show the one the message is about.
    if (saisie.etape !== 1) appliquer(changerEtapeAssistant(saisie, 1));
  };

  const texteErreur = erreur ?? (messageMasque || p.occupe ? null : p.message);

  return (
    <div class="talvik-acces-compte">
      <Carte classe="talvik-acces-compte__carte talvik-acces-compte__carte--assistant">
        <header class="talvik-acces-compte__tete">
          <img class="talvik-acces-compte__logo" src={URL_LOGO_APPLICATION} alt="" width={56} height={56} />
          <h1 class="talvik-acces-compte__titre">{TEXTES_ASSISTANT.titre}</h1>
          <p class="talvik-acces-compte__sous-titre">{TEXTES_ASSISTANT.sousTitre}</p>
        </header>
        <form
          class="talvik-acces-compte__formulaire"
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            terminer();
          }}
        >
          {saisie.etape === 1 ? (
            <>
              <label class="talvik-acces-compte__champ">
                <span class="talvik-acces-compte__libelle">{TEXTES_ASSISTANT.identifiant}</span>
                <input
                  class="talvik-champ"
                  type="text"
                  name="identifiant"
                  autocomplete="username"
                  autocapitalize="none"
                  spellcheck={false}
                  value={saisie.identifiant}
                  onInput={changer('identifiant')}
                />
              </label>
              <label class="talvik-acces-compte__champ">
                <span class="talvik-acces-compte__libelle">{TEXTES_ASSISTANT.pin}</span>
                <input
                  class="talvik-champ talvik-acces-compte__pin"
                  type="password"
                  name="pin"
                  inputMode="numeric"
                  pattern="[0-9]*"
                  maxLength={6}
                  autocomplete="new-password"
                  value={saisie.pin}
                  onInput={changer('pin')}
                />
              </label>
              <label class="talvik-acces-compte__champ">
                <span class="talvik-acces-compte__libelle">{TEXTES_ASSISTANT.pays}</span>
                <select class="talvik-champ" name="paysCode" value={saisie.paysCode} onChange={changer('paysCode')}>
                  {OPTIONS_PAYS.map((o) => (
                    <option key={o.code} value={o.code}>
                      {o.libelle}
                    </option>
                  ))}
                </select>
              </label>
            </>
          ) : (
            LIGNES_ETAPE_2.map((ligne, n) => (
              <div key={n} class="talvik-acces-compte__rangee">
                {ligne.map(({ champ, largeur }) => (
                  <label key={champ} class="talvik-acces-compte__champ" style={{ flex: `${largeur} 1 0` }}>
                    <span class="talvik-acces-compte__libelle">{TEXTES_ASSISTANT[champ]}</span>
                    <input
                      class="talvik-champ"
                      type="text"
                      name={champ}
                      value={saisie[champ]}
                      onInput={changer(champ)}
                    />
                  </label>
                ))}
              </div>
            ))
          )}

          {texteErreur !== null && texteErreur !== '' && (
            <p class="talvik-acces-compte__erreur" role="alert">
              {texteErreur}
            </p>
          )}

          <div class="talvik-acces-compte__actions">
            {saisie.etape === 1 ? (
              <Bouton icone="parametres" onClick={() => allerA(2)} desactive={p.occupe}>
                {TEXTES_ASSISTANT.configurer}
              </Bouton>
            ) : (
              <Bouton icone="chevron-gauche" onClick={() => allerA(1)} desactive={p.occupe}>
                {TEXTES_ASSISTANT.precedent}
              </Bouton>
            )}
            {/* A real submit button, so Enter and the phone keyboard's "Go" create the account too. */}
            <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={p.occupe}>
              <Icone nom="valider" />
              <span>{TEXTES_ASSISTANT.creer}</span>
            </button>
          </div>
        </form>
      </Carte>
    </div>
  );
}
