// Low-stock alerts: which parts are at or below their alert threshold, the dashboard's line and the
// one-page "Liste de réapprovisionnement" document built from them.
import { valeurNumerique } from '../../domain/catalogue/regles';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { EnregistrementMetier, SensTri } from '../../domain/catalogue/types';
import { formaterMontant } from '../../domain/format/montants';
import type { Structure } from '../../domain/structure/structure';
import type { DescriptionDocument } from '../documents/description';

export const TABLE_STOCKS = 'stocks_pieces';
export const MODULE_STOCKS = 'module3';
/** Value of the stock list's filter that keeps the parts to buy again. */
export const FILTRE_REAPPRO = 'A_REAPPROVISIONNER';
export const LIBELLE_FILTRE_REAPPRO = 'À réapprovisionner';
export const TITRE_LISTE_REAPPRO = 'Liste de réapprovisionnement';

/**
 * At or below the threshold. A part without a threshold (empty, not a number) never alerts: the
 * garage has not said when it wants to be told, and a zero stock of a part with no threshold is
 * common for parts ordered on demand.
 */
export function estAReapprovisionner(e: Readonly<EnregistrementMetier>): boolean {
  const seuil = e['seuil_alerte'];
  if (seuil === undefined || seuil === null || String(seuil).trim() === '') return false;
  return valeurNumerique(e['stock_actuel']) <= valeurNumerique(seuil);
}

/** The parts to buy again, the emptiest (stock minus threshold) first, then by name. */
export function articlesAReapprovisionner<T extends Readonly<EnregistrementMetier>>(stocks: readonly T[]): T[] {
  const manque = (e: T) => valeurNumerique(e['stock_actuel']) - valeurNumerique(e['seuil_alerte']);
  return stocks
    .filter(estAReapprovisionner)
    .sort((a, b) => manque(a) - manque(b) || String(a['designation'] ?? '').localeCompare(String(b['designation'] ?? ''), 'fr'));
}

/** The stock list as the dashboard's link opens it: on the parts to buy again, its sort kept, at the top. */
export function contexteListeReappro(memoire: { triColonne: string; triSens: SensTri } | undefined) {
  const { triDefaut } = trouverModule(MODULE_STOCKS);
  return {
    recherche: '',
    filtreStatut: FILTRE_REAPPRO,
    triColonne: memoire?.triColonne ?? triDefaut.colonne,
    triSens: memoire?.triSens ?? triDefaut.sens,
    scrollY: 0,
  };
}

/** "<n> article(s) à réapprovisionner". */
export const libelleAlerteStock = (n: number): string => `${n} article${n > 1 ? 's' : ''} à réapprovisionner`;

/**
 * What to order: at least back up to twice the threshold, so the part does not alert again after
 * the first sale. Never less than one.
 */
export function quantiteACommander(e: Readonly<EnregistrementMetier>): number {
  const stock = Math.max(0, valeurNumerique(e['stock_actuel']));
  const seuil = Math.max(0, valeurNumerique(e['seuil_alerte']));
  return Math.max(1, 2 * seuil - stock);
}

/** The A4 list: code, part, stock, threshold, quantity to order and its cost at the purchase price. */
export function descriptionReapprovisionnement(
  articles: readonly Readonly<EnregistrementMetier>[],
  structure: Structure,
  dateDocument: string,
): DescriptionDocument {
  let total = 0;
  const lignes = articles.map((e) => {
    const quantite = quantiteACommander(e);
    const cout = quantite * valeurNumerique(e['prix_unitaire']);
    total += cout;
    return [
      String(e['code_piece'] ?? ''),
      String(e['designation'] ?? ''),
      String(valeurNumerique(e['stock_actuel'])),
      String(valeurNumerique(e['seuil_alerte'])),
      String(quantite),
      formaterMontant(cout, structure.devise),
    ];
  });
  return {
    titre: TITRE_LISTE_REAPPRO,
    dateDocument,
    structure,
    entetes: ['Code pièce', 'Huile / Filtre / Pièce', 'Stock', 'Seuil', 'À commander', 'Coût estimé'],
    lignes,
    ligneTotaux: ['Total', `${articles.length} article(s)`, '', '', '', formaterMontant(total, structure.devise)],
    alignements: ['left', 'left', 'right', 'right', 'right', 'right'],
    largeursColonnes: ['auto', '*', 'auto', 'auto', 'auto', 'auto'],
    signable: false,
    orientation: 'portrait',
  };
}
