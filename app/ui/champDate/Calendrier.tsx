// The calendar popup of a date field: ten-year jumps, month and year lists, the month's day grid,
// and the footer (today, the system's own picker, close). It holds no state: the field owns the
// shown month and receives every choice.
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import {
  JOURS_SEMAINE,
  NOMS_MOIS,
  anneesProposees,
  avancerDixAns,
  grilleMois,
  placerCalendrier,
  reculerDixAns,
  type MoisAffiche,
} from '../../domain/dates/regles';

export interface ProprietesCalendrier {
  libelle: string;
  affiche: MoisAffiche;
  jourActif: number | null;
  /** The field's date as AAAA-MM-JJ, or '' when it holds no valid date: the system picker's preset. */
  isoActuel: string;
  /** The element the popup is placed against (the field's entry row). */
  ancre: RefObject<HTMLElement | null>;
  surAffiche: (affiche: MoisAffiche) => void;
  surJour: (jour: number) => void;
  surAujourdhui: () => void;
  surDateSysteme: (iso: string) => void;
  surFermer: () => void;
}

function ouvrirSelecteurSysteme(entree: HTMLInputElement) {
  if (typeof entree.showPicker === 'function') {
    try {
      entree.showPicker();
      return;
    } catch {
      // Refused (no user gesture seen, or a frame that forbids it): the click below still works.
    }
  }
  entree.click();
}

export function Calendrier(p: ProprietesCalendrier) {
  const boite = useRef<HTMLDivElement>(null);
  const systeme = useRef<HTMLInputElement>(null);
  const { annee, mois } = p.affiche;

  // Fixed placement from the measured sizes: the popup must stay whole on a 360 px phone and when
  // the field sits at the right or bottom edge. Written straight to the style so the first paint is
  // already in place.
  useLayoutEffect(() => {
    const placer = () => {
      const el = boite.current;
      const ancre = p.ancre.current;
      if (!el || !ancre) return;
      const r = ancre.getBoundingClientRect();
      const { gauche, haut } = placerCalendrier(
        { gauche: r.left, haut: r.top, largeur: r.width, hauteur: r.height },
        { largeur: el.offsetWidth, hauteur: el.offsetHeight },
        { largeur: document.documentElement.clientWidth, hauteur: window.innerHeight },
      );
      el.style.left = `${gauche}px`;
      el.style.top = `${haut}px`;
    };
    placer();
    window.addEventListener('resize', placer);
    // Capture: a scroll in any scrolling container of the form moves the field too.
    window.addEventListener('scroll', placer, true);
    return () => {
      window.removeEventListener('resize', placer);
      window.removeEventListener('scroll', placer, true);
    };
  }, [p.ancre, annee, mois]);

  // Focus moves into the popup so the keyboard can pick a day; the marked day first.
  useLayoutEffect(() => {
    const el = boite.current;
    (el?.querySelector<HTMLButtonElement>('.talvik-calendrier__jour--actif') ?? el)?.focus({ preventScroll: true });
  }, []);

  const recul = reculerDixAns(annee);
  const avance = avancerDixAns(annee);

  return (
    <div class="talvik-calendrier" role="dialog" aria-label={`Calendrier ${p.libelle}`} tabIndex={-1} ref={boite}>
      <div class="talvik-calendrier__navigation">
        <button
          type="button"
          class="talvik-calendrier__saut"
          title="Reculer de 10 ans"
          disabled={recul === annee}
          onClick={() => p.surAffiche({ annee: recul, mois })}
        >
          -10a
        </button>
        <select
          class="talvik-calendrier__liste"
          aria-label="Mois"
          value={String(mois)}
          onChange={(e) => p.surAffiche({ annee, mois: Number(e.currentTarget.value) })}
        >
          {NOMS_MOIS.map((nom, i) => (
            <option key={nom} value={String(i)}>
              {nom}
            </option>
          ))}
        </select>
        <select
          class="talvik-calendrier__liste talvik-calendrier__liste--annee"
          aria-label="Année"
          value={String(annee)}
          onChange={(e) => p.surAffiche({ annee: Number(e.currentTarget.value), mois })}
        >
          {anneesProposees(annee).map((a) => (
            <option key={a} value={String(a)}>
              {a}
            </option>
          ))}
        </select>
        <button
          type="button"
          class="talvik-calendrier__saut"
          title="Avancer de 10 ans"
          disabled={avance === annee}
          onClick={() => p.surAffiche({ annee: avance, mois })}
        >
          +10a
        </button>
      </div>
      <div class="talvik-calendrier__grille">
        {JOURS_SEMAINE.map((j) => (
          <span key={j} class="talvik-calendrier__entete">
            {j}
          </span>
        ))}
        {grilleMois(annee, mois).map((jour, i) =>
          jour === null ? (
            <span key={`vide-${i}`} class="talvik-calendrier__vide" aria-hidden="true" />
          ) : (
            <button
              key={jour}
              type="button"
              class={`talvik-calendrier__jour${jour === p.jourActif ? ' talvik-calendrier__jour--actif' : ''}`}
              aria-label={`${jour} ${(NOMS_MOIS[mois] ?? '').toLowerCase()} ${annee}`}
              aria-current={jour === p.jourActif ? 'true' : undefined}
              onClick={() => p.surJour(jour)}
            >
              {jour}
            </button>
          ),
        )}
      </div>
      <div class="talvik-calendrier__pied">
        <button type="button" class="talvik-calendrier__action talvik-calendrier__action--principale" onClick={p.surAujourdhui}>
          Aujourd'hui
        </button>
        <button
          type="button"
          class="talvik-calendrier__action"
          title="Sélecteur système"
          onClick={() => systeme.current && ouvrirSelecteurSysteme(systeme.current)}
        >
          Système
        </button>
        <button type="button" class="talvik-calendrier__action" onClick={p.surFermer}>
          Fermer
        </button>
        {/* Rendered (not display:none) so the engine can anchor its picker here; out of reach otherwise. */}
        <input
          ref={systeme}
          type="date"
          class="talvik-calendrier__systeme"
          tabIndex={-1}
          aria-hidden="true"
          value={p.isoActuel}
          onChange={(e) => {
            const iso = e.currentTarget.value;
            if (iso !== '') p.surDateSysteme(iso);
          }}
        />
      </div>
    </div>
  );
}
