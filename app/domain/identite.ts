// Who the application says it is: the name, purpose and version shown on screen, and the package
// identifier and product code that name its store, files and device identifier.

export const NOM_APPLICATION = 'TALVIK Garolan Pro';
export const VERSION_APPLICATION = '1.0.1';
export const FINALITE_APPLICATION =
  "Pilotez hors ligne votre garage de mécanique auto et moto-taxi : factures et ordres de réparation, grille tarifs main-d'œuvre et vidanges, stocks huiles et pièces, carnet clients/taxis et caisse garage.";
export const IDENTIFIANT_PAQUET = 'com.talvik.garolan_auto';
/** Upper case in certificate numbers and the device identifier; file name prefixes lower-case it. */
export const CODE_PRODUIT = 'GRL';

export const IDENTITE = {
  nom: NOM_APPLICATION,
  finalite: FINALITE_APPLICATION,
  identifiantPaquet: IDENTIFIANT_PAQUET,
  version: VERSION_APPLICATION,
  codeProduit: CODE_PRODUIT,
} as const;
