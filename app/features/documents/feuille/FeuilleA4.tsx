// One A4 page of a document as the viewer and the print copy draw it: stripe, identity header,
// title (and, in the viewer, the format line), the table slice of the page with its header, the
// totals row and the signature block on the last page, and the page's footer.
import { margeEcran, type CelluleResolue } from '../../../domain/documents/miseEnPage';
import type { Orientation } from '../../../domain/documents/orientation';
import { enCapitales, motOrientation, type DescriptionDocument } from '../description';

export type VarianteFeuille = 'visionneuse' | 'impression';

export interface ProprietesFeuille {
  description: DescriptionDocument;
  orientation: Orientation;
  variante: VarianteFeuille;
  /** Rows [debut, fin) of the body shown on this page. */
  debut: number;
  fin: number;
  numero: number;
  total: number;
  /** The totals row and the signature block close this page. */
  derniere: boolean;
  /** The band, identity header and title; the print copy shows them on its first page only. */
  tete?: boolean;
  /** A record sheet's label columns (first and third) are bold. */
  libellesEnGras?: boolean;
}

/** The PDF's column widths: its own percentages when it sets one per column, else equal shares. */
function largeursEcran(d: DescriptionDocument): string[] {
  const n = d.entetes.length;
  if (d.largeursColonnes?.length === n) return d.largeursColonnes;
  return Array.from({ length: n }, () => `${100 / n}%`);
}

function styleCellule(d: DescriptionDocument, colonne: number, disposition: CelluleResolue | undefined) {
  return {
    textAlign: disposition?.h ?? d.alignements?.[colonne] ?? 'left',
    verticalAlign: disposition?.v ?? 'middle',
    padding: margeEcran(disposition?.pad ?? d.densiteTableau ?? 'normal'),
  };
}

function Entete({ d, orientation, variante }: { d: DescriptionDocument; orientation: Orientation; variante: VarianteFeuille }) {
  const s = d.structure;
  const droite = [
    ...s.mentionsDroite.split('\n'),
    ...(d.reference ? [`Réf. : ${d.reference}`] : []),
    `Date : ${d.dateDocument}`,
    ...(variante === 'visionneuse' ? [`Format : A4 ${motOrientation(orientation)}`] : []),
  ].filter((l) => l.trim() !== '');
  return (
    <header class="talvik-a4__entete">
      <div class="talvik-a4__organisme">
        <div class="talvik-a4__nom">{s.nomOrganisme}</div>
        {variante === 'visionneuse' &&
          s.niveaux.filter((n) => n.trim() !== '').map((n, i) => (
            <div key={i} class="talvik-a4__niveau">
              {n}
            </div>
          ))}
      </div>
      <div class="talvik-a4__logo">{s.afficherLogo && s.logoDataUrl && <img src={s.logoDataUrl} alt="" />}</div>
      <div class="talvik-a4__mentions">
        {droite.map((l, i) => (
          <div key={i}>{l}</div>
        ))}
      </div>
    </header>
  );
}

function Signature({ d }: { d: DescriptionDocument }) {
  const s = d.structure;
  const signature = s.apposerSignature && s.signatureDataUrl ? s.signatureDataUrl : undefined;
  const cachet = s.apposerCachet && s.cachetDataUrl ? s.cachetDataUrl : undefined;
  const nom = [s.signataireTitre, s.signataireNom].filter((p) => p.trim() !== '').join(' ');
  return (
    <div class="talvik-a4__signature">
      <div class="talvik-a4__fait">{`Fait à ${s.villeSignature.trim() === '' ? '________' : s.villeSignature}, le ${d.dateDocument}`}</div>
      <div class="talvik-a4__fonction">{s.signataireFonction.trim() === '' ? 'Le Responsable' : s.signataireFonction}</div>
      {signature || cachet ? (
        <>
          <div class="talvik-a4__images">
            {signature && <img class="talvik-a4__image-signature" src={signature} alt="" />}
            {cachet && <img class="talvik-a4__image-cachet" src={cachet} alt="" />}
          </div>
          <div class="talvik-a4__importee">Signature importée</div>
        </>
      ) : (
        <div class="talvik-a4__manuscrite">Signature et cachet</div>
      )}
      {s.signataireNom.trim() !== '' && <div class="talvik-a4__signataire">{nom}</div>}
    </div>
  );
}

export function FeuilleA4(p: ProprietesFeuille) {
  const d = p.description;
  const colonnes = d.entetes.length;
  const totaux = p.derniere && d.ligneTotaux && d.ligneTotaux.length > 0 ? d.ligneTotaux : null;
  return (
    <article class={`talvik-a4 talvik-a4--${p.orientation} talvik-a4--${p.variante}`}>
      {p.tete !== false && (
        <>
          <div class="talvik-a4__bande" />
          <Entete d={d} orientation={p.orientation} variante={p.variante} />
          <h2 class="talvik-a4__titre">{enCapitales(d.titre)}</h2>
        </>
      )}
      {p.variante === 'visionneuse' && (
        <p class="talvik-a4__sous-titre">
          {p.orientation === 'landscape' ? 'Format Paysage (A4 horizontal) (297 × 210 mm)' : 'Format Portrait (A4 vertical) (210 × 297 mm)'}
          {colonnes > 0 ? ` · ${colonnes} colonnes` : ''}
        </p>
      )}
      <table class={`talvik-a4__table${p.libellesEnGras ? ' talvik-a4__table--fiche' : ''}`}>
        <colgroup>
          {largeursEcran(d).map((largeur, i) => (
            <col key={i} style={{ width: largeur }} />
          ))}
        </colgroup>
        <thead>
          <tr>
            {d.entetes.map((e, i) => (
              <th key={i} style={styleCellule(d, i, d.alignementsEntetes?.[i])}>
                {e}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {d.lignes.slice(p.debut, p.fin).map((ligne, r) => {
            const rang = p.debut + r;
            return (
              <tr key={rang} class={rang % 2 === 1 ? 'talvik-a4__ligne--paire' : undefined}>
                {ligne.map((texte, i) => (
                  <td key={i} style={styleCellule(d, i, d.alignementsCellules?.[rang]?.[i])}>
                    {texte}
                  </td>
                ))}
              </tr>
            );
          })}
        </tbody>
        {totaux && (
          <tfoot>
            <tr>
              {totaux.map((texte, i) => (
                <td key={i} style={{ textAlign: d.alignements?.[i] ?? (i === 0 ? 'left' : 'right'), padding: margeEcran(d.densiteTableau ?? 'normal') }}>
                  {texte}
                </td>
              ))}
            </tr>
          </tfoot>
        )}
      </table>
      {p.derniere && (p.variante === 'visionneuse' || d.signable) && <Signature d={d} />}
      <footer class="talvik-a4__pied">
        <span>{p.variante === 'visionneuse' ? d.structure.nomOrganisme : ''}</span>
        <strong>{`A4 ${motOrientation(p.orientation)} · Page ${p.numero} / ${p.total}`}</strong>
      </footer>
    </article>
  );
}
