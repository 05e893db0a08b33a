// Lines and cells of a CSV text, before any module: where a record ends, and what one cell holds
// for the quoting a spreadsheet or a hand may produce.
import { describe, expect, it } from 'vitest';
import { cellulesCsv, lignesCsv } from './lecture';

describe('lignesCsv', () => {
  it.each([
    ['LF ends', 'a\nb\nc', ['a', 'b', 'c']],
    ['CR LF ends, the CR dropped', 'a\r\nb\r\n', ['a', 'b']],
    ['line breaks inside quotes kept, CR included', 'x;"1\r\n2\n3"\r\ny', ['x;"1\r\n2\n3"', 'y']],
    ['a doubled quote does not end the quoted part', '"a "" b\nc";d\ne', ['"a "" b\nc";d', 'e']],
    ['a BOM removed, blank lines dropped', '\uFEFFa\n\n  \r\n\t\nb\n', ['a', 'b']],
    ['a lone CR is no line end', 'a\rb', ['a\rb']],
  ])('%s', (_cas, texte, lignes) => {
    expect(lignesCsv(texte)).toEqual(lignes);
  });
});

describe('cellulesCsv', () => {
  it.each([
    ['plain cells, trimmed', ' a ; b;c ', ';', ['a', 'b', 'c']],
    ['empty cells', ';;', ';', ['', '', '']],
    ['a quoted separator and doubled quotes', '"a;b";"dit ""X""";""""', ';', ['a;b', 'dit "X"', '"']],
    ['the other separator is text', 'a,b;c', ';', ['a,b', 'c']],
    ['"," as separator', 'a,"b,c", d', ',', ['a', 'b,c', 'd']],
    ['a quoted part in the middle of a cell', 'ab"c;d"e;f', ';', ['abc;de', 'f']],
    ['spaces and a line break inside quotes stay, spaces outside go', '  " a\n"  ; b', ';', [' a\n', 'b']],
    ['a quote left open runs to the end of the line', 'a;"b;c', ';', ['a', 'b;c']],
  ])('%s', (_cas, ligne, separateur, cellules) => {
    expect(cellulesCsv(ligne, separateur)).toEqual(cellules);
  });
});
