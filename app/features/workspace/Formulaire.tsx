// The record form: fields laid out from the catalogue (rows of percentages on wide windows, pairs
// on a phone), computed fields shown at once, errors under their fields, and the leave dialog.
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { ChampDate } from '../../ui/champDate/ChampDate';
import type { DefinitionChamp, DefinitionModule } from '../../domain/catalogue/types';
import { champDe } from '../../domain/catalogue/recherche';
import { formaterMontant } from '../../domain/format/montants';
import { Bouton } from '../../ui/Bouton';
import { Dialogue } from '../../ui/Dialogue';
import { rangeesLarges, rangeesTelephone } from './formulaire/disposition';
import { indication, estSaisieTelephone, infobulle, libelleCourt, placeholder } from './formulaire/libelles';
import { nombreAffiche, texteVersNombre } from './formulaire/nombres';
import { BOUTON_ABANDONNER, BOUTON_ANNULER, BOUTON_CONTINUER, BOUTON_ENREGISTRER, BOUTON_METTRE_A_JOUR, BOUTON_S_ENTRAINER, OPTION_VIDE, TEXTE_DIALOGUE_QUITTER, TITRE_DIALOGUE_QUITTER, titreFormulaire } from './formulaire/textes';
import type { EspaceTravail, EtatEspace } from './espace';

export interface ProprietesFormulaire {
  espace: EspaceTravail;
  etat: EtatEspace;
  devise: string;
  telephone: boolean;
  modeFormation: boolean;
}

