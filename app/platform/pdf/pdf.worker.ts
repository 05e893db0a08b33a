// The PDF generator, off the page's thread: loads the generator and the four Roboto files on the first
// request, then turns each page description into the PDF's base64 text, telling the page how far it
// has got on long documents. The page keeps painting and taking input meanwhile.
import pdfMake from 'pdfmake/build/pdfmake';
import { creerAssemblage } from './assemblage';
import { materialiser, type PagePdf } from './description';
import { FICHIERS_POLICES, type MessageGenerateur, type ReponseGenerateur } from './protocole';

interface GenerateurPdfMake {
  addVirtualFileSystem(vfs: Record<string, string>): void;
  addFonts(polices: Record<string, Record<string, string>>): void;
  setProgressCallback(rappel: ((part: number) => void) | undefined): void;
  setUrlAccessPolicy(politique: (url: string) => boolean): void;
  createPdf(definition: object): { getBase64(): Promise<string> };
}

const generateur = pdfMake as unknown as GenerateurPdfMake;
let pret: Promise<void> | null = null;

function base64(octets: ArrayBuffer): string {
  const vue = new Uint8Array(octets);
  let binaire = '';
  for (let i = 0; i < vue.length; i += 0x8000) binaire += String.fromCharCode(...vue.subarray(i, i + 0x8000));
  return btoa(binaire);
}

async function charger(): Promise<void> {
  const vfs: Record<string, string> = {};
  await Promise.all(
    Object.values(FICHIERS_POLICES).map(async (fichier) => {
      // Served beside the page under the app's base; a `new URL(…, import.meta.url)` here would be
      // taken by the bundler for a file of the source tree.
      const reponse = await fetch(new URL(`${import.meta.env.BASE_URL}polices/${fichier}`, self.location.href));
      if (!reponse.ok) throw new Error(`police ${fichier} introuvable (${reponse.status})`);
      vfs[fichier] = base64(await reponse.arrayBuffer());
    }),
  );
  generateur.addVirtualFileSystem(vfs);
  generateur.addFonts({ Roboto: { ...FICHIERS_POLICES } });
  // Images come as data URLs only: the generator never fetches anything itself.
  generateur.setUrlAccessPolicy(() => false);
}

const assemblage = creerAssemblage();

async function produire(id: number, page: PagePdf): Promise<void> {
  const repondre = (reponse: ReponseGenerateur) => self.postMessage(reponse);
  try {
    pret ??= charger();
    await pret;
    let derniere = 0;
    generateur.setProgressCallback((part) => {
      // A few messages per document are enough for a progress bar.
      if (part - derniere < 0.05 && part < 1) return;
      derniere = part;
      repondre({ id, progression: part });
    });
    const texte = await generateur.createPdf(materialiser(page)).getBase64();
    repondre({ id, base64: texte });
  } catch (raison) {
    // A failed load is tried again by the next request.
    if (pret && !(await pret.then(() => true, () => false))) pret = null;
    repondre({ id, erreur: raison instanceof Error ? raison.message : String(raison) });
  }
}

self.onmessage = async (evenement: MessageEvent<MessageGenerateur>) => {
  const complet = assemblage.recevoir(evenement.data);
  if (complet) await produire(complet.id, complet.page);
};
