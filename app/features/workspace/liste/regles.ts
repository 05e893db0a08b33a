// The module workspace's rules in one import: search, sort, display, compact table, selection,
// list memory, back request and texts. Each lives in its own file beside this one.
export * from './recherche';
export * from './tri';
export * from './affichage';
export * from './compact';
export * from './selection';
export * from './memoire';
export * from './retour';
export * from './textes';
