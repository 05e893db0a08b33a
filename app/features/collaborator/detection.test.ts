// Detection from the page address, the host marker and the info route; the invite code's digits;
// the device label from the browser's identification text.
import { describe, expect, test } from 'vitest';
import type { ReponseHttp } from './client';
import { chiffresCode, detecter, libelleAppareil, type PageObservee } from './detection';

const INFO_JSON: ReponseHttp = {
  status: 200,
  typeContenu: 'application/json; charset=utf-8',
  texte: JSON.stringify({ mode_principal: true, app_nom: 'TALVIK Garolan Pro', app_version: '1.0.1', structure_nom: 'Garage du Centre', revision: 7 }),
};
const PAGE_HTML: ReponseHttp = { status: 200, typeContenu: 'text/html', texte: '<!doctype html>' };
const SANS_MODE: ReponseHttp = { status: 200, typeContenu: 'application/json', texte: '{"ok":true}' };
const INTROUVABLE: ReponseHttp = { status: 404, typeContenu: 'text/plain', texte: '' };

const page = (chemin: string, recherche: string, marquee: boolean, sousHote = false): PageObservee => ({ chemin, recherche, marquee, sousHote });

describe('detection', () => {
  test.each([
    // name, page, info answer (null = network error, undefined = must not be asked), collaborator?
    ['desktop window, plain address', page('/index.html', '', false, true), undefined, false],
    ['desktop window, even marked', page('/', '', true, true), undefined, false],
    ['browser mode: no marker, no join path', page('/', '', false), undefined, false],
    ['marked page, main device answers', page('/', '', true), INFO_JSON, true],
    ['marked page, network error', page('/', '', true), null, false],
    ['join path, network error', page('/rejoindre-equipe', '', true), null, true],
    ['invite only, info 404', page('/', '?invite=482913', false), INTROUVABLE, true],
    ['marked page, info 404', page('/', '', true), INTROUVABLE, false],
    ['join path, info answers a page', page('/rejoindre-equipe', '?invite=1', true), PAGE_HTML, false],
    ['join path, JSON without mode_principal', page('/rejoindre-equipe', '', true), SANS_MODE, true],
    ['desktop window opened on the invitation link', page('/rejoindre-equipe', '?invite=482913', false, true), INFO_JSON, true],
  ] as const)('%s', async (_nom, p, reponse, attendu) => {
    let demandes = 0;
    const resultat = await detecter(p, async () => {
      demandes++;
      return reponse ?? null;
    });
    expect(resultat.estSecondaire).toBe(attendu);
    if (reponse === undefined) expect(demandes).toBe(0);
  });

  test('the main device answers with its names, and the invite parameter is kept trimmed', async () => {
    const d = await detecter(page('/rejoindre-equipe', '?invite=%20482913%20', true), async () => INFO_JSON);
    expect(d).toEqual({
      estSecondaire: true,
      inviteParam: '482913',
      info: { app_nom: 'TALVIK Garolan Pro', app_version: '1.0.1', structure_nom: 'Garage du Centre', revision: 7 },
    });
  });
});

test.each([
  ['12a345b6', '123456'],
  ['482913', '482913'],
  ['48 29 13 77', '482913'],
  ['abc', ''],
])('invite %j fills the code field with %j', (invite, code) => {
  expect(chiffresCode(invite)).toBe(code);
});

test.each([
  ['Mozilla/5.0 (Linux; ANDROID 14; Pixel 8)', 'Téléphone / Tablette Android'],
  ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone / iPad'],
  ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Ordinateur Windows'],
  ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Ordinateur Mac'],
  ['Mozilla/5.0 (X11; Linux x86_64)', 'Navigateur collaborateur'],
])('device label of %s', (agent, libelle) => {
  expect(libelleAppareil(agent)).toBe(libelle);
});
