// String key → string value stores over Web Storage that keep working when the storage is missing or
// refuses (private browsing, full quota, tests): what cannot be stored there is kept in memory instead.
// Keys are typed: only the product's own prefixed keys are accepted.

/** Every key the product stores carries its prefix, so keys of other code on the same origin never collide. */
export type CleStockee = `talvik-${string}`;

export interface MagasinCles {
  lire(cle: CleStockee): string | null;
  ecrire(cle: CleStockee, valeur: string): void;
  supprimer(cle: CleStockee): void;
}

export function creerMagasinMemoire(): MagasinCles {
  const valeurs = new Map<string, string>();
  return {
    lire: (cle) => valeurs.get(cle) ?? null,
    ecrire: (cle, valeur) => void valeurs.set(cle, valeur),
    supprimer: (cle) => void valeurs.delete(cle),
  };
}

/** `acces` may itself throw: some browsers refuse the storage getter when site data is blocked. */
export function creerMagasinSurStockage(acces: () => Storage | null | undefined): MagasinCles {
  let stockage: Storage | null = null;
  try {
    stockage = acces() ?? null;
  } catch {
    stockage = null;
  }
  // Values written while the storage refused; they win over the storage until removed or rewritten.
  const secours = new Map<string, string>();

  return {
    lire(cle) {
      const enMemoire = secours.get(cle);
      if (enMemoire !== undefined) return enMemoire;
      try {
        return stockage?.getItem(cle) ?? null;
      } catch {
        return null;
      }
    },
    ecrire(cle, valeur) {
      try {
        if (!stockage) throw new Error('stockage absent');
        stockage.setItem(cle, valeur);
        secours.delete(cle);
      } catch {
        secours.set(cle, valeur);
      }
    },
    supprimer(cle) {
      secours.delete(cle);
      try {
        stockage?.removeItem(cle);
      } catch {
        // Nothing to undo: the key cannot be read from a storage that refuses.
      }
    },
  };
}
