// The product's name, version, package identifier and product code, read from the one file the host
// build reads too (product.json at the root), so no copy of them can drift.
import produit from '../../product.json';

export interface Produit {
  readonly name: string;
  readonly version: string;
  readonly packageId: string;
  readonly productCode: string;
  /** The publisher's support line: WhatsApp shares that name no recipient go there. */
  readonly supportPhone: string;
}

export const PRODUIT: Produit = produit;
