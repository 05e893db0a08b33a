// Automatic backups end to end on a fake store and an in-memory folder: the file restores with the
// normal restore, a file that does not read back as written is caught, removed and rotates nothing,
// the phrase is never stored, and the runs at closing and every N hours.
import { describe, expect, it } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { droitsDuRole } from '../../domain/droits';
import { placerEnregistrements } from '../../domain/store/acces';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { creerMagasinMemoire, type MagasinCles } from '../../platform/magasinCles';
import { chiffrerSauvegarde } from '../backup/chiffrement';
import { ecrireFichierEntier } from '../backup/fichier';
import { ITERATIONS, PHRASE, T1, garage, monter as monterRestauration, photo, restaurer } from '../backup/testSauvegarde';
import {
  CLE_REGLAGES_AUTO,
  CLE_VERIFIEE_AUTO,
  ControleurSauvegardeAuto,
  ETAT_SAUVEGARDE_AUTO_INITIAL,
  messagePhraseAutre,
  MESSAGE_PHRASES_DIFFERENTES,
  type EtatSauvegardeAuto,
} from './controleurSauvegardeAuto';
import { MESSAGE_RELECTURE_DIFFERENTE, MESSAGE_RELECTURE_ILLISIBLE, executerSauvegardeAuto } from './executer';
import type { HoteSauvegardesAuto } from './hote';
import { nomFichierAuto } from './regles';

const OUTILS = { iterations: ITERATIONS };
/** The tag the controller draws from all-zero random bytes, also used for the runs made directly. */
const TAG = 'aaaaaa';
const nomAuto = (date: Date) => nomFichierAuto(TAG, date);

/** A folder in memory; `alterer` changes what a write leaves on "disk". */
function dossier(alterer?: (octets: Uint8Array) => Uint8Array) {
  const fichiers = new Map<string, Uint8Array>();
  const hote: HoteSauvegardesAuto = {
    lister: async () => ({ dossier: '/docs/auto', fichiers: [...fichiers].map(([nom, o]) => ({ nom, taille: o.length })) }),
    ecrire: async (nom, octets) => {
      fichiers.set(nom, alterer ? alterer(octets) : octets.slice());
      return `/docs/auto/${nom}`;
    },
    lire: async (nom) => {
      const o = fichiers.get(nom);
      if (!o) throw new Error(`Sauvegarde automatique introuvable : ${nom}`);
      return o.slice() as Uint8Array<ArrayBuffer>;
    },
    supprimer: async (nom) => void fichiers.delete(nom),
  };
  return { fichiers, hote };
}

const jour = (n: number) => new Date(2026, 11, n, 9, 0, 0);

async function anciennes(f: ReturnType<typeof dossier>, n: number) {
  for (let i = 1; i <= n; i++) f.fichiers.set(nomAuto(jour(i)), new TextEncoder().encode(`ancienne ${i}`));
}

