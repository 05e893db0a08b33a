// Runs in the page: the encrypted backup's export and restore of n records through the app's own
// code, step by step, beside the floor of the same engine: the same records written and read by bare
// IndexedDB calls, and the file's Blob read with no parsing. Bundled and injected by
// bench/ui/sauvegarde.ts; exposes window.bancSauvegarde. With the desktop bridge present the file
// goes to the real host (the request body on talvik://app/__hote/…); elsewhere it becomes the
// download's Blob, as in the browser.
import { CATALOGUE } from '../../app/domain/catalogue/modules';
import { placerEnregistrements } from '../../app/domain/store/acces';
import { ouvrirMagasin, type Magasin } from '../../app/domain/store/magasin';
import { chiffrerSauvegarde, dechiffrerSauvegarde } from '../../app/features/backup/chiffrement';
import { octetsContenu, planDepuisContenu } from '../../app/features/backup/contenu';
import { sourceDepuisFichier } from '../../app/features/backup/controleurSauvegarde';
import { LecteurFichier, ecrireFichierEntier, fichierDepuis } from '../../app/features/backup/fichier';
import { livrerSauvegarde } from '../../app/features/backup/livraison';
import { appliquerRestauration, lireTablesModules } from '../../app/features/backup/restauration';
import { accepteCorps } from '../../app/platform/livraisonOctets';
import type { Etapes, ResultatSauvegarde } from './bancTypes';

const PHRASE = 'phrase du banc 2026';

let magasin: Magasin;

async function effacer(nom: string): Promise<void> {
  await new Promise<void>((ok) => {
    const r = indexedDB.deleteDatabase(nom);
    r.onsuccess = r.onerror = r.onblocked = () => ok();
  });
}

function chronometre(): { etapes: Etapes; marquer(nom: string): void } {
  const etapes: Etapes = {};
  let t = performance.now();
  return {
    etapes,
    marquer(nom) {
      const m = performance.now();
      etapes[nom] = (etapes[nom] ?? 0) + m - t;
      t = m;
    },
  };
}

const attendre = (r: IDBRequest | IDBTransaction) =>
  new Promise<void>((ok, ko) => {
    if (r instanceof IDBTransaction) {
      r.oncomplete = () => ok();
      r.onabort = r.onerror = () => ko(r.error);
    } else {
      r.onsuccess = () => ok();
      r.onerror = () => ko(r.error);
    }
  });