function Saisie({ champ, valeur, devise, surChangement, erreur }: {
  champ: DefinitionChamp;
  valeur: unknown;
  devise: string;
  surChangement: (valeur: unknown) => void;
  erreur: string | undefined;
}) {
  const [focus, setFocus] = useState(false);
  const id = `talvik-champ-${champ.cle}`;
  const commun = { id, name: champ.cle, 'aria-invalid': erreur ? true : undefined, class: 'talvik-champ talvik-formulaire__saisie' };
  switch (champ.type) {
    case 'select':
    case 'statut':
      return (
        <select {...commun} value={String(valeur ?? '')} onChange={(e) => surChangement(e.currentTarget.value)}>
          <option value="">{OPTION_VIDE}</option>
          {(champ.options ?? []).map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      );
    case 'textarea':
      return (
        <textarea
          {...commun}
          rows={3}
          placeholder={placeholder(champ)}
          value={String(valeur ?? '')}
          onInput={(e) => surChangement(e.currentTarget.value)}
        />
      );
    case 'calcule':
      return (
        <input
          {...commun}
          readOnly
          tabIndex={-1}
          value={typeof valeur === 'number' ? formaterMontant(valeur, devise) : String(valeur ?? '')}
        />
      );
    case 'entier':
    case 'montant':
      return (
        <input
          {...commun}
          type="text"
          inputMode="numeric"
          placeholder={placeholder(champ)}
          value={focus ? String(valeur ?? '') : nombreAffiche(valeur)}
          onFocus={() => setFocus(true)}
          onBlur={() => setFocus(false)}
          onInput={(e) => surChangement(texteVersNombre(e.currentTarget.value))}
        />
      );
    default:
      return estSaisieTelephone(champ) ? (
        <input
          {...commun}
          type="tel"
          inputMode="tel"
          placeholder={placeholder(champ)}
          value={String(valeur ?? '')}
          onInput={(e) => surChangement(e.currentTarget.value)}
        />
      ) : (
        <input
          {...commun}
          type="text"
          placeholder={placeholder(champ)}
          value={String(valeur ?? '')}
          onInput={(e) => surChangement(e.currentTarget.value)}
        />
      );
  }
}

function Champ({ module, cle, largeur, p }: { module: DefinitionModule; cle: string; largeur: number; p: ProprietesFormulaire }) {
  const champ = champDe(module, cle);
  if (!champ) return null;
  const erreur = p.etat.erreurs[cle];
  const style = { flexBasis: `calc(${largeur}% - var(--talvik-espace-champs))` };
  const court = libelleCourt(champ, p.devise);
  if (champ.type === 'date') {
    return (
      <div class="talvik-formulaire__champ" style={style}>
        <ChampDate
          cle={cle}
          libelle={champ.libelle}
          libelleCourt={court}
          valeur={String(p.etat.valeurs[cle] ?? '')}
          obligatoire={champ.obligatoire === true}
          erreurFormulaire={erreur}
          surChangement={(v) => p.espace.changerChamp(cle, v)}
        />
      </div>
    );
  }
  const aide = indication(champ);
  return (
    <div class={`talvik-formulaire__champ talvik-formulaire__champ--${champ.type}`} style={style}>
      <label class="talvik-formulaire__libelle" for={`talvik-champ-${cle}`} title={infobulle(champ)}>
        {court}
        {champ.obligatoire ? ' *' : ''}
        <span class="talvik-formulaire__aide-marque" title={aide} aria-hidden="true">
          ?
        </span>
      </label>
      <Saisie
        champ={champ}
        valeur={p.etat.valeurs[cle]}
        devise={p.devise}
        erreur={erreur}
        surChangement={(v) => p.espace.changerChamp(cle, v)}
      />
      <span class="talvik-formulaire__aide">{aide}</span>
      {erreur && (
        <span class="talvik-formulaire__erreur" role="alert">
          {erreur}
        </span>
      )}
    </div>
  );
}

/**
 * In each row laid side by side, every label gets the height of the tallest one, so the boxes line
 * up whatever wraps. Measured after each render and when the form's width changes.
 */
function useLibellesAlignes(formulaire: RefObject<HTMLFormElement | null>, actif: boolean) {
  useLayoutEffect(() => {
    const f = formulaire.current;
    if (!f) return undefined;
    const aligner = () => {
      for (const rangee of f.querySelectorAll<HTMLElement>('.talvik-formulaire__rangee')) {
        const libelles = [...rangee.querySelectorAll<HTMLElement>('.talvik-formulaire__libelle, .talvik-date__libelle')];
        for (const l of libelles) l.style.minHeight = '';
        if (!actif || libelles.length < 2 || getComputedStyle(rangee).flexDirection === 'column') continue;
        const hauteur = Math.max(...libelles.map((l) => l.getBoundingClientRect().height));
        for (const l of libelles) l.style.minHeight = `${hauteur}px`;
      }
    };
    aligner();
    if (typeof ResizeObserver === 'undefined') return undefined;
    let largeur = f.clientWidth;
    // Only a change of width matters: the heights set here change the form's height, not its width.
    const observateur = new ResizeObserver(() => {
      if (f.clientWidth === largeur) return;
      largeur = f.clientWidth;
      aligner();
    });
    observateur.observe(f);
    return () => observateur.disconnect();
  });
}

export function Formulaire(p: ProprietesFormulaire) {
  const module = p.espace.module;
  const formulaire = useRef<HTMLFormElement>(null);
  useLibellesAlignes(formulaire, !p.telephone);
  const edition = p.etat.idEdite !== null;
  // Outside the phone layout, a form narrower than 768 px stacks these rows (a container query).
  const rangees = p.telephone
    ? rangeesTelephone(module, p.devise).map((r) => r.map((c) => ({ cle: c.cle, largeur: c.demi ? 50 : 100 })))
    : rangeesLarges(module);
  return (
    <form
      ref={formulaire}
      class={`talvik-formulaire${p.telephone ? '' : ' talvik-formulaire--large'}`}
      onSubmit={(e) => {
        e.preventDefault();
        void p.espace.enregistrer();
      }}
    >
      <div class="talvik-formulaire__tete">
        <h2 class="talvik-formulaire__titre">{titreFormulaire(module, edition)}</h2>
        {!edition && !p.modeFormation && (
          <Bouton icone="formation" onClick={() => p.espace.entrainerSurFormulaire()}>
            {BOUTON_S_ENTRAINER}
          </Bouton>
        )}
      </div>
      {rangees.map((rangee, i) => (
        <div class="talvik-formulaire__rangee" key={i}>
          {rangee.map((c) => (
            <Champ key={c.cle} module={module} cle={c.cle} largeur={c.largeur} p={p} />
          ))}
        </div>
      ))}
      <div class="talvik-formulaire__actions">
        <Bouton onClick={() => p.espace.quitterVue()}>{BOUTON_ANNULER}</Bouton>
        <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={p.etat.occupe}>
          {edition ? BOUTON_METTRE_A_JOUR : BOUTON_ENREGISTRER}
        </button>
      </div>
      {p.etat.dialogueQuitterOuvert && (
        <Dialogue
          titre={TITRE_DIALOGUE_QUITTER}
          actions={
            <>
              <Bouton onClick={() => p.espace.fermerDialogueQuitter()}>{BOUTON_CONTINUER}</Bouton>
              <Bouton genre="danger" onClick={() => p.espace.abandonner()}>
                {BOUTON_ABANDONNER}
              </Bouton>
              <Bouton genre="principal" onClick={() => void p.espace.enregistrerEtQuitter()}>
                {BOUTON_ENREGISTRER}
              </Bouton>
            </>
          }
        >
          {TEXTE_DIALOGUE_QUITTER}
        </Dialogue>
      )}
    </form>
  );
}
