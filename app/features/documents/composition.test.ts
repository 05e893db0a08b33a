// The PDF page of a document: sizes, margins, paddings and lines chosen by the page rules, the
// signature block's variants and the footer.
import { describe, expect, it } from 'vitest';
import { STRUCTURE_PAR_DEFAUT, type Structure } from '../../domain/structure/structure';
import type { DescriptionDocument } from './description';
import { composerPage, margesCellule, paddingTableau, taillePoliceTableau } from './composition';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';

function document(changement: Partial<DescriptionDocument> = {}, structure: Partial<Structure> = {}): DescriptionDocument {
  return {
    titre: 'Ordre de réparation',
    dateDocument: '13/12/2026',
    structure: { ...STRUCTURE_PAR_DEFAUT, ...structure },
    entetes: ['A', 'B'],
    lignes: [['1', '2'], ['3', '4'], ['5', '6']],
    signable: true,
    ...changement,
  };
}

const texte = (valeur: unknown): string => JSON.stringify(valeur);

describe('table rules', () => {
  it.each([
    ['landscape', 8, 8],
    ['landscape', 7, 8.5],
    ['portrait', 6, 8.2],
    ['portrait', 5, 9],
    ['portrait', 0, 9],
  ] as const)('%s with %i columns: font %d', (orientation, colonnes, taille) => {
    expect(taillePoliceTableau(orientation, colonnes)).toBe(taille);
  });

  it.each([
    ['top', 'confort', [0, 0, 0, 8]],
    ['bottom', 'compact', [0, 3, 0, 0]],
    ['middle', 'confort', [0, 4, 0, 4]],
    ['middle', 'normal', undefined],
  ] as const)('cell %s / %s: margins %j', (v, pad, marges) => {
    expect(margesCellule({ v, pad })).toEqual(marges);
  });

  it.each([
    ['compact', 'portrait', 3.5],
    ['normal', 'portrait', 4.5],
    ['confort', 'portrait', 7],
    ['normal', 'landscape', 5],
  ] as const)('%s in %s: side padding %d', (densite, orientation, horizontal) => {
    expect(paddingTableau(densite, orientation).horizontal).toBe(horizontal);
  });
});

describe('composerPage', () => {
  it('frames the page: A4, margins, stripe 74 % blue, title in capitals, footer per page', () => {
    for (const [orientation, bleu, or] of [['portrait', 399, 140], ['landscape', 582, 204]] as const) {
      const page = composerPage(document({ orientation }));
      expect([page.pageOrientation, page.pageMargins]).toEqual([orientation, [28, 28, 28, 42]]);
      const bande = (page.content[0] as { canvas: { w: number }[] }).canvas;
      expect(bande.map((r) => r.w)).toEqual([bleu, or]);
      expect(page.piedDePage?.droite).toBe(`A4 ${orientation === 'portrait' ? 'Portrait' : 'Paysage'} · Page {page} sur {pages}`);
    }
    expect(texte(composerPage(document()).content)).toContain('"ORDRE DE RÉPARATION"');
  });

  it('header repeated, rows never split, second rows filled, totals row last', () => {
    const page = composerPage(document({ ligneTotaux: ['TOTAL (3)', '12'] }));
    const t = page.content[4] as { table: { headerRows: number; dontBreakRows: boolean; body: { fillColor?: string; bold?: boolean }[][] } };
    expect([t.table.headerRows, t.table.dontBreakRows]).toEqual([1, true]);
    expect(t.table.body.map((ligne) => ligne[0]!.fillColor)).toEqual(['#1D3F91', undefined, '#F8FAFC', undefined, '#E4E7EC']);
  });

  it.each<[string, Partial<Structure>, string[], string[]]>([
    ['no images: room for a handwritten signature', {}, ['Signature et cachet', 'Le Responsable'], ['Signature importée']],
    [
      'signature switched on and set',
      { apposerSignature: true, signatureDataUrl: PNG, signataireTitre: 'M.', signataireNom: 'Kossi' },
      ['Signature importée', 'M. Kossi'],
      ['Signature et cachet'],
    ],
    ['signature switched on, no image', { apposerSignature: true }, ['Signature et cachet'], ['Signature importée']],
    ['empty city and function', { villeSignature: '', signataireFonction: '' }, ['Fait à ________, le 13/12/2026', 'Le Responsable'], []],
  ])('signature block: %s', (_cas, structure, presents, absents) => {
    const bloc = texte(composerPage(document({}, structure)).content.at(-1));
    for (const mot of presents) expect(bloc).toContain(mot);
    for (const mot of absents) expect(bloc).not.toContain(mot);
    expect(bloc).toContain('"unbreakable":true');
  });

  it('the logo only when switched on and set; no signature block on a blank form', () => {
    expect(texte(composerPage(document({}, { afficherLogo: true })).content[1])).not.toContain('"image"');
    expect(texte(composerPage(document({}, { afficherLogo: true, logoDataUrl: PNG })).content[1])).toContain(PNG);
    expect(composerPage(document({ signable: false })).content).toHaveLength(5);
  });
});