const banc = {
  async preparer(n: number): Promise<void> {
    await effacer(`banc_sauvegarde_${n}`);
    magasin = await ouvrirMagasin({ nom: `banc_sauvegarde_${n}` });
    for (const module of CATALOGUE) {
      const lignes = [];
      for (let i = 0; i < n / CATALOGUE.length; i++) {
        const exemple = module.exemples[i % module.exemples.length]!;
        lignes.push({
          ...exemple,
          id: `${module.id}-${i}`,
          op_uuid: `op-${module.id}-${i}`,
          version_enregistrement: 1,
          cree_le: '2026-11-29T08:00:00.000Z',
          modifie_le: '2026-11-29T08:00:00.000Z',
          est_exemple: false,
          est_formation: false,
        });
      }
      await placerEnregistrements(magasin, module.table, lignes);
    }
  },

  async mesurer(n: number): Promise<ResultatSauvegarde> {
    const pont = window.talvikHost;
    const ex = chronometre();
    const tables = await lireTablesModules(magasin);
    ex.marquer('lecture');
    const contenu = octetsContenu(new Date().toISOString(), {}, tables);
    ex.marquer('contenu JSON');
    let etape = 'derivation';
    const fichier = await chiffrerSauvegarde(contenu, PHRASE, {
      surEtape: (e) => {
        ex.marquer(etape);
        etape = e;
      },
    });
    ex.marquer(etape);
    const morceaux = [ecrireFichierEntier(fichier)];
    ex.marquer('serialisation');
    // The window: the app's delivery to the real host. The browser: the download's Blob (the click
    // on its link is not timed).
    let livraison = 'Blob du téléchargement';
    if (accepteCorps(pont)) {
      const r = await livrerSauvegarde(`grl-sauvegarde-banc-${n}.talvik.json`, 'application/json', morceaux, false);
      if (!r.ok) throw new Error(r.message);
      livraison = 'hôte (corps de requête)';
      ex.marquer('livraison');
    }
    // In the window this Blob stands for the file picked for the restore, outside the export's time.
    const blob = new Blob(morceaux, { type: 'application/json' });
    if (!accepteCorps(pont)) ex.marquer('livraison');
    // The window's transport alone: the same body posted without the run's token, which the host
    // refuses (403) without reading it.
    const transport = chronometre();
    if (accepteCorps(pont)) {
      const refus = await fetch('talvik://app/__hote/enregistrer_fichier_local', {
        method: 'POST',
        body: morceaux[0]!,
        headers: { 'X-Talvik-Arguments': encodeURIComponent('{"dossierApp":"T","nomFichier":"x.json","ouvrirApres":false}') },
      });
      await refus.text();
      transport.marquer(`même corps refusé (${refus.status})`);
    }
    morceaux.length = 0;
    // A Blob just made is still being handed to the engine's blob store; its first read waits for
    // that. A picked file is on disk already, so the restore starts once this Blob is ready.
    const pret = chronometre();
    await blob.slice(blob.size - 1).arrayBuffer();
    pret.marquer('Blob du banc prêt');

    const re = chronometre();
    const lecteur = new LecteurFichier();
    for await (const m of sourceDepuisFichier(blob).morceaux()) lecteur.ajouter(m);
    const lu = fichierDepuis(lecteur.terminer());
    re.marquer('lecture');
    let etapeR = 'derivation';
    const clair = await dechiffrerSauvegarde(lu, PHRASE, {
      surEtape: (e) => {
        re.marquer(etapeR);
        etapeR = e;
      },
    });
    re.marquer(etapeR);
    const plan = planDepuisContenu(clair);
    re.marquer('analyse');
    const r = await appliquerRestauration(magasin, plan, 'banc');
    re.marquer('ecriture');

    // The floor: the same work with nothing of the app's between the engine and the bytes.
    const pl = chronometre();
    for await (const m of sourceDepuisFichier(blob).morceaux()) void m;
    pl.marquer('lecture Blob seule');
    const nomNu = `banc_sauvegarde_nu_${n}`;
    await effacer(nomNu);
    const nu = await ouvrirMagasin({ nom: nomNu });
    pl.marquer('ouverture');
    const noms = plan.tables.map((t) => t.table);
    nu.base.close();
    const brute = await new Promise<IDBDatabase>((ok, ko) => {
      const o = indexedDB.open(nomNu);
      o.onsuccess = () => ok(o.result);
      o.onerror = () => ko(o.error);
    });
    const ecriture = brute.transaction(noms, 'readwrite');
    for (const { table, enregistrements } of plan.tables) {
      const store = ecriture.objectStore(table);
      store.clear();
      for (const e of enregistrements) store.put(e);
    }
    await attendre(ecriture);
    pl.marquer('IndexedDB put nu');
    const lecture = brute.transaction(noms, 'readonly');
    await Promise.all(noms.map((t) => attendre(lecture.objectStore(t).getAll())));
    pl.marquer('IndexedDB getAll nu');
    brute.close();
    await effacer(nomNu);
    return {
      octetsContenu: contenu.length,
      octetsFichier: blob.size,
      livraison,
      export: ex.etapes,
      restauration: re.etapes,
      plancher: { ...transport.etapes, ...pret.etapes, ...pl.etapes },
      lignesRestaurees: r.lignes,
    };
  },
};

declare global {
  interface Window {
    bancSauvegarde: typeof banc;
  }
}
window.bancSauvegarde = banc;
