// The host functions over the bridge: arguments as the host takes them, its JSON-in-text answers
// read and checked, and the answers without a desktop host.
import { describe, expect, it } from 'vitest';
import { creerPontHoteEnMemoire } from '../../platform/pontHoteEnMemoire';
import { creerHotePartage, ETAT_SERVEUR_INITIAL, lireEtatServeur, lireTirage } from './hotePartage';

const SESSION = { token: 'a'.repeat(64), compte_id: 'c-1', identifiant: 'ali', nom_complet: 'Ali O.', role: 'operateur', device_label: 'Tél', derniere_activite_ms: 5 };

describe('lireEtatServeur', () => {
  it.each([
    ['JSON text of a running server', JSON.stringify({ actif: true, ip: '10.0.0.5', port: 47821, url_base: 'http://10.0.0.5:47821', sessions: [SESSION], revision: 9 }), { actif: true, port: 47821, url_base: 'http://10.0.0.5:47821', sessions: [SESSION], revision: 9 }],
    ['unreadable text', '{pas du json', { ...ETAT_SERVEUR_INITIAL }],
    ['nothing', null, { ...ETAT_SERVEUR_INITIAL }],
    ['wrong types and a port out of range', { actif: 'oui', port: 70000, revision: -1, sessions: [{ token: '' }, 3] }, { ...ETAT_SERVEUR_INITIAL }],
  ])('%s', (_cas, reponse, attendu) => {
    expect(lireEtatServeur(reponse)).toMatchObject(attendu);
  });
});

describe('lireTirage', () => {
  it('keeps well-formed mutations and says when the lists are absent', () => {
    const tirage = lireTirage(
      JSON.stringify({ mutations: [{ type: 'upsert', table: 't', record: { id: 'x' } }, 'bruit', { type: 'delete', table: 't', id: 7 }], comptes_maj: null }),
    );
    expect(tirage.mutations).toEqual([{ type: 'upsert', table: 't', record: { id: 'x' } }, { type: 'delete', table: 't' }]);
    expect(tirage).toMatchObject({ comptes_maj: null, invitations_maj: null, sessions: null, revision: null });
  });
});

describe('creerHotePartage', () => {
  it('sends the commands with their arguments and reads the answers', async () => {
    const pont = creerPontHoteEnMemoire({
      demarrer_serveur_wifi: () => JSON.stringify({ actif: true, ip: '192.168.1.20', port: 47821, url_base: 'http://192.168.1.20:47821', sessions: [], revision: 2 }),
      maj_snapshot_wifi: () => JSON.stringify({ ok: true, revision: 3 }),
      revoquer_session_wifi: () => null,
    });
    const hote = creerHotePartage(pont, () => 'http://127.0.0.1:9');
    expect((await hote.demarrer('{"tables":{}}')).url_base).toBe('http://192.168.1.20:47821');
    expect(await hote.publier('{}')).toEqual({ ok: true, revision: 3 });
    await hote.revoquer('jeton');
    expect(pont.appels.map((a) => [a.commande, JSON.parse(a.argsJson)])).toEqual([
      ['demarrer_serveur_wifi', { port: 47820, snapshotJson: '{"tables":{}}' }],
      ['maj_snapshot_wifi', { snapshotJson: '{}' }],
      ['revoquer_session_wifi', { token: 'jeton' }],
    ]);
  });

  it('passes a start error on, and reads a failing status as the stopped server', async () => {
    const pont = creerPontHoteEnMemoire({
      demarrer_serveur_wifi: () => {
        throw new Error("Impossible d'ouvrir le port Wi-Fi local : occupé");
      },
      etat_serveur_wifi: () => {
        throw new Error('panne');
      },
    });
    const hote = creerHotePartage(pont, () => '');
    await expect(hote.demarrer('{}')).rejects.toThrow("Impossible d'ouvrir le port Wi-Fi local : occupé");
    expect(await hote.etat()).toEqual({ ...ETAT_SERVEUR_INITIAL, sessions: [] });
  });

  it('without a desktop host answers as a stopped server, the start with the page address', async () => {
    const hote = creerHotePartage(undefined, () => 'http://127.0.0.1:47850');
    expect(hote.present).toBe(false);
    expect(await hote.demarrer('{}')).toEqual({ ...ETAT_SERVEUR_INITIAL, sessions: [], url_base: 'http://127.0.0.1:47850' });
    expect(await hote.publier('{}')).toEqual({ ok: false, revision: 0 });
    expect(await hote.tirer()).toMatchObject({ mutations: [], sessions: [], revision: 0 });
    expect(await hote.arreter()).toEqual({ ok: true });
    expect(await hote.revoquer('x')).toEqual({ ok: true });
  });
});
