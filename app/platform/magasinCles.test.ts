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
  expect(magasin.lire('talvik-theme')).toBeNull();
  magasin.ecrire('talvik-theme', 'clair');
  magasin.ecrire('talvik-theme', 'sombre');
  expect(magasin.lire('talvik-theme')).toBe('sombre');
  magasin.ecrire('talvik-vide', '');
  expect(magasin.lire('talvik-vide')).toBe('');
  magasin.supprimer('talvik-theme');
  expect(magasin.lire('talvik-theme')).toBeNull();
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
    creerMagasinSurStockage(() => stockage).ecrire('talvik-langue', 'fr');
    expect(donnees.get('talvik-langue')).toBe('fr');
  });

  it('keeps a refused write over the stored value, then hands back to the storage once it accepts', () => {
    const factice = stockageFactice();
    factice.donnees.set('talvik-theme', 'clair');
    const magasin = creerMagasinSurStockage(() => factice.stockage);

    factice.refuser.setItem = true;
    magasin.ecrire('talvik-theme', 'sombre');
    expect(magasin.lire('talvik-theme')).toBe('sombre');

    factice.refuser.setItem = false;
    magasin.ecrire('talvik-theme', 'contraste');
    expect(factice.donnees.get('talvik-theme')).toBe('contraste');
    expect(magasin.lire('talvik-theme')).toBe('contraste');
  });

  it('forgets a value kept in memory even when the storage refuses to delete', () => {
    const factice = stockageFactice({ setItem: true, removeItem: true });
    const magasin = creerMagasinSurStockage(() => factice.stockage);
    magasin.ecrire('talvik-jeton', 'x');
    magasin.supprimer('talvik-jeton');
    expect(magasin.lire('talvik-jeton')).toBeNull();
  });
});
