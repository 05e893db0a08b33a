// The A4 viewer: a modal over the window with its top bar (back, title, close), its zoom bar
// (orientation, zoom, page) and the stage where the sheet is drawn to scale, with the status line
// and the actions (print, save, share, open outside). Escape closes it, as the back action does.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { Orientation } from '../../../domain/documents/orientation';
import type { DescriptionDocument } from '../description';
import { FeuilleA4 } from '../feuille/FeuilleA4';
import { pagesVisionneuse, tailleFeuille } from './pagination';
import { echelleAjustee, pourcentage, zoomArriere, zoomAvant, type ModeZoom } from './zoom';

export interface ProprietesVisionneuse {
  description: DescriptionDocument;
  orientation: Orientation;
  typeDocument: 'fiche' | 'liste';
  /** The viewer's own status, else the last message of a document action. */
  statut: string;
  occupe: boolean;
  surOrientation(orientation: Orientation): void;
  surImprimer(): void;
  surEnregistrer(): void;
  surPartager(): void;
  surExterne(): void;
  surFermer(): void;
}

export function VisionneuseA4(p: ProprietesVisionneuse) {
  const [page, setPage] = useState(0);
  const [echelle, setEchelle] = useState(1);
  const [mode, setMode] = useState<ModeZoom>('width');
  const [pleinEcran, setPleinEcran] = useState(false);
  const [hauteurContenu, setHauteurContenu] = useState(0);
  const scene = useRef<HTMLDivElement>(null);
  const feuille = useRef<HTMLDivElement>(null);

  const pages = pagesVisionneuse(p.description.lignes.length, p.orientation);
  const courante = pages[Math.min(page, pages.length - 1)]!;
  const taille = tailleFeuille(p.orientation, hauteurContenu);

  // A new orientation or document starts again at page 1, fitted to the width.
  useEffect(() => {
    setPage(0);
    setMode('width');
  }, [p.orientation, p.description.titre]);

  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape') p.surFermer();
    };
    document.addEventListener('keydown', touche);
    return () => document.removeEventListener('keydown', touche);
  }, [p.surFermer]);

  // The sheet's real height (a long record sheet can be taller than A4), then the fitted scale.
  useLayoutEffect(() => {
    setHauteurContenu(feuille.current?.offsetHeight ?? 0);
  });
  useLayoutEffect(() => {
    const el = scene.current;
    if (!el) return undefined;
    const ajuster = () => setEchelle((s) => echelleAjustee(mode, s, { largeur: el.clientWidth, hauteur: el.clientHeight }, taille));
    ajuster();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observateur = new ResizeObserver(ajuster);
    observateur.observe(el);
    return () => observateur.disconnect();
  }, [mode, taille.largeur, taille.hauteur, pleinEcran, page]);

  const orientationBouton = (o: Orientation, libelle: string) => (
    <button
      type="button"
      role="radio"
      aria-checked={p.orientation === o}
      class={`talvik-visionneuse__choix${p.orientation === o ? ' talvik-visionneuse__choix--actif' : ''}`}
      onClick={() => p.orientation !== o && p.surOrientation(o)}
    >
      {libelle}
    </button>
  );
  const boutonMode = (m: ModeZoom, libelle: string, titre: string) => (
    <button
      type="button"
      title={titre}
      class={`talvik-visionneuse__choix${mode === m ? ' talvik-visionneuse__choix--actif' : ''}`}
      onClick={() => setMode(m)}
    >
      {libelle}
    </button>
  );

  return (
    <div class="talvik-voile talvik-visionneuse__voile">
      <div
        class={`talvik-visionneuse${pleinEcran ? ' talvik-visionneuse--plein-ecran' : ''}`}
        role="dialog"
        aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${p.description.titre}`}
      >
        <div class="talvik-visionneuse__haut">
          <button type="button" class="talvik-bouton talvik-bouton--simple" aria-label="Retour à l'écran précédent" onClick={p.surFermer}>
            Retour
          </button>
          <span class="talvik-visionneuse__titre" title={p.description.titre}>
            {p.description.titre}
          </span>
          <button type="button" class="talvik-bouton talvik-bouton--simple" aria-label="Fermer le visualiseur documentaire" onClick={p.surFermer}>
            Fermer
          </button>
        </div>
        <div class="talvik-visionneuse__outils">
          <div class="talvik-visionneuse__groupe" role="radiogroup" aria-label="Orientation A4">
            {orientationBouton('portrait', 'Portrait')}
            {orientationBouton('landscape', 'Paysage')}
          </div>
          <div class="talvik-visionneuse__groupe">
            <button type="button" class="talvik-visionneuse__choix" aria-label="Zoom arrière" onClick={() => { setMode('manual'); setEchelle(zoomArriere); }}>
              −
            </button>
            <span class="talvik-visionneuse__pourcentage">{pourcentage(echelle)}</span>
            <button type="button" class="talvik-visionneuse__choix" aria-label="Zoom avant" onClick={() => { setMode('manual'); setEchelle(zoomAvant); }}>
              +
            </button>
            {boutonMode('width', 'Largeur', 'Ajuster à la largeur')}
            {boutonMode('page', 'Page', 'Ajuster à la page entière')}
            <button
              type="button"
              class={`talvik-visionneuse__choix${pleinEcran ? ' talvik-visionneuse__choix--actif' : ''}`}
              onClick={() => setPleinEcran(!pleinEcran)}
            >
              {pleinEcran ? 'Réduire' : 'Plein écran'}
            </button>
          </div>
          <div class="talvik-visionneuse__groupe">
            <button type="button" class="talvik-visionneuse__choix" disabled={courante.numero === 1} onClick={() => setPage(courante.numero - 2)}>
              Préc.
            </button>
            <span class="talvik-visionneuse__pages">{`Page ${courante.numero} / ${pages.length}`}</span>
            <button type="button" class="talvik-visionneuse__choix" disabled={courante.derniere} onClick={() => setPage(courante.numero)}>
              Suiv.
            </button>
          </div>
        </div>
        <div class="talvik-visionneuse__scene" ref={scene}>
          <div
            class="talvik-visionneuse__cadre"
            style={{ width: `${Math.ceil(taille.largeur * echelle)}px`, height: `${Math.ceil(taille.hauteur * echelle)}px` }}
          >
            <div class="talvik-visionneuse__feuille" ref={feuille} style={{ transform: `scale(${echelle})` }}>
              <FeuilleA4
                description={p.description}
                orientation={p.orientation}
                variante="visionneuse"
                debut={courante.debut}
                fin={courante.fin}
                numero={courante.numero}
                total={pages.length}
                derniere={courante.derniere}
                libellesEnGras={p.typeDocument === 'fiche'}
              />
            </div>
          </div>
        </div>
        <div class="talvik-visionneuse__bas">
          {p.statut !== '' && (
            <p class="talvik-visionneuse__statut" role="status">
              {p.statut}
            </p>
          )}
          <div class="talvik-visionneuse__actions">
            <button type="button" class="talvik-bouton" disabled={p.occupe} onClick={p.surImprimer}>
              Imprimer
            </button>
            <button type="button" class="talvik-bouton talvik-bouton--principal" disabled={p.occupe} onClick={p.surEnregistrer}>
              Enregistrer PDF
            </button>
            <button type="button" class="talvik-bouton" disabled={p.occupe} onClick={p.surPartager}>
              Partager
            </button>
            <button type="button" class="talvik-bouton" disabled={p.occupe} title="Ouvrir dans une application PDF externe (facultatif)" onClick={p.surExterne}>
              Externe
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
