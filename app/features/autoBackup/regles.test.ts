// The automatic backups' rules: names, which files a rotation deletes, when a periodic run is due,
// the dashboard line's 7-day boundary, and settings read back from storage.
import { describe, expect, it } from 'vitest';
import {
  REGLAGES_PAR_DEFAUT,
  aSupprimer,
  bornerConserver,
  nouvelleEtiquette,
  ligneDerniereSauvegarde,
  lireReglages,
  nomFichierAuto,
  nomLibre,
  periodiqueEchue,
  type DerniereSauvegarde,
} from './regles';

const TAG = 'qzkfma';
const nom = (jour: string, heure = '100000', rang = '', tag = TAG) => `grl-sauvegarde-auto-${tag}-${jour}-${heure}${rang}.talvik.json`;

describe('names', () => {
  it("carry the store's tag, the UTC date and time, and a rank for a second run in the same second", () => {
    const d = new Date('2026-01-05T07:08:09Z');
    expect(nomFichierAuto(TAG, d)).toBe(nom('20260105', '070809'));
    expect(nomLibre(TAG, d, [nom('20260105', '070809')])).toBe(nom('20260105', '070809', '-1'));
  });

  it('a tag is six lower-case letters from any bytes', () => {
    expect(nouvelleEtiquette(new Uint8Array([0, 25, 26, 255, 100, 51]))).toBe('azavwz');
  });
});

describe('rotation keeps the newest K automatic backups and nothing else is touched', () => {
  const cinq = ['20261201', '20261203', '20261202', '20261205', '20261204'].map((j) => nom(j));
  it.each([
    { cas: 'fewer than K', noms: cinq.slice(0, 2), k: 3, supprimes: [] },
    { cas: 'exactly K', noms: cinq.slice(0, 3), k: 3, supprimes: [] },
    { cas: 'K + 2, listed out of order', noms: cinq, k: 3, supprimes: [nom('20261201'), nom('20261202')] },
    { cas: 'K = 1', noms: cinq, k: 1, supprimes: [nom('20261201'), nom('20261202'), nom('20261203'), nom('20261204')] },
    { cas: 'K below 1 counts as 1', noms: cinq.slice(0, 2), k: 0, supprimes: [nom('20261201')] },
    {
      cas: 'other files in the folder, another store’s backups among them',
      noms: [
        ...cinq.slice(0, 2),
        'notes.txt',
        'grl-sauvegarde-1765000000000.talvik.json',
        'grl-sauvegarde-auto-2026.talvik.json',
        'grl-sauvegarde-auto-20261130-100000.talvik.json',
        nom('20261130', '100000', '', 'autres'),
      ],
      k: 1,
      supprimes: [nom('20261201')],
    },
    {
      cas: 'ranked runs in one second sort after the first',
      noms: [nom('20261201', '100000', '-2'), nom('20261201', '100000'), nom('20261201', '100000', '-10')],
      k: 1,
      supprimes: [nom('20261201', '100000'), nom('20261201', '100000', '-2')],
    },
  ])('$cas', ({ noms, k, supprimes }) => {
    expect(aSupprimer(TAG, noms, k)).toEqual(supprimes);
  });

  it.each([
    { tape: 150, garde: 100 },
    { tape: 0, garde: 1 },
    { tape: 7.8, garde: 7 },
    { tape: Number.NaN, garde: null },
  ])('a kept number typed as $tape becomes $garde', ({ tape, garde }) => {
    expect(bornerConserver(tape)).toBe(garde);
  });
});

describe('periodic runs', () => {
  const a = (iso: string): DerniereSauvegarde => ({ date: iso, nom: 'x', verifiee: true });
  const maintenant = new Date('2026-12-14T12:00:00Z');
  const actives = { ...REGLAGES_PAR_DEFAUT, activees: true, intervalleHeures: 4 };
  it.each([
    { cas: 'never ran', reglages: actives, derniere: null, echue: true },
    { cas: 'interval just reached', reglages: actives, derniere: a('2026-12-14T08:00:00Z'), echue: true },
    { cas: 'one minute short', reglages: actives, derniere: a('2026-12-14T08:01:00Z'), echue: false },
    { cas: 'only at closing (0 h)', reglages: { ...actives, intervalleHeures: 0 }, derniere: null, echue: false },
    { cas: 'turned off', reglages: { ...actives, activees: false }, derniere: null, echue: false },
  ])('$cas → $echue', ({ reglages, derniere, echue }) => {
    expect(periodiqueEchue(reglages, derniere, maintenant)).toBe(echue);
  });
});

describe('dashboard line', () => {
  const maintenant = new Date('2026-12-14T12:00:00Z');
  const verifiee = (iso: string): DerniereSauvegarde => ({ date: iso, nom: 'x', verifiee: true });
  it.each([
    { cas: 'today', v: verifiee('2026-12-14T09:00:00Z'), orange: false },
    { cas: 'exactly 7 days', v: verifiee('2026-12-07T12:00:00Z'), orange: false },
    { cas: '7 days and a minute', v: verifiee('2026-12-07T11:59:00Z'), orange: true },
    { cas: 'none yet', v: null, orange: true },
  ])('$cas: orange $orange', ({ v, orange }) => {
    const ligne = ligneDerniereSauvegarde(v, v, maintenant);
    expect(ligne.enRetard).toBe(orange);
    expect(ligne.texte).toMatch(v ? /^Dernière sauvegarde : \d\d\/\d\d\/\d{4} à \d\d:\d\d \(vérifiée\)$/ : /^Dernière sauvegarde : aucune$/);
  });

  it('a failed last run is told beside the last verified one', () => {
    const echec: DerniereSauvegarde = { date: '2026-12-14T11:00:00Z', nom: 'y', verifiee: false, erreur: 'le fichier relu ne se déchiffre pas' };
    const ligne = ligneDerniereSauvegarde(verifiee('2026-12-13T11:00:00Z'), echec, maintenant);
    expect(ligne).toMatchObject({ enEchec: true, enRetard: false });
    expect(ligne.texte).toContain('(vérifiée) — échec le ');
    expect(ligne.texte).toContain('le fichier relu ne se déchiffre pas');
  });
});

describe('settings read back', () => {
  it.each([
    { stocke: null, attendu: REGLAGES_PAR_DEFAUT },
    { stocke: { activees: true, aLaFermeture: false, intervalleHeures: 8, conserver: 3 }, attendu: { activees: true, aLaFermeture: false, intervalleHeures: 8, conserver: 3 } },
    { stocke: { activees: 'oui', intervalleHeures: 5, conserver: 0 }, attendu: REGLAGES_PAR_DEFAUT },
    { stocke: { activees: true, conserver: 101, intervalleHeures: 2.5 }, attendu: { ...REGLAGES_PAR_DEFAUT, activees: true } },
  ])('$stocke', ({ stocke, attendu }) => {
    expect(lireReglages(stocke)).toEqual(attendu);
  });
});
