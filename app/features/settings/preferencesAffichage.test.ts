// Theme and form-display preferences over a recording store: reading order, clamps, the phone
// rewrite, account changes, refused reads and writes.
import { describe, expect, it } from 'vitest';
import type { MagasinCles } from '../../platform/magasinCles';
import {
  affichageParDefaut,
  basculerTheme,
  ecrireAffichage,
  ecrireTheme,
  lireAffichage,
  lireTheme,
  preferencesAuChangementDeCompte,
  retablirAffichage,
  themeAuChangementDeCompte,
  variablesAffichage,
  type ValeursAffichage,
} from './preferencesAffichage';

/** A store that logs every call in order and can refuse reads or writes the way a blocked storage does. */
function magasin(initial: Record<string, string> = {}, refus: { lecture?: boolean; ecriture?: boolean } = {}) {
  const donnees = new Map(Object.entries(initial));
  const journal: string[] = [];
  const prefs: MagasinCles = {
    lire(cle) {
      journal.push(`lire ${cle}`);
      if (refus.lecture) throw new DOMException('refusé', 'SecurityError');
      return donnees.get(cle) ?? null;
    },
    ecrire(cle, valeur) {
      journal.push(`ecrire ${cle}`);
      if (refus.ecriture) throw new DOMException('plein', 'QuotaExceededError');
      donnees.set(cle, valeur);
    },
    supprimer(cle) {
      donnees.delete(cle);
    },
  };
  const json = (cle: string): unknown => JSON.parse(donnees.get(cle) ?? 'null');
  return { prefs, donnees, journal, json };
}

const LARGE = 'talvik-form-affichage';
const TEL = 'talvik-form-affichage-android';
const stocke = (h: unknown, e: unknown, personnalise?: boolean) =>
  JSON.stringify({ hauteurChampPx: h, espacementLibellePx: e, personnaliseParUtilisateur: personnalise, versionSchema: 2 });
const valeurs = (h: number, e: number): ValeursAffichage => ({ hauteurChampPx: h, espacementLibellePx: e });

describe('theme', () => {
  it.each<[string, Record<string, string>, string | undefined, 'clair' | 'sombre']>([
    ['nothing stored', {}, undefined, 'clair'],
    ['global sombre', { 'talvik-theme': 'sombre' }, undefined, 'sombre'],
    ['global garbage', { 'talvik-theme': 'SOMBRE' }, undefined, 'clair'],
    ["the account's own clair beats global sombre", { 'talvik-theme': 'sombre', 'talvik-theme-A': 'clair' }, 'A', 'clair'],
    ['account sombre', { 'talvik-theme-A': 'sombre' }, 'A', 'sombre'],
    ['account garbage falls back to global', { 'talvik-theme': 'sombre', 'talvik-theme-A': 'bleu' }, 'A', 'sombre'],
    ["another account's key is not ours", { 'talvik-theme-B': 'sombre' }, 'A', 'clair'],
    ['account key ignored when no account is given', { 'talvik-theme-A': 'sombre' }, undefined, 'clair'],
  ])('%s', (_cas, initial, compte, attendu) => {
    expect(lireTheme(magasin(initial).prefs, compte)).toBe(attendu);
  });

  it('falls back to clair when the store refuses reads, and ignores refused writes', () => {
    const { prefs } = magasin({ 'talvik-theme': 'sombre' }, { lecture: true, ecriture: true });
    expect(lireTheme(prefs, 'A')).toBe('clair');
    expect(() => ecrireTheme(prefs, 'sombre', 'A')).not.toThrow();
    expect(themeAuChangementDeCompte(prefs, 'A')).toBe('clair');
  });

  it('writes the global key always and the account key only with an account', () => {
    const sansCompte = magasin();
    ecrireTheme(sansCompte.prefs, 'sombre');
    expect(Object.fromEntries(sansCompte.donnees)).toEqual({ 'talvik-theme': 'sombre' });

    const avecCompte = magasin();
    ecrireTheme(avecCompte.prefs, 'sombre', 'A');
    expect(Object.fromEntries(avecCompte.donnees)).toEqual({ 'talvik-theme': 'sombre', 'talvik-theme-A': 'sombre' });
  });

  describe('account B unlocks after account A chose sombre', () => {
    function apresA(cleB: Record<string, string>) {
      const m = magasin(cleB);
      themeAuChangementDeCompte(m.prefs, 'A');
      ecrireTheme(m.prefs, basculerTheme(lireTheme(m.prefs, 'A')), 'A');
      m.journal.length = 0;
      return m;
    }

    it.each<[string, Record<string, string>, 'clair' | 'sombre']>([
      ['B has its own clair', { 'talvik-theme-B': 'clair' }, 'clair'],
      ['B has nothing: the global value', {}, 'sombre'],
    ])('%s', (_cas, cleB, attendu) => {
      const m = apresA(cleB);
      const appliques: [string, number][] = [];
      expect(themeAuChangementDeCompte(m.prefs, 'B', (t) => appliques.push([t, m.journal.length]))).toBe(attendu);

      expect(m.donnees.get('talvik-theme-B')).toBe(attendu);
      expect(m.donnees.get('talvik-theme')).toBe(attendu);
      expect(m.donnees.get('talvik-theme-A')).toBe('sombre');
      // Applied after every read and before any write.
      const premiereEcriture = m.journal.findIndex((l) => l.startsWith('ecrire'));
      expect(m.journal.slice(premiereEcriture).some((l) => l.startsWith('lire'))).toBe(false);
      expect(appliques).toEqual([[attendu, premiereEcriture]]);
    });
  });
});

