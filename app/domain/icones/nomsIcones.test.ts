// The icon names the code may use and the SVG files served under /icones/ stay in step.
import { expect, it } from 'vitest';
import { NOMS_ICONES } from './nomsIcones';

const fichiers = import.meta.glob<string>('../../../assets/icones/*.svg', { query: '?raw', import: 'default', eager: true });

it('has one stroke SVG per name and no stray file', () => {
  const parNom = new Map(Object.entries(fichiers).map(([chemin, svg]) => [chemin.replace(/^.*\/|\.svg$/g, ''), svg]));
  expect([...parNom.keys()].sort()).toEqual([...NOMS_ICONES].sort());
  for (const [nom, svg] of parNom) {
    // Icons are drawn as CSS masks: only their shape matters, and it must come from the stroke.
    expect(svg, nom).toMatch(/<svg[^>]*viewBox="0 0 24 24"[^>]*stroke="currentColor"/s);
  }
});
