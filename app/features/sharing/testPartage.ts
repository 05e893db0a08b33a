// A stand-in for the desktop host's Wi-Fi side in tests: it keeps what the publications lay down
// (whole `tables`, or `tables_modifiees` one table at a time, the pending changes laid over them as
// the host does), hands over queued mutations, and answers a start with a chosen port.
import type { EtatServeurWifi, HotePartage, MutationWifi, ReponseTirage, SessionWifi } from './hotePartage';

type Enregistrement = Record<string, unknown>;

export interface HoteDeTest extends HotePartage {
  tables: Record<string, Enregistrement[]>;
  publications: Array<Record<string, unknown>>;
  file: MutationWifi[];
  comptesMaj: Enregistrement[] | null;
  invitationsMaj: unknown[] | null;
  sessions: SessionWifi[];
  revoquees: string[];
  /** Port the next start binds (47821 when 47820 is taken). */
  portLibre: number;
  echecDemarrage: string | null;
  echecRevocation: boolean;
  /** A collaborator's change accepted by the server: in its tables at once, pending for the take. */
  accepter(mutation: MutationWifi): void;
}

function poser(records: Enregistrement[], mutation: MutationWifi): Enregistrement[] {
  if (mutation.type === 'upsert' && mutation.record) {
    const id = mutation.record.id;
    const i = records.findIndex((r) => r.id === id);
    return i >= 0 ? records.map((r, j) => (j === i ? mutation.record! : r)) : [...records, mutation.record];
  }
  return records.filter((r) => r.id !== mutation.id);
}

export function creerHoteDeTest(): HoteDeTest {
  let revision = 1;
  let actif = false;
  let enAttente: MutationWifi[] = [];
  const hote: HoteDeTest = {
    present: true,
    tables: {},
    publications: [],
    file: [],
    comptesMaj: null,
    invitationsMaj: null,
    sessions: [],
    revoquees: [],
    portLibre: 47820,
    echecDemarrage: null,
    echecRevocation: false,
    accepter: (mutation) => {
      hote.tables[mutation.table] = poser(hote.tables[mutation.table] ?? [], mutation);
      hote.file.push(mutation);
      enAttente.push(mutation);
      revision += 1;
    },
    demarrer: async (texte) => {
      if (hote.echecDemarrage) throw new Error(hote.echecDemarrage);
      publier(texte);
      actif = true;
      return statut();
    },
    arreter: async () => {
      actif = false;
      return { ok: true };
    },
    etat: async () => statut(),
    publier: async (texte) => {
      publier(texte);
      return { ok: true, revision };
    },
    tirer: async (): Promise<ReponseTirage> => {
      const mutations = hote.file;
      enAttente = [];
      hote.file = [];
      const reponse = { mutations, comptes_maj: hote.comptesMaj, invitations_maj: hote.invitationsMaj, sessions: hote.sessions, revision };
      hote.comptesMaj = null;
      hote.invitationsMaj = null;
      return reponse;
    },
    revoquer: async (token) => {
      if (hote.echecRevocation) throw new Error('hôte indisponible');
      hote.revoquees.push(token);
      return { ok: true };
    },
  };
  function statut(): EtatServeurWifi {
    return {
      actif,
      ip: '192.168.1.20',
      port: hote.portLibre,
      url_base: actif ? `http://192.168.1.20:${hote.portLibre}` : '',
      sessions: hote.sessions,
      revision,
    };
  }
  function publier(texte: string) {
    const instantane = JSON.parse(texte) as Record<string, unknown>;
    hote.publications.push(instantane);
    const laisser = (nom: string, records: Enregistrement[]) =>
      (hote.tables[nom] = enAttente.filter((m) => m.table === nom).reduce(poser, records));
    if (instantane.tables) {
      hote.tables = {};
      for (const [nom, records] of Object.entries(instantane.tables as Record<string, Enregistrement[]>)) laisser(nom, records);
    }
    for (const [nom, records] of Object.entries((instantane.tables_modifiees ?? {}) as Record<string, Enregistrement[]>)) laisser(nom, records);
    const modifies = (instantane.enregistrements_modifies ?? {}) as Record<string, { maj: Enregistrement[]; supprimes: string[] }>;
    for (const [nom, { maj, supprimes }] of Object.entries(modifies)) {
      let records = hote.tables[nom] ?? [];
      for (const id of supprimes) records = poser(records, { type: 'delete', table: nom, id });
      for (const record of maj) records = poser(records, { type: 'upsert', table: nom, record });
      const touches = new Set([...supprimes, ...maj.map((r) => r.id)]);
      hote.tables[nom] = enAttente.filter((m) => m.table === nom && touches.has(m.type === 'delete' ? m.id : m.record?.id)).reduce(poser, records);
    }
    revision += 1;
  }
  return hote;
}
