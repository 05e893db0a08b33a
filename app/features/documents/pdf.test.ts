// The PDFs themselves, read back by outside tools: well formed (qpdf), Roboto embedded (pdffonts),
// pages, footers, the repeated header row and the totals read in the text (pdftotext), and page 1
// of each kind rendered (pdftoppm) under test-output/documents/ for a person to look at.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { recalculerChamps } from '../../domain/catalogue/regles';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { miseEnPageVide } from '../../domain/documents/miseEnPage';
import { STRUCTURE_PAR_DEFAUT } from '../../domain/structure/structure';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import { composerPage } from './composition';
import { etatEnregistrements, ficheEnregistrement, ficheVierge } from './construction';
import { outil, pdfDeTest } from './testPdf';

const outilsPresents = (() => {
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
    execFileSync('qpdf', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();

const contexte = { structure: { ...STRUCTURE_PAR_DEFAUT, nomOrganisme: 'Garage Espoir' }, aujourdhui: '13/12/2026' };
const module5 = trouverModule('module5');

/** n cash-book lines of 1,000 × (i + 1) FCFA each. */
function caisse(n: number): EnregistrementMetier[] {
  const [modele] = exemplesStockes('module5');
  return Array.from({ length: n }, (_, i) => ({
    ...recalculerChamps(module5, { ...modele!, numero_piece: `CAI-${String(i + 1).padStart(4, '0')}`, montant_entree: 1000 * (i + 1) }),
    id: `c${i}`,
  }));
}

const pages = (chemin: string) => Number(/Pages:\s+(\d+)/.exec(outil('pdfinfo', chemin))?.[1]);
const textePage = (chemin: string, page: number) => outil('pdftotext', '-layout', '-f', String(page), '-l', String(page), chemin, '-');

function rendre(chemin: string, nom: string) {
  mkdirSync('test-output/documents', { recursive: true });
  outil('pdftoppm', '-png', '-r', '70', '-f', '1', '-l', '1', '-singlefile', chemin, `test-output/documents/${nom}`);
}

describe.skipIf(!outilsPresents)('PDF files', () => {
  it('a three-page portrait statement: valid, Roboto embedded, header on every page, totals once at the end', async () => {
    // Enough lines for three pages with the sample's texts.
    const lignes = caisse(32);
    const d = etatEnregistrements(module5, lignes, { titre: `État — ${module5.nom}`, orientation: 'portrait', miseEnPage: miseEnPageVide() }, contexte);
    const chemin = await pdfDeTest(composerPage(d), 'etat.pdf');
    expect(outil('qpdf', '--check', chemin)).toContain('No syntax or stream encoding errors');
    const polices = outil('pdffonts', chemin);
    for (const police of ['Roboto-Regular', 'Roboto-Medium']) expect(polices).toMatch(new RegExp(`\\+${police}\\s+CID TrueType\\s+Identity-H\\s+yes`));
    expect(pages(chemin)).toBe(3);
    const somme = (lignes.length * (lignes.length + 1) * 1000) / 2;
    for (const page of [1, 2, 3]) {
      const texte = textePage(chemin, page);
      expect(texte).toContain(`A4 Portrait · Page ${page} sur 3`);
      expect(texte).toMatch(/N° pièce caisse\s+Date opération/);
      expect(texte.includes('TOTAL (32)')).toBe(page === 3);
    }
    // The no-break space of the amount comes out of the text tool as a plain one.
    expect(textePage(chemin, 3)).toMatch(new RegExp(`TOTAL \\(32\\)[^\\n]*${String(somme).replace(/\B(?=(\d{3})+$)/g, '\\s')} FCFA`));
    rendre(chemin, 'etat-portrait');
  });

  it('a landscape record sheet and a blank form', async () => {
    const [r1] = exemplesStockes('module1');
    const fiche = await pdfDeTest(composerPage(ficheEnregistrement(trouverModule('module1'), r1!, 'landscape', contexte)), 'fiche.pdf');
    expect(outil('qpdf', '--check', fiche)).toContain('No syntax or stream encoding errors');
    const texte = textePage(fiche, 1);
    expect(texte).toContain('ORDRE DE RÉPARATION');
    expect(texte).toMatch(/Rubrique\s+Information\s+Rubrique\s+Information/);
    expect(texte).toContain('Réf. : REP-GRL-001');
    expect(texte).toContain('A4 Paysage · Page 1 sur 1');
    rendre(fiche, 'fiche-paysage');

    const vierge = await pdfDeTest(composerPage(ficheVierge(trouverModule('module1'), 'portrait', contexte)), 'vierge.pdf');
    const grille = textePage(vierge, 1);
    expect(grille).toMatch(/Repère.*Reporté\s+Réf\. app/s);
    expect(grille.match(/\[ ?\]/g)).toHaveLength(12);
    expect(grille).not.toContain('Signature et cachet');
    rendre(vierge, 'fiche-vierge-portrait');
  });
});