describe('form display reading', () => {
  it.each<[string, boolean, Record<string, string>, string | undefined, ValeursAffichage]>([
    ['nothing stored, wide', false, {}, undefined, valeurs(44, 8)],
    ['nothing stored, phone', true, {}, undefined, valeurs(40, 2)],
    ['stored values, wide', false, { [LARGE]: stocke(48, 10) }, undefined, valeurs(48, 10)],
    ['above and below the bounds', false, { [LARGE]: stocke(60, 1) }, undefined, valeurs(56, 2)],
    ['above and below the bounds, phone', true, { [TEL]: stocke(60, 1) }, undefined, valeurs(56, 2)],
    ['far out of bounds', false, { [LARGE]: stocke(-3, 100) }, undefined, valeurs(40, 16)],
    ['non-numeric and 0 give the wide defaults', false, { [LARGE]: stocke('abc', 0) }, undefined, valeurs(44, 8)],
    ['non-numeric and 0 give the phone defaults', true, { [TEL]: stocke('abc', 0) }, undefined, valeurs(40, 2)],
    ['missing fields', false, { [LARGE]: '{"versionSchema":2}' }, undefined, valeurs(44, 8)],
    ['numeric texts and fractions', false, { [LARGE]: stocke('50', 9.6) }, undefined, valeurs(50, 10)],
    ['not JSON', false, { [LARGE]: '{hauteur' }, undefined, valeurs(44, 8)],
    ['JSON but not an object', true, { [TEL]: '[48, 10]' }, undefined, valeurs(40, 2)],
    ['JSON null', false, { [LARGE]: 'null' }, undefined, valeurs(44, 8)],
    ['the phone reads its own key, not the wide one', true, { [LARGE]: stocke(50, 12) }, undefined, valeurs(40, 2)],
    ['the wide layout reads its own key, not the phone one', false, { [TEL]: stocke(50, 12) }, undefined, valeurs(44, 8)],
    ['account key first', false, { [LARGE]: stocke(48, 12), [`${LARGE}-A`]: stocke(50, 10) }, 'A', valeurs(50, 10)],
    ['global key when the account has none', false, { [LARGE]: stocke(48, 12) }, 'A', valeurs(48, 12)],
    ['a broken account value is not patched from the global one', false, { [LARGE]: stocke(48, 12), [`${LARGE}-A`]: '{' }, 'A', valeurs(44, 8)],
  ])('%s', (_cas, telephone, initial, compte, attendu) => {
    expect(lireAffichage(magasin(initial).prefs, telephone, compte)).toEqual(attendu);
  });

  it.each([false, true])('falls back to the layout defaults when reads are refused (phone: %s)', (telephone) => {
    const { prefs } = magasin({ [LARGE]: stocke(50, 12), [TEL]: stocke(50, 12) }, { lecture: true });
    expect(lireAffichage(prefs, telephone, 'A')).toEqual(affichageParDefaut(telephone));
  });
});

describe('the phone rewrite of 44/8', () => {
  const reecrit = { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };

  it.each<[string, Record<string, string>, string | undefined, string[]]>([
    ['global value, with an account: both phone keys', { [TEL]: stocke(44, 8, false) }, 'A', [TEL, `${TEL}-A`]],
    ['flag absent counts as not personalised', { [TEL]: stocke(44, 8) }, undefined, [TEL]],
    ["the account's own value", { [`${TEL}-A`]: stocke('44', '8', false) }, 'A', [TEL, `${TEL}-A`]],
  ])('%s', (_cas, initial, compte, clesReecrites) => {
    const m = magasin(initial);
    expect(lireAffichage(m.prefs, true, compte)).toEqual(valeurs(40, 2));
    for (const cle of clesReecrites) expect(m.json(cle)).toEqual(reecrit);
    expect([...m.donnees.keys()].sort()).toEqual(clesReecrites.sort());
  });

  it.each<[string, boolean, Record<string, string>, ValeursAffichage]>([
    ['personalised 44/8 stays', true, { [TEL]: stocke(44, 8, true) }, valeurs(44, 8)],
    ['44/9 is not the wide default', true, { [TEL]: stocke(44, 9, false) }, valeurs(44, 9)],
    ['the wide layout keeps 44/8', false, { [LARGE]: stocke(44, 8, false) }, valeurs(44, 8)],
  ])('%s, and nothing is written', (_cas, telephone, initial, attendu) => {
    const m = magasin(initial);
    expect(lireAffichage(m.prefs, telephone, 'A')).toEqual(attendu);
    expect(m.journal.filter((l) => l.startsWith('ecrire'))).toEqual([]);
  });

  it('still answers 40/2 when the rewrite is refused', () => {
    const { prefs } = magasin({ [TEL]: stocke(44, 8) }, { ecriture: true });
    expect(lireAffichage(prefs, true, 'A')).toEqual(valeurs(40, 2));
  });
});

