// The date field of a form: label, masked "JJ/MM/AAAA" entry, calendar button and popup, and the
// field's own error line. Every rule comes from ./regles; this view keeps only the popup state and
// the field's own message, and reports each new text to the form.
import type { CSSProperties } from 'preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { Icone } from '../Icone';
import { Calendrier } from './Calendrier';
import './champDate.css';
import {
  LONGUEUR_DATE,
  dateChoisie,
  dateDuJour,
  estDoubleTouche,
  isoVersDate,
  jourActif,
  messageDe,
  moisAOuvrir,
  saisirDate,
  segmentPourCurseur,
  verifierDateEnSortie,
  verifierDateProgressive,
  verifierDateStricte,
  type MoisAffiche,
} from '../../domain/dates/regles';
import { enregistrerSelecteurOuvert } from './selecteurOuvert';

export interface ProprietesChampDate {
  /** The field's key in the record; names the entry. */
  cle: string;
  /** Full label: tooltip of the label, name of the popup and of the calendar button. */
  libelle: string;
  /** Label shown above the entry; the full label when absent. */
  libelleCourt?: string | undefined;
  valeur: string;
  obligatoire: boolean;
  /** The form's message for this field; shown only while the field has none of its own. */
  erreurFormulaire?: string | null | undefined;
  surChangement: (valeur: string) => void;
  /** Share of its form row (the form layout's width, out of 100). */
  largeur?: number | undefined;
  /** Row of the form layout, for the form's own styling. */
  rangee?: number | undefined;
  classe?: string | undefined;
  /** The clock for "Aujourd'hui" and the popup's default month; the device's by default. */
  horloge?: (() => Date) | undefined;
}

const horlogeAppareil = () => new Date();

function selectionnerSegment(entree: HTMLInputElement) {
  const { debut, fin } = segmentPourCurseur(entree.selectionStart ?? 0);
  entree.setSelectionRange(debut, Math.min(fin, entree.value.length));
}

