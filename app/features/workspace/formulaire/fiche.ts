// The record view's content: its heading, version line and the fields as shown text, each with
// the width it takes.
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { libelleCourt } from './libelles';
import { versionDeBase } from './valeurs';
import { valeurAffichee } from '../../../domain/format/champs';

export interface ChampFiche {
  cle: string;
  libelle: string;
  valeur: string;
  /** Shown as a coloured badge. */
  statut: boolean;
  pleine: boolean;
  /** The record has no value at all for the field (an older or imported record), not an empty one. */
  absent: boolean;
}

export const VALEUR_ABSENTE = '—';
const LONGUEUR_DEMI_FICHE = 26;

/** Names the record by what the list shows first; a record without it still needs a name. */
export function titreFiche(module: DefinitionModule, record: Readonly<EnregistrementMetier>): string {
  const premiereColonne = module.colonnes[0];
  const reference = premiereColonne === undefined ? undefined : record[premiereColonne];
  const texte = reference === undefined || reference === null ? '' : String(reference).trim();
  return `Fiche ${module.objetCentral} — ${texte !== '' ? texte : String(record.id ?? '').slice(0, 8)}`;
}

export const texteVersion = (record: Readonly<EnregistrementMetier>): string => `Version ${versionDeBase(record)}`;

export function champsFiche(module: DefinitionModule, record: Readonly<EnregistrementMetier>, devise: string): ChampFiche[] {
  return module.champs.map((champ) => {
    const brute = record[champ.cle];
    const absent = brute === undefined || brute === null;
    const valeur = absent ? VALEUR_ABSENTE : valeurAffichee(champ, brute, devise);
    return {
      cle: champ.cle,
      libelle: libelleCourt(champ, devise),
      valeur,
      statut: champ.type === 'statut',
      pleine: champ.type === 'textarea' || valeur.length > LONGUEUR_DEMI_FICHE,
      absent,
    };
  });
}
