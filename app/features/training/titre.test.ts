// The certificate and the diploma as PDF files read back by outside tools: one page, Roboto, the
// texts in place, the three issuer pictures embedded; page 1 rendered for a person to look at.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { outil, pdfDeTest } from '../documents/testPdf';
import { composerTitre, nomFichierTitre, type DemandeTitre, type ImagesEmetteur } from './compositionTitre';
import { EMETTEUR } from './emetteur';

const outilsPresents = (() => {
  try {
    for (const o of ['pdftotext', 'pdfimages']) execFileSync(o, ['-v'], { stdio: 'ignore' });
    execFileSync('rsvg-convert', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();

function png(nom: string): string {
  const octets = execFileSync('rsvg-convert', ['--format', 'png', `assets/medias/emetteur/${nom}.svg`]);
  return `data:image/png;base64,${octets.toString('base64')}`;
}

const certificat: DemandeTitre = {
  typeTitre: 'certificat',
  apprenant: 'Awa Diallo',
  moduleNom: 'Factures réparations',
  note: 16,
  dateReussite: '13/12/2026',
  dateDelivrance: '13/12/2026',
  reference: 'CERT-GRL-MODULE1-8013',
};
const diplome: DemandeTitre = { typeTitre: 'diplome', apprenant: 'Awa Diallo', dateReussite: '13/12/2026', dateDelivrance: '14/12/2026', reference: 'DIPL-GRL-0042' };

describe.skipIf(!outilsPresents)('title PDFs', () => {
  const images: ImagesEmetteur = outilsPresents ? { logo: png('logo'), signature: png('signature'), cachet: png('cachet') } : { logo: '', signature: '', cachet: '' };

  it.each([
    [certificat, 'Certificat-TALVIK-CERT-GRL-MODULE1-8013.pdf', ['CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE', 'Module validé', 'Factures réparations — Note 16/20', '(seuil requis : 14/20)']],
    [diplome, 'Diplome-TALVIK-DIPL-GRL-0042.pdf', ['DIPLÔME OFFICIEL TALVIK DE FIN DE FORMATION', 'Parcours validé', 'Intégralité des 5 modules métier', 'ensemble des 5 modules']],
  ] as const)('%o', async (demande, nomFichier, textes) => {
    expect(nomFichierTitre(demande)).toBe(nomFichier);
    const chemin = await pdfDeTest(composerTitre(demande, images), nomFichier);
    expect(Number(/Pages:\s+(\d+)/.exec(outil('pdfinfo', chemin))?.[1])).toBe(1);
    const texte = outil('pdftotext', chemin, '-').replace(/\s+/g, ' ');
    for (const attendu of [
      ...textes,
      `Réf. : ${demande.reference}`,
      `Délivré le : ${demande.dateDelivrance}`,
      'Décerné à Awa Diallo',
      `Fait à Brazzaville, le ${demande.dateDelivrance}`,
      'POUR TALVIK',
      EMETTEUR.titreSignataire,
      EMETTEUR.nomSignataire,
      `Réf. ${demande.reference} · Page 1 / 1`,
      `TALVIK — ${EMETTEUR.slogan}`,
      'TALVIK Garolan Pro (v1.0.1)',
    ]) {
      expect(texte).toContain(attendu);
    }
    const listees = outil('pdfimages', '-list', chemin).trim().split('\n').slice(2);
    // Columns: page, num, type (image, or smask for a picture's transparency), width, height, …
    const tailles = listees.map((l) => l.trim().split(/\s+/)).filter((c) => c[2] === 'image').map((c) => `${c[3]}x${c[4]}`);
    expect(tailles.sort()).toEqual(['292x147', '440x442', '460x356']);
    mkdirSync('test-output/documents', { recursive: true });
    outil('pdftoppm', '-png', '-r', '60', '-singlefile', chemin, `test-output/documents/${demande.typeTitre}`);
    expect(readFileSync(`test-output/documents/${demande.typeTitre}.png`).length).toBeGreaterThan(1000);
  });
});
