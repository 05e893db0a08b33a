// Who the application says it is: the name, purpose and version shown on screen, and the package
// identifier and product code that name its store, files and device identifier. Name, version,
// package identifier and product code come from the product file shared with the host build.
import { PRODUIT } from '../platform/produit';

export const NOM_APPLICATION = PRODUIT.name;
export const VERSION_APPLICATION = PRODUIT.version;
export const FINALITE_APPLICATION =
  "Pilotez hors ligne votre garage de mécanique auto et moto-taxi : factures et ordres de réparation, grille tarifs main-d'œuvre et vidanges, stocks huiles et pièces, carnet clients/taxis et caisse garage.";
export const IDENTIFIANT_PAQUET = PRODUIT.packageId;
/** Upper case in certificate numbers and the device identifier; file name prefixes lower-case it. */
export const CODE_PRODUIT = PRODUIT.productCode;
/** The publisher's support number, for WhatsApp shares that name no recipient. */
export const NUMERO_SUPPORT = PRODUIT.supportPhone;

export const IDENTITE = {
  nom: NOM_APPLICATION,
  finalite: FINALITE_APPLICATION,
  identifiantPaquet: IDENTIFIANT_PAQUET,
  version: VERSION_APPLICATION,
  codeProduit: CODE_PRODUIT,
} as const;