describe('one automatic backup', () => {
  it('writes a file the normal restore takes back, then keeps only the newest K', async () => {
    const magasin = await garage();
    const f = dossier();
    await anciennes(f, 4);
    f.fichiers.set('notes.txt', new Uint8Array([1]));
    const r = await executerSauvegardeAuto({ magasin, etiquette: TAG, hote: f.hote, phrase: PHRASE, conserver: 3, maintenant: jour(10), chiffrement: OUTILS });
    expect(r).toMatchObject({ verifiee: true, nom: nomAuto(jour(10)), chemin: `/docs/auto/${nomAuto(jour(10))}` });
    expect(r.supprimes).toEqual([nomAuto(jour(1)), nomAuto(jour(2))]);
    expect([...f.fichiers.keys()].sort()).toEqual(['notes.txt', nomAuto(jour(3)), nomAuto(jour(4)), nomAuto(jour(10))].sort());

    // Restored into a store whose first table was emptied: it comes back.
    const avant = await photo(magasin);
    await placerEnregistrements(magasin, T1, []);
    await magasin.base.clear(T1);
    const m = monterRestauration(magasin);
    await restaurer(m, f.fichiers.get(r.nom)!);
    expect(m.etat().notice?.erreur).toBe(false);
    expect(await magasin.base.getAll(T1)).toEqual(avant[T1]);
  });

  const autreSauvegarde = async () =>
    ecrireFichierEntier(await chiffrerSauvegarde(new TextEncoder().encode('{"autre":true}'), PHRASE, OUTILS));
  it.each([
    { cas: 'one byte flipped', alterer: (o: Uint8Array) => o.map((v, i) => (i === o.length >> 1 ? v ^ 1 : v)), erreur: MESSAGE_RELECTURE_ILLISIBLE },
    { cas: 'cut short', alterer: (o: Uint8Array) => o.slice(0, o.length - 50), erreur: MESSAGE_RELECTURE_ILLISIBLE },
    { cas: 'empty', alterer: () => new Uint8Array(0), erreur: MESSAGE_RELECTURE_ILLISIBLE },
    { cas: 'another valid backup', alterer: 'autre' as const, erreur: MESSAGE_RELECTURE_DIFFERENTE },
  ])('verify after write catches a damaged file ($cas): it goes, the older ones all stay', async ({ alterer, erreur }) => {
    const magasin = await garage();
    const remplacement = alterer === 'autre' ? await autreSauvegarde() : null;
    const f = dossier(remplacement ? () => remplacement : alterer === 'autre' ? undefined : alterer);
    await anciennes(f, 3);
    const r = await executerSauvegardeAuto({ magasin, etiquette: TAG, hote: f.hote, phrase: PHRASE, conserver: 1, maintenant: jour(10), chiffrement: OUTILS });
    expect(r).toMatchObject({ verifiee: false, erreur, supprimes: [] });
    expect([...f.fichiers.keys()].sort()).toEqual([1, 2, 3].map((i) => nomAuto(jour(i))));
  });

  it("a clock set back never deletes the new file, and another store's files are never touched", async () => {
    const f = dossier();
    f.fichiers.set(nomAuto(jour(20)), new Uint8Array([1]));
    f.fichiers.set(nomAuto(jour(21)), new Uint8Array([2]));
    const autre = nomFichierAuto('autres', jour(1));
    f.fichiers.set(autre, new Uint8Array([3]));
    const r = await executerSauvegardeAuto({ magasin: await garage(), etiquette: TAG, hote: f.hote, phrase: PHRASE, conserver: 1, maintenant: jour(10), chiffrement: OUTILS });
    expect(r).toMatchObject({ verifiee: true, supprimes: [nomAuto(jour(20))] });
    expect([...f.fichiers.keys()].sort()).toEqual([autre, nomAuto(jour(10)), nomAuto(jour(21))].sort());
  });

  it('a file that cannot be read back counts as not verified', async () => {
    const f = dossier();
    f.hote.lire = async () => {
      throw new Error('Sauvegarde automatique introuvable : x');
    };
    const r = await executerSauvegardeAuto({ magasin: await garage(), etiquette: TAG, hote: f.hote, phrase: PHRASE, conserver: 3, maintenant: jour(10), chiffrement: OUTILS });
    expect(r.verifiee).toBe(false);
    expect(r.erreur).toContain('relecture impossible');
  });
});

interface OptionsMontage {
  preferences?: MagasinCles;
  role?: 'proprietaire' | 'gestionnaire';
  maintenant?: () => Date;
  fermetureGeree?: boolean;
}

function monter(f: ReturnType<typeof dossier>, options: OptionsMontage = {}) {
  return magasinDeTest().then(async (magasin) => {
    await placerEnregistrements(magasin, T1, [{ id: 'a', nom_client: 'Awa' }]);
    let etat: EtatCommun & EtatSauvegardeAuto = {
      utilisateur: 'Patron',
      droits: droitsDuRole(options.role ?? 'proprietaire'),
      modeCollaborateur: false,
      notice: null,
      occupe: false,
      ...ETAT_SAUVEGARDE_AUTO_INITIAL,
    };
    const ctx: ContexteControleur<EtatSauvegardeAuto> = {
      etat: () => etat,
      modifier: (c) => {
        etat = { ...etat, ...c };
      },
      magasin: () => magasin,
    };
    let horloge = options.maintenant ?? (() => jour(10));
    const preferences = options.preferences ?? creerMagasinMemoire();
    const c = new ControleurSauvegardeAuto(ctx, {
      preferences,
      hote: f.hote,
      fermetureGeree: options.fermetureGeree ?? true,
      horloge: () => horloge(),
      chiffrement: OUTILS,
      aleatoire: (o) => void o.fill(0),
    });
    c.demarrer(true);
    return { c, etat: () => etat.sauvegardeAuto, notice: () => etat.notice, preferences, regler: (h: () => Date) => (horloge = h) };
  });
}

async function activer(m: Awaited<ReturnType<typeof monter>>, phrase = PHRASE, confirmation = phrase) {
  m.c.ouvrirActivation();
  m.c.saisir('phrase', phrase);
  m.c.saisir('confirmation', confirmation);
  await m.c.valider();
}

