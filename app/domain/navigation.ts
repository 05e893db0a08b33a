// The names the shell and the features share about navigation: the screens the shell can show and
// the three views of a module's workspace. The rules that move between them are the shell's.

export const IDS_ECRANS = ['accueil', 'module', 'parametres', 'equipe', 'journal', 'formation', 'aide', 'apropos', 'creances'] as const;

export type IdEcran = (typeof IDS_ECRANS)[number];

/** What a module's workspace shows: its list, the record form, or the record view. */
export type VueEspace = 'liste' | 'formulaire' | 'fiche';
