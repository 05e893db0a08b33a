// The list's tools: the orientation of list documents and the alignment bar over the wide table.
// Every choice is stored at once in the device preferences.
import { champDe } from '../../domain/catalogue/recherche';
import {
  appliquerChoixAlignement,
  enregistrerMiseEnPage,
  porteePourCible,
  reinitialiserMiseEnPage,
  type CibleAlignement,
  type MiseEnPageCellule,
  type Portee,
} from '../../domain/documents/miseEnPage';
import { memoriserOrientation, type Orientation } from '../../domain/documents/orientation';
import type { NoyauEspace } from './noyau';

export function choisirOrientationListe(n: NoyauEspace, orientation: Orientation): void {
  memoriserOrientation(n.deps.preferences, 'liste', orientation);
  n.modifier({ orientationListe: orientation, orientationListeChangee: true, outilsOuverts: false });
}

/** Opening without a target aims at the first cell of the first row, when there is one. */
export function basculerAlignement(n: NoyauEspace): void {
  const etat = n.etat();
  if (etat.modeAlignement) {
    n.modifier({ modeAlignement: false, outilsOuverts: false });
    return;
  }
  let { cible, portee } = etat;
  const premier = etat.filtres[0];
  const colonne = n.deps.module.colonnes[0];
  if (!cible && premier && colonne) {
    cible = {
      idEnregistrement: String(premier.id),
      cleChamp: colonne,
      libelleColonne: champDe(n.deps.module, colonne)?.libelle ?? colonne,
      ligne: 1,
    };
    portee = 'cellule';
  }
  n.modifier({ modeAlignement: true, cible, portee, outilsOuverts: false });
}

/** A header aims at its column, a body cell at itself; a double click also opens the bar. */
export function choisirCible(n: NoyauEspace, cible: CibleAlignement, ouvrir: boolean): void {
  n.modifier({ cible, portee: porteePourCible(cible), modeAlignement: n.etat().modeAlignement || ouvrir });
}

export function choisirPortee(n: NoyauEspace, portee: Portee): void {
  n.modifier({ portee });
}

export function appliquerAlignement(n: NoyauEspace, membres: MiseEnPageCellule): void {
  const { miseEnPage, cible, portee } = n.etat();
  const nouvelle = appliquerChoixAlignement(miseEnPage, cible, portee, membres);
  n.modifier({ miseEnPage: enregistrerMiseEnPage(n.deps.preferences, n.deps.module.id, nouvelle) });
}

export function reinitialiserAlignement(n: NoyauEspace): void {
  n.modifier({ miseEnPage: reinitialiserMiseEnPage(n.deps.preferences, n.deps.module.id) });
}
