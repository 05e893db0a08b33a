// Row selection against the filtered list: one row, and "Tout sélectionner".
import { describe, expect, it } from 'vitest';
import { basculerSelection, basculerTout, toutSelectionne } from './selection';

describe('basculerSelection', () => {
  it.each([
    [[], 'a', ['a']],
    [['a', 'b'], 'c', ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'b', ['a', 'c']],
  ])('%j, toggle %s → %j', (selection, id, attendu) => {
    expect(basculerSelection(selection, id)).toEqual(attendu);
  });

  it('leaves the given selection alone', () => {
    const selection = ['a'];
    basculerSelection(selection, 'a');
    expect(selection).toEqual(['a']);
  });
});

describe('toutSelectionne and basculerTout', () => {
  it.each<[string, string[], string[], boolean, string[]]>([
    ['nothing shown', ['a'], [], false, []],
    ['nothing selected', [], ['a', 'b'], false, ['a', 'b']],
    ['part of the shown rows', ['a'], ['a', 'b'], false, ['a', 'b']],
    // Rows hidden by the filter do not stop the box from being ticked, and "select all" means what is shown.
    ['all shown rows plus a hidden one', ['x', 'a', 'b'], ['a', 'b'], true, []],
    ['a hidden row only', ['x'], ['a'], false, ['a']],
    ['all shown rows', ['b', 'a'], ['a', 'b'], true, []],
  ])('%s', (_nom, selection, filtres, tout, apres) => {
    expect(toutSelectionne(selection, filtres)).toBe(tout);
    expect(basculerTout(selection, filtres)).toEqual(apres);
  });

  it('takes records as well as ids, and skips records without an id', () => {
    const filtres = [{ id: 'a' }, { id: 'b' }, {}];
    expect(basculerTout([], filtres)).toEqual(['a', 'b']);
    expect(toutSelectionne(['a', 'b'], filtres)).toBe(true);
  });
});