export function ChampDate({
  cle,
  libelle,
  libelleCourt,
  valeur,
  obligatoire,
  erreurFormulaire,
  surChangement,
  largeur,
  rangee,
  classe,
  horloge = horlogeAppareil,
}: ProprietesChampDate) {
  const id = `talvik-date-${useId()}`;
  const racine = useRef<HTMLDivElement>(null);
  const ligne = useRef<HTMLDivElement>(null);
  const bouton = useRef<HTMLButtonElement>(null);
  const [erreur, setErreur] = useState<string | null>(null);
  const [affiche, setAffiche] = useState<MoisAffiche | null>(null);
  const finToucherPrecedent = useRef<number | null>(null);
  const ouvert = affiche !== null;

  const fermer = (rendreFocus: boolean) => {
    setAffiche(null);
    if (rendreFocus) bouton.current?.focus();
  };

  // While open, the shell's back request can close the popup before anything else.
  useEffect(() => {
    if (!ouvert) return undefined;
    return enregistrerSelecteurOuvert(() => setAffiche(null));
  }, [ouvert]);

  // A press anywhere outside the field (entry, button and popup) closes the popup.
  useEffect(() => {
    if (!ouvert) return undefined;
    const surPression = (e: Event) => {
      if (e.target instanceof Node && racine.current?.contains(e.target)) return;
      setAffiche(null);
    };
    document.addEventListener('pointerdown', surPression, true);
    return () => document.removeEventListener('pointerdown', surPression, true);
  }, [ouvert]);

  const choisir = (texte: string, message: string | null) => {
    setErreur(message);
    surChangement(texte);
    fermer(true);
  };

  const surSaisie = (e: Event) => {
    const entree = e.currentTarget as HTMLInputElement;
    const effacementArriere = e instanceof InputEvent && e.inputType === 'deleteContentBackward';
    const { texte, curseur } = saisirDate(
      valeur,
      entree.value,
      entree.selectionStart ?? entree.value.length,
      effacementArriere,
    );
    // Written here, not left to the next render: when the mask gives back the text the form already
    // holds (a letter typed), the render changes nothing and the letter would stay on screen.
    if (entree.value !== texte) {
      entree.value = texte;
      entree.setSelectionRange(curseur, curseur);
    }
    setErreur(messageDe(verifierDateProgressive(texte, obligatoire)));
    surChangement(texte);
  };

  const surToucherFin = (e: TouchEvent) => {
    const precedent = finToucherPrecedent.current;
    finToucherPrecedent.current = e.timeStamp;
    if (!estDoubleTouche(precedent, e.timeStamp)) return;
    finToucherPrecedent.current = null;
    // The first touch placed the caret; keeping the second from reaching the engine keeps the
    // engine from moving it again or selecting a word of its own.
    e.preventDefault();
    selectionnerSegment(e.currentTarget as HTMLInputElement);
  };

  const basculer = () => {
    if (ouvert) fermer(false);
    else setAffiche(moisAOuvrir(valeur, horloge()));
  };

  const stricte = verifierDateStricte(valeur);
  const erreurAffichee = erreur ?? erreurFormulaire ?? null;
  const idErreur = `${id}-erreur`;
  const style: CSSProperties | undefined = largeur === undefined ? undefined : { '--talvik-champ-largeur': String(largeur) };

  return (
    <div
      ref={racine}
      class={`talvik-date${classe ? ` ${classe}` : ''}`}
      style={style}
      data-cle={cle}
      data-rangee={rangee}
      onKeyDown={(e) => {
        if (e.key !== 'Escape' || !ouvert) return;
        // The popup takes this Escape: the screen behind must not also act on it.
        e.preventDefault();
        e.stopPropagation();
        fermer(true);
      }}
    >
      <label class="talvik-date__libelle" for={id} title={libelle}>
        {libelleCourt ?? libelle}
        {obligatoire ? ' *' : ''}
      </label>
      <div class={`talvik-date__ligne${erreurAffichee ? ' talvik-date__ligne--invalide' : ''}`} ref={ligne}>
        <input
          id={id}
          name={cle}
          class="talvik-date__entree"
          type="text"
          inputMode="numeric"
          maxLength={LONGUEUR_DATE}
          placeholder="JJ/MM/AAAA"
          autoComplete="off"
          value={valeur}
          aria-invalid={erreurAffichee ? 'true' : undefined}
          aria-describedby={erreurAffichee ? idErreur : undefined}
          onInput={surSaisie}
          onBlur={(e) => setErreur(messageDe(verifierDateEnSortie(e.currentTarget.value, obligatoire)))}
          onDblClick={(e) => selectionnerSegment(e.currentTarget)}
          onTouchEnd={surToucherFin}
        />
        <button
          ref={bouton}
          type="button"
          class="talvik-date__bouton"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-haspopup="dialog"
          aria-expanded={ouvert}
          onClick={basculer}
        >
          <Icone nom="calendrier" />
        </button>
      </div>
      {erreurAffichee && (
        <p class="talvik-date__erreur" id={idErreur}>
          {erreurAffichee}
        </p>
      )}
      {affiche && (
        <Calendrier
          libelle={libelle}
          affiche={affiche}
          jourActif={jourActif(valeur, affiche)}
          isoActuel={stricte.valide ? stricte.iso : ''}
          ancre={ligne}
          surAffiche={setAffiche}
          surJour={(jour) => {
            const texte = dateChoisie(jour, affiche);
            choisir(texte, messageDe(verifierDateStricte(texte)));
          }}
          surAujourdhui={() => choisir(dateDuJour(horloge), null)}
          surDateSysteme={(iso) => {
            const texte = isoVersDate(iso);
            choisir(texte, messageDe(verifierDateStricte(texte)));
          }}
          surFermer={() => fermer(true)}
        />
      )}
    </div>
  );
}