describe('the controller', () => {
  it('turning on asks the phrase twice, runs a first backup and never stores the phrase', async () => {
    const f = dossier();
    const valeurs = new Map<string, string>();
    const preferences: MagasinCles = { lire: (k) => valeurs.get(k) ?? null, ecrire: (k, v) => void valeurs.set(k, v), supprimer: (k) => void valeurs.delete(k) };
    const m = await monter(f, { preferences });
    await activer(m, PHRASE, `${PHRASE}x`);
    expect(m.etat().dialogue?.erreur).toBe(MESSAGE_PHRASES_DIFFERENTES);
    m.c.saisir('confirmation', PHRASE);
    await m.c.valider();
    expect(m.etat()).toMatchObject({ dialogue: null, phrasePrete: true, reglages: { activees: true } });
    expect(m.etat().verifiee?.nom).toBe(nomAuto(jour(10)));
    expect(f.fichiers.size).toBe(1);
    for (const v of valeurs.values()) expect(v).not.toContain(PHRASE);
  });

  it('after a restart the phrase is asked again and must open the newest backup', async () => {
    const f = dossier();
    const preferences = creerMagasinMemoire();
    await activer(await monter(f, { preferences }));
    const m = await monter(f, { preferences, maintenant: () => jour(11) });
    expect(m.etat()).toMatchObject({ phrasePrete: false, reglages: { activees: true } });
    expect(await m.c.sauvegarder()).toBeNull();
    m.c.ouvrirPhrase();
    m.c.saisir('phrase', 'une-autre-phrase');
    await m.c.valider();
    expect(m.etat().dialogue?.erreur).toBe(messagePhraseAutre(nomAuto(jour(10))));
    m.c.saisir('phrase', PHRASE);
    await m.c.valider();
    expect(m.etat().phrasePrete).toBe(true);
    await m.c.avantFermeture();
    expect([...f.fichiers.keys()]).toContain(nomAuto(jour(11)));
  });

  it('runs at closing only when asked to, and every N hours once the interval has passed', async () => {
    const f = dossier();
    const m = await monter(f);
    await activer(m);
    m.c.modifierReglages({ aLaFermeture: false, intervalleHeures: 4 });
    await m.c.avantFermeture();
    expect(f.fichiers.size).toBe(1);
    m.regler(() => new Date(jour(10).getTime() + 3 * 3_600_000));
    await m.c.siEchue();
    expect(f.fichiers.size).toBe(1);
    m.regler(() => new Date(jour(10).getTime() + 4 * 3_600_000));
    await m.c.siEchue();
    expect(f.fichiers.size).toBe(2);
  });

  it('two runs asked at once write one file', async () => {
    const f = dossier();
    const m = await monter(f);
    await activer(m);
    m.regler(() => jour(12));
    const [a, b] = await Promise.all([m.c.sauvegarder(), m.c.avantFermeture()]);
    expect(a?.verifiee).toBe(true);
    expect(b).toBeUndefined();
    expect(f.fichiers.size).toBe(2);
  });

  it('a damaged write is shown as a failure beside the last verified backup', async () => {
    let abimer = false;
    const f = dossier((o) => (abimer ? o.slice(0, 10) : o.slice()));
    const m = await monter(f);
    await activer(m);
    abimer = true;
    m.regler(() => jour(12));
    await m.c.maintenantDemandee();
    expect(m.etat().derniere).toMatchObject({ verifiee: false, erreur: MESSAGE_RELECTURE_ILLISIBLE });
    expect(m.etat().verifiee?.nom).toBe(nomAuto(jour(10)));
    expect(m.notice()?.erreur).toBe(true);
  });

  it('a newer file that is not a backup does not make the right phrase look wrong', async () => {
    const f = dossier();
    const preferences = creerMagasinMemoire();
    await activer(await monter(f, { preferences }));
    f.fichiers.set(nomAuto(jour(11)), new TextEncoder().encode('pas une sauvegarde'));
    for (const oubli of [false, true]) {
      // With the last verified file remembered, then without it (the newest readable one is tried).
      if (oubli) preferences.supprimer(CLE_VERIFIEE_AUTO);
      const m = await monter(f, { preferences, maintenant: () => jour(12) });
      m.c.ouvrirPhrase();
      m.c.saisir('phrase', PHRASE);
      await m.c.valider();
      expect(m.etat()).toMatchObject({ dialogue: null, phrasePrete: true });
    }
  });

  it('a run at closing that fails still lets the window close, and a tab never waits', async () => {
    const f = dossier();
    const m = await monter(f);
    await activer(m);
    f.hote.ecrire = async () => {
      throw new Error('disque plein');
    };
    m.regler(() => jour(12));
    await m.c.avantFermeture();
    expect(m.etat()).toMatchObject({ fermeture: false, enCours: false, derniere: { verifiee: false, erreur: 'disque plein' } });

    const onglet = dossier();
    const n = await monter(onglet, { fermetureGeree: false });
    await activer(n);
    await n.c.avantFermeture();
    expect(onglet.fichiers.size).toBe(1);
  });

  it.each([
    { tape: 150, garde: 100 },
    { tape: 0, garde: 1 },
    { tape: Number.NaN, garde: 4 },
  ])('a kept number typed as $tape is stored as $garde', async ({ tape, garde }) => {
    const m = await monter(dossier());
    m.c.modifierReglages({ conserver: 4 });
    m.c.modifierReglages({ conserver: tape });
    expect(m.etat().reglages.conserver).toBe(garde);
  });

  it('without the right to manage settings nothing can be turned on or changed', async () => {
    const f = dossier();
    const m = await monter(f, { role: 'gestionnaire' });
    m.c.ouvrirActivation();
    m.c.modifierReglages({ conserver: 2 });
    expect(m.etat().dialogue).toBeNull();
    expect(m.preferences.lire(CLE_REGLAGES_AUTO)).toBeNull();
    expect(m.notice()?.erreur).toBe(true);
  });
});
