// Modules offered on the dashboard. A stand-in list until the catalogue declares the modules.
import type { NomIcone } from '../../ui/nomsIcones';

export interface ModuleAccueil {
  id: string;
  libelle: string;
  icone: NomIcone;
}

export const MODULES_ACCUEIL: readonly ModuleAccueil[] = [
  { id: 'ordres-reparation', libelle: 'Ordres de réparation & factures', icone: 'facture' },
  { id: 'tarifs', libelle: "Tarifs main-d'œuvre & forfaits", icone: 'tarif' },
  { id: 'stock', libelle: 'Stock huiles & pièces', icone: 'inventaire' },
  { id: 'clients', libelle: 'Clients, taxis & véhicules', icone: 'voiture' },
  { id: 'caisse', libelle: 'Caisse du garage', icone: 'caisse' },
];
