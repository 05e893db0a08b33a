// The two dashboard charts, drawn as plain SVG: takings per day (stacked by payment mode) and repair
// orders by status. Labels, legend and figures are HTML around the drawing, so they keep their size
// on a phone whatever the drawing's scale; each chart has its sentence and the list of its figures.
import { couleurStatut } from '../../domain/catalogue/regles';
import { formaterMontant } from '../../domain/format/montants';
import { resumeEncaissements, resumeStatuts, segmentsBarres, MODE_AUTRE } from '../graphiques/graphiques';
import type { GraphiquesTableau } from './controleurTableau';

const LARGEUR = 300;
const HAUTEUR = 120;

/** One colour per payment mode, the same in both themes (mid tones read on light and dark). */
const COULEURS_MODES: Record<string, string> = {
  Espèces: 'vert',
  'MTN Mobile Money': 'or',
  'Airtel Money': 'rouge',
  'Orange Money': 'orange',
  Wave: 'bleu',
  [MODE_AUTRE]: 'gris',
};
const couleurMode = (mode: string) => COULEURS_MODES[mode] ?? 'gris';

function Encaissements({ g, devise }: { g: GraphiquesTableau; devise: string }) {
  const e = g.encaissements;
  const { segments, echelle } = segmentsBarres(e, LARGEUR, HAUTEUR);
  const resume = resumeEncaissements(e, devise);
  const jours = e.jours.filter((j) => j.total > 0);
  return (
    <figure class="talvik-graphe" data-graphe="encaissements">
      <h3 class="talvik-graphe__titre">Encaissements par jour (30 jours)</h3>
      <p class="talvik-graphe__echelle">
        <span>Max. {formaterMontant(echelle, devise)}</span>
        <span data-total-encaissements>Total {formaterMontant(e.total, devise)}</span>
      </p>
      <svg class="talvik-graphe__dessin" viewBox={`0 0 ${LARGEUR} ${HAUTEUR}`} preserveAspectRatio="none" role="img" aria-label={resume}>
        {[0, 0.5, 1].map((f) => (
          <line key={f} class="talvik-graphe__grille" x1={0} x2={LARGEUR} y1={HAUTEUR * f} y2={HAUTEUR * f} vector-effect="non-scaling-stroke" />
        ))}
        {segments.map((s, i) => (
          <rect key={i} class={`talvik-graphe__c--${couleurMode(e.modes[s.mode] ?? '')}`} x={s.x} y={s.y} width={s.largeur} height={s.hauteur} />
        ))}
      </svg>
      <p class="talvik-graphe__axe" aria-hidden="true">
        <span>{e.jours[0]?.date.slice(0, 5)}</span>
        <span>{e.jours[15]?.date.slice(0, 5)}</span>
        <span>{e.jours.at(-1)?.date.slice(0, 5)}</span>
      </p>
      <ul class="talvik-graphe__legende">
        {e.modes.map((mode, k) => (
          <li key={mode}>
            <span class={`talvik-graphe__pastille talvik-graphe__c--${couleurMode(mode)}`} aria-hidden="true" />
            {mode} : <strong>{formaterMontant(e.totalParMode[k] ?? 0, devise)}</strong>
          </li>
        ))}
      </ul>
      <figcaption class="talvik-graphe__resume">{resume}</figcaption>
      {jours.length > 0 && (
        <details class="talvik-graphe__chiffres">
          <summary>Voir les chiffres</summary>
          <ul class="talvik-graphe__jours">
            {jours.map((j) => (
              <li key={j.date}>
                <strong>{j.date}</strong> : {formaterMontant(j.total, devise)}
                {e.modes.length > 1 && (
                  <span class="talvik-graphe__detail">
                    {' '}
                    ({e.modes.map((m, k) => (j.parMode[k] ? `${m} ${formaterMontant(j.parMode[k], devise)}` : '')).filter(Boolean).join(', ')})
                  </span>
                )}
              </li>
            ))}
          </ul>
        </details>
      )}
    </figure>
  );
}

function Statuts({ g }: { g: GraphiquesTableau }) {
  const max = Math.max(1, ...g.statuts.map((s) => s.nombre));
  return (
    <figure class="talvik-graphe" data-graphe="statuts">
      <h3 class="talvik-graphe__titre">Ordres de réparation par état</h3>
      <ul class="talvik-graphe__lignes">
        {g.statuts.map((s) => (
          <li key={s.statut} class="talvik-graphe__ligne" data-statut={s.statut}>
            <span class="talvik-graphe__libelle">{s.statut}</span>
            <svg class="talvik-graphe__barre" viewBox="0 0 100 10" preserveAspectRatio="none" aria-hidden="true">
              <rect class="talvik-graphe__fond" x={0} y={0} width={100} height={10} />
              <rect class={`talvik-graphe__c--${couleurStatut(s.statut)}`} x={0} y={0} width={(100 * s.nombre) / max} height={10} />
            </svg>
            <strong class="talvik-graphe__nombre">{s.nombre}</strong>
          </li>
        ))}
      </ul>
      <figcaption class="talvik-graphe__resume">{resumeStatuts(g.statuts)}</figcaption>
    </figure>
  );
}

export function GraphiquesDuTableau({ g, devise }: { g: GraphiquesTableau; devise: string }) {
  return (
    <div class="talvik-graphes">
      <Encaissements g={g} devise={devise} />
      <Statuts g={g} />
    </div>
  );
}
