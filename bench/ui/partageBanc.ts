// Runs in the page: the main device's Wi-Fi exchange cycle (take, apply, build, publish) on the real
// IndexedDB engine, idle or with one collaborator change per cycle, with the publication of only what
// changed beside the whole snapshot built and sent each time. Bundled and injected by
// bench/ui/partage.ts; exposes window.bancPartage. With the desktop bridge present the publication
// and the take go to the real host; elsewhere a stand-in serialises the bridge's arguments as the
// bridge client does and counts the bytes.
import type { ContexteControleur, EtatCommun } from '../../app/domain/actions/contexte';
import { CATALOGUE } from '../../app/domain/catalogue/modules';
import { recalculerChamps } from '../../app/domain/catalogue/regles';
import { TOUS_LES_DROITS } from '../../app/domain/droits';
import { placerEnregistrements } from '../../app/domain/store/acces';
import { compterModules } from '../../app/domain/store/comptesModules';
import { ouvrirMagasin, type Magasin } from '../../app/domain/store/magasin';
import { structureDepuis } from '../../app/domain/structure/structure';
import { ControleurPartage, ETAT_PARTAGE_INITIAL, type EtatPartage } from '../../app/features/sharing/controleurPartage';
import { appliquerMutations } from '../../app/features/sharing/echange';
import { creerHotePartage, lireTirage, type HotePartage } from '../../app/features/sharing/hotePartage';
import { PublicationInstantane } from '../../app/features/sharing/instantane';
import type { MesuresCycle } from './bancTypes';

const module1 = CATALOGUE[0];


function enregistrement(i: number) {
  const exemple = module1.exemples[i % module1.exemples.length]!;
  return {
    ...recalculerChamps(module1, { ...exemple, numero_fiche: `ORD-2026-${i}` }),
    id: `banc-${i}`,
    op_uuid: `op-banc-${i}`,
    version_enregistrement: 1,
    cree_le: '2026-12-01T00:00:00.000Z',
    modifie_le: '2026-12-01T00:00:00.000Z',
    est_exemple: false,
    est_formation: i % 50 === 0,
  };
}

async function base(nom: string, n: number): Promise<Magasin> {
  await new Promise<void>((resolve) => {
    const r = indexedDB.deleteDatabase(nom);
    r.onsuccess = r.onerror = r.onblocked = () => resolve();
  });
  const magasin = await ouvrirMagasin({ nom });
  await placerEnregistrements(magasin, module1.table, Array.from({ length: n }, (_, i) => enregistrement(i)));
  return magasin;
}

/** The longest gap between two turns of a message loop: how long the thread was held at once. */
function surveillerBlocages() {
  const canal = new MessageChannel();
  let actif = true;
  let dernier = performance.now();
  let pire = 0;
  canal.port1.onmessage = () => {
    const maintenant = performance.now();
    pire = Math.max(pire, maintenant - dernier);
    dernier = maintenant;
    if (actif) canal.port2.postMessage(0);
  };
  canal.port2.postMessage(0);
  return () => {
    actif = false;
    canal.port1.close();
    return pire;
  };
}

let changement = 0;

/** `mode`: "repos" (no change) or "un" (one collaborator change per cycle); `entier`: the whole snapshot each time. */
export async function cycle(n: number, mode: 'repos' | 'un', entier: boolean, cycles: number): Promise<MesuresCycle> {
  const magasin = await base(`banc_partage_${n}`, n);
  const pont = typeof window.talvikHost !== 'undefined';
  let octets = 0;
  const reel = creerHotePartage(window.talvikHost, () => location.origin);
  const hote: HotePartage = {
    ...reel,
    present: true,
    tirer: async () => {
      const tirage = pont ? await reel.tirer() : lireTirage('{"mutations":[],"comptes_maj":null,"invitations_maj":null,"sessions":[],"revision":1}');
      if (mode === 'un') {
        changement += 1;
        const i = changement % n;
        tirage.mutations.push({
          type: 'upsert',
          table: module1.table,
          op_uuid: `op-change-${changement}`,
          utilisateur: 'ali',
          record: { ...enregistrement(i), est_formation: false, nom_client: `Client ${changement}`, op_uuid: `op-change-${changement}` },
        });
      }
      return tirage;
    },
    publier: async (texte) => {
      octets += texte.length;
      if (pont) return reel.publier(texte);
      JSON.stringify({ snapshotJson: texte });
      return { ok: true, revision: 1 };
    },
  };
  let etat: EtatCommun & EtatPartage = {
    utilisateur: 'patron',
    droits: TOUS_LES_DROITS,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    ...ETAT_PARTAGE_INITIAL,
    serveurWifi: { ...ETAT_PARTAGE_INITIAL.serveurWifi, actif: true },
  };
  const ctx: ContexteControleur<EtatPartage> = { etat: () => etat, modifier: (c) => (etat = { ...etat, ...c }), magasin: () => magasin };
  const memoire = { structure: structureDepuis(undefined), invitations: [] };
  const sansEffet = async () => {};
  const controleur = new ControleurPartage(ctx, {
    hote,
    memoire: () => memoire,
    rebaser: () => {},
    remplacerInvitations: sansEffet,
    relireComptes: sansEffet,
    ajusterComptesModules: () => {},
    minuterie: { repeter: () => () => {}, plusTard: () => () => {} },
  });
  // The whole snapshot goes out at the start either way; the cycles measured come after.
  const depart = new PublicationInstantane();
  const premiere = await depart.construire(magasin, memoire, true);
  await hote.publier(premiere.texte);
  await controleur.echanger();
  octets = 0;

  const durees: number[] = [];
  const arreter = surveillerBlocages();
  for (let c = 0; c < cycles; c += 1) {
    const debut = performance.now();
    if (entier) {
      // The anchor: take and apply as usual, then read, serialise and send everything.
      const tirage = await hote.tirer();
      // As the whole-snapshot exchange did: the counts read again after a written change.
      if ((await appliquerMutations(magasin, tirage.mutations)).ecrites > 0) await compterModules(magasin);
      const publication = await new PublicationInstantane().construire(magasin, memoire, true);
      await hote.publier(publication.texte);
    } else {
      await controleur.echanger();
    }
    durees.push(performance.now() - debut);
    // A breath between cycles, as the 2-second timer leaves.
    await new Promise((r) => setTimeout(r, 20));
  }
  const blocage = arreter();
  controleur.fermer();
  magasin.base.close();
  return {
    n,
    cycles,
    moyenne: durees.reduce((a, b) => a + b, 0) / durees.length,
    pire: Math.max(...durees),
    blocage,
    octets: octets / cycles,
    pont,
  };
}

declare global {
  interface Window {
    bancPartage: { cycle: typeof cycle };
    resultatBanc?: MesuresCycle | { erreur: string } | null;
  }
}

window.bancPartage = { cycle };
