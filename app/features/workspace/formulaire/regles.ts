// The record form's and record view's rules in one import: labels, layout, numbers, values,
// validation and texts. Components render what these give and hold no rule of their own.
export * from './libelles';
export * from './nombres';
export * from './textes';
export * from './valeurs';
export * from './fiche';
export * from './disposition';
