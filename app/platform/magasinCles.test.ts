// Key stores over a storage that works, refuses, or is missing.
import { describe, expect, it } from 'vitest';
import { creerMagasinMemoire, creerMagasinSurStockage, type MagasinCles } from './magasinCles';

/** A Web Storage double; `refuser` makes the chosen operations throw like a full or blocked storage. */
function stockageFactice(refuser: Partial<Record<'getItem' | 'setItem' | 'removeItem', boolean>> = {}) {
  const donnees = new Map<string, string>();
  const echouer = (op: keyof typeof refuser) => {
    if (refuser[op]) throw new DOMException('refusé', 'QuotaExceededError');
  };
  const stockage = {
    getItem: (cle: string) => (echouer('getItem'), donnees.get(cle) ?? null),
    setItem: (cle: string, valeur: string) => (echouer('setItem'), void donnees.set(cle, valeur)),
    removeItem: (cle: string) => (echouer('removeItem'), void donnees.delete(cle)),
  };
  return { donnees, stockage: stockage as unknown as Storage, refuser };
}

function allerRetour(magasin: MagasinCles) {
  expect(magasin.lire('theme')).toBeNull();
  magasin.ecrire('theme', 'clair');
  magasin.ecrire('theme', 'sombre');
  expect(magasin.lire('theme')).toBe('sombre');
  magasin.ecrire('vide', '');
  expect(magasin.lire('vide')).toBe('');
  magasin.supprimer('theme');
  expect(magasin.lire('theme')).toBeNull();
}

describe('key stores', () => {
  it.each<[string, () => MagasinCles]>([
    ['memory', () => creerMagasinMemoire()],
    ['a working storage', () => creerMagasinSurStockage(() => stockageFactice().stockage)],
    ['a missing storage', () => creerMagasinSurStockage(() => undefined)],
    ['a storage whose getter throws', () => creerMagasinSurStockage(() => { throw new Error('SecurityError'); })],
    ['a storage that refuses everything', () =>
      creerMagasinSurStockage(() => stockageFactice({ getItem: true, setItem: true, removeItem: true }).stockage)],
    ['a storage that refuses writes', () => creerMagasinSurStockage(() => stockageFactice({ setItem: true }).stockage)],
  ])('read, overwrite and delete over %s', (_cas, creer) => {
    allerRetour(creer());
  });

  it('writes through to the storage when it accepts', () => {
    const { donnees, stockage } = stockageFactice();
    creerMagasinSurStockage(() => stockage).ecrire('langue', 'fr');
    expect(donnees.get('langue')).toBe('fr');
  });

  it('keeps a refused write over the stored value, then hands back to the storage once it accepts', () => {
    const factice = stockageFactice();
    factice.donnees.set('theme', 'clair');
    const magasin = creerMagasinSurStockage(() => factice.stockage);

    factice.refuser.setItem = true;
    magasin.ecrire('theme', 'sombre');
    expect(magasin.lire('theme')).toBe('sombre');

    factice.refuser.setItem = false;
    magasin.ecrire('theme', 'contraste');
    expect(factice.donnees.get('theme')).toBe('contraste');
    expect(magasin.lire('theme')).toBe('contraste');
  });

  it('forgets a value kept in memory even when the storage refuses to delete', () => {
    const factice = stockageFactice({ setItem: true, removeItem: true });
    const magasin = creerMagasinSurStockage(() => factice.stockage);
    magasin.ecrire('jeton', 'x');
    magasin.supprimer('jeton');
    expect(magasin.lire('jeton')).toBeNull();
  });
});