describe('form display writing', () => {
  it('clamps, writes the current layout global and account keys, and leaves the other layout alone', () => {
    const m = magasin({ [TEL]: stocke(50, 12) });
    expect(ecrireAffichage(m.prefs, valeurs(60, 1), false, 'A')).toEqual(valeurs(56, 2));
    const attendu = '{"hauteurChampPx":56,"espacementLibellePx":2,"personnaliseParUtilisateur":false,"versionSchema":2}';
    expect(m.donnees.get(LARGE)).toBe(attendu);
    expect(m.donnees.get(`${LARGE}-A`)).toBe(attendu);
    expect(m.donnees.get(TEL)).toBe(stocke(50, 12));
    expect(m.donnees.has(`${TEL}-A`)).toBe(false);
  });

  it.each<[string, Record<string, string>, string | undefined, boolean]>([
    ['nothing stored', {}, 'A', false],
    ['stored personalised', { [TEL]: stocke(48, 6, true) }, undefined, true],
    ["the account's mark, carried to the global key too", { [TEL]: stocke(48, 6, false), [`${TEL}-A`]: stocke(48, 6, true) }, 'A', true],
    ['a broken stored value', { [TEL]: '{' }, undefined, false],
  ])('keeps the personalised mark: %s', (_cas, initial, compte, attendu) => {
    const m = magasin(initial);
    ecrireAffichage(m.prefs, valeurs(50, 4), true, compte);
    const cles = compte ? [TEL, `${TEL}-${compte}`] : [TEL];
    for (const cle of cles) {
      expect(m.json(cle)).toEqual({ hauteurChampPx: 50, espacementLibellePx: 4, personnaliseParUtilisateur: attendu, versionSchema: 2 });
    }
  });

  it('puts back the defaults of the current layout', () => {
    const m = magasin({ [TEL]: stocke(52, 14, true) });
    expect(retablirAffichage(m.prefs, true, 'A')).toEqual(valeurs(40, 2));
    expect(lireAffichage(m.prefs, true, 'A')).toEqual(valeurs(40, 2));
  });

  it('answers the clamped values even when the store refuses everything', () => {
    const { prefs } = magasin({}, { lecture: true, ecriture: true });
    expect(ecrireAffichage(prefs, valeurs(Number.NaN, 30), true, 'A')).toEqual(valeurs(40, 16));
  });

  it('gives the two style variables in pixels', () => {
    expect(variablesAffichage(valeurs(48, 6))).toEqual({ '--talvik-field-height': '48px', '--talvik-label-gap': '6px' });
  });
});

describe('an account becoming current', () => {
  it("reads the account's theme and display values, applies them, then writes them back", () => {
    const m = magasin({
      'talvik-theme': 'sombre',
      'talvik-theme-B': 'clair',
      [LARGE]: stocke(52, 10),
      [`${LARGE}-B`]: stocke(48, 6, true),
    });
    let ecrituresAvantApplication: string[] = ['pas appliqué'];
    const lues = preferencesAuChangementDeCompte(m.prefs, 'B', false, () => {
      ecrituresAvantApplication = m.journal.filter((l) => l.startsWith('ecrire'));
    });

    expect(lues).toEqual({ theme: 'clair', affichage: valeurs(48, 6) });
    expect(ecrituresAvantApplication).toEqual([]);
    expect(m.donnees.get('talvik-theme')).toBe('clair');
    expect(m.donnees.get(LARGE)).toBe(stocke(48, 6, true));
    expect(m.donnees.get(`${LARGE}-B`)).toBe(stocke(48, 6, true));
  });

  it('on a phone, ends with the rewritten values in both phone keys', () => {
    const m = magasin({ [`${TEL}-B`]: stocke(44, 8, false) });
    expect(preferencesAuChangementDeCompte(m.prefs, 'B', true).affichage).toEqual(valeurs(40, 2));
    expect(m.donnees.get(TEL)).toBe(stocke(40, 2, false));
    expect(m.donnees.get(`${TEL}-B`)).toBe(stocke(40, 2, false));
  });

  it('writes the global values into the account keys when the account has none yet', () => {
    const m = magasin({ [LARGE]: stocke(50, 12, true) });
    expect(preferencesAuChangementDeCompte(m.prefs, 'C', false).affichage).toEqual(valeurs(50, 12));
    expect(m.donnees.get(`${LARGE}-C`)).toBe(stocke(50, 12, true));
    expect(m.donnees.get('talvik-theme-C')).toBe('clair');
  });
});
