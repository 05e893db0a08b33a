// The help screen's texts: the two "Prise en main" cards and each module's tab, built from the
// catalogue. A text is a list of runs, some in bold, so the view needs no rule of its own.
import type { DefinitionModule } from '../../domain/catalogue/types';

export type Segment = string | { gras: string };
export type Texte = readonly Segment[];

export const ONGLET_PRISE_EN_MAIN = 'prise-en-main';

export const CARTES_PRISE_EN_MAIN: readonly { titre: string; texte: Texte }[] = [
  {
    titre: 'Travail 100 % hors ligne et données locales',
    texte: [
      "Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.",
    ],
  },
  {
    titre: 'Sauvegardes chiffrées et sécurité',
    texte: [
      'Dans ',
      { gras: 'Paramètres' },
      ', exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.',
    ],
  },
];

export const documentAssocie = (m: DefinitionModule) => m.documents[0]?.nom ?? 'Document A4';

/** The mandatory fields' labels, or the first four fields' when none is mandatory. */
export function champsAsaisir(m: DefinitionModule): string {
  const obligatoires = m.champs.filter((c) => c.obligatoire);
  return (obligatoires.length > 0 ? obligatoires : m.champs.slice(0, 4)).map((c) => c.libelle).join(', ');
}

export function etapesModule(m: DefinitionModule): Texte[] {
  return [
    ['Touchez le bouton carré ', { gras: '+' }, ' en haut à droite de la liste pour ouvrir le formulaire de création.'],
    [`Renseignez les champs obligatoires : ${champsAsaisir(m)}.`],
    [
      'Cliquez sur ',
      { gras: 'Ouvrir' },
      " sur n'importe quelle ligne pour consulter la fiche complète, modifier, partager sur WhatsApp, afficher l'",
      { gras: 'Aperçu A4' },
      ', ',
      { gras: 'Imprimer' },
      ' ou ',
      { gras: 'Exporter en PDF' },
      '.',
    ],
    [
      'Utilisez ',
      { gras: 'Fiche vierge' },
      ' pour imprimer un relevé papier à remplir sur le terrain puis reporter sans doublon, ou ',
      { gras: 'CSV' },
      ' pour exporter / importer vos tableaux.',
    ],
  ];
}

/** A text as plain characters, for tests and accessible names. */
export const enClair = (t: Texte) => t.map((s) => (typeof s === 'string' ? s : s.gras)).join('');
