// Bridge client against the in-memory host: argument text, answer parsing and error propagation.
import { describe, expect, it } from 'vitest';
import { hoteImprime, hotePresent, invoquerHote, type PontHote } from './hostBridge';
import { creerPontHoteEnMemoire } from './pontHoteEnMemoire';

describe('hotePresent', () => {
  it('is true only when a bridge exists', () => {
    expect(hotePresent(creerPontHoteEnMemoire({}))).toBe(true);
    expect(hotePresent(undefined)).toBe(false);
    expect(hotePresent(null as unknown as undefined)).toBe(false);
  });

  it('finds no bridge outside a page', () => {
    expect(hotePresent()).toBe(false);
  });

  it("leaves printing to the browser under browser mode's bridge", () => {
    const fenetre = creerPontHoteEnMemoire({});
    const navigateur: PontHote = { modeNavigateur: true, invoke: fenetre.invoke.bind(fenetre) };
    expect([hoteImprime(fenetre), hoteImprime(navigateur), hoteImprime(undefined)]).toEqual([true, false, false]);
  });
});

describe('invoquerHote', () => {
  it('sends the arguments as JSON text in their own key order', async () => {
    const pont = creerPontHoteEnMemoire({ enregistrer_fichier_local: () => '/tmp/a.pdf' });
    const args = { ouvrirApres: false, nomFichier: 'été.pdf', contenuBase64: '', dossierApp: 'TALVIK' };
    await invoquerHote('enregistrer_fichier_local', args, pont);
    expect(pont.appels).toEqual([
      {
        commande: 'enregistrer_fichier_local',
        argsJson: '{"ouvrirApres":false,"nomFichier":"été.pdf","contenuBase64":"","dossierApp":"TALVIK"}',
      },
    ]);
  });

  it.each([
    ['a path', '/root/Documents/TALVIK Garolan Pro/a.pdf'],
    ['null', null],
    ['an ordered object', { b: 1, a: { d: 2, c: 3 } }],
  ])('parses %s from the JSON answer', async (_cas, valeur) => {
    const pont = creerPontHoteEnMemoire({ etat_serveur_wifi: () => valeur });
    const recu = await invoquerHote('etat_serveur_wifi', {}, pont);
    expect(recu).toEqual(valeur);
    if (valeur && typeof valeur === 'object') expect(JSON.stringify(recu)).toBe(JSON.stringify(valeur));
  });

  it("rejects with the command's own error text", async () => {
    const pont = creerPontHoteEnMemoire({
      enregistrer_fichier_local: () => {
        throw new Error('Accès refusé au dossier Documents');
      },
    });
    const args = { dossierApp: 'TALVIK', nomFichier: 'a.pdf', contenuBase64: '', ouvrirApres: false };
    await expect(invoquerHote('enregistrer_fichier_local', args, pont)).rejects.toThrow(
      /^Accès refusé au dossier Documents$/,
    );
  });

  it('turns a non-Error rejection into an Error with that text', async () => {
    const pont: PontHote = { invoke: () => Promise.reject('disque plein') };
    const erreur = await invoquerHote('etat_serveur_wifi', {}, pont).catch((e: unknown) => e);
    expect(erreur).toBeInstanceOf(Error);
    expect((erreur as Error).message).toBe('disque plein');
  });

  it.each([
    ['text that is not JSON', 'pas du json', /illisible/],
    ['a value that is not text', { objet: true }, /inattendue/],
  ])('rejects an answer that is %s', async (_cas, reponse, motif) => {
    const pont = { invoke: () => Promise.resolve(reponse) } as unknown as PontHote;
    await expect(invoquerHote('etat_serveur_wifi', {}, pont)).rejects.toThrow(motif);
  });

  it('rejects without a host', async () => {
    await expect(invoquerHote('etat_serveur_wifi', {}, undefined)).rejects.toThrow(/Hôte TALVIK absent/);
  });
});
