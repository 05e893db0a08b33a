// For tests: the same page description made into a PDF by the generator's Node build, with the
// system's Roboto files, written to a temporary folder so outside tools (qpdf, pdffonts, pdftotext,
// pdftoppm) can read it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { materialiser, type PagePdf } from '../../platform/pdf/description';
import { FICHIERS_POLICES } from '../../platform/pdf/protocole';

const DOSSIER_ROBOTO = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF';

interface GenerateurNode {
  addFonts(polices: object): void;
  setUrlAccessPolicy(politique: (url: string) => boolean): void;
  setLocalAccessPolicy(politique: (chemin: string) => boolean): void;
  createPdf(definition: object): { getBuffer(): Promise<Uint8Array> };
}

let generateur: GenerateurNode | undefined;

function charger(): GenerateurNode {
  if (generateur) return generateur;
  const g = createRequire(import.meta.url)('pdfmake') as GenerateurNode;
  g.addFonts({ Roboto: Object.fromEntries(Object.entries(FICHIERS_POLICES).map(([k, f]) => [k, join(DOSSIER_ROBOTO, f)])) });
  g.setUrlAccessPolicy(() => false);
  g.setLocalAccessPolicy((chemin) => chemin.startsWith(DOSSIER_ROBOTO));
  generateur = g;
  return g;
}

export async function pdfDeTest(page: PagePdf, nom = 'document.pdf'): Promise<string> {
  const octets = await charger().createPdf(materialiser(page)).getBuffer();
  const chemin = join(mkdtempSync(join(tmpdir(), 'garolan-pdf-')), nom);
  writeFileSync(chemin, octets);
  return chemin;
}

/** Runs an outside tool and answers its standard output. */
export const outil = (commande: string, ...args: string[]): string =>
  execFileSync(commande, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
