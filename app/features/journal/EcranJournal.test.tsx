// @vitest-environment happy-dom
// The journal screen's verification box: calm information for an intact chain, an alert for an anomaly.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it } from 'vitest';
import { EcranJournal } from './EcranJournal';

let hote: HTMLElement;
afterEach(() => {
  render(null, hote);
  hote.remove();
});

it.each([
  [{ texte: 'Chaîne SHA-256 intacte (2 entrées).', anomalie: false }, 'status', false],
  [{ texte: "Anomalie détectée à l'index 1.", anomalie: true }, 'alert', true],
])('%j', (verification, role, erreur) => {
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<EcranJournal entrees={[]} verification={verification} occupe={false} surVerifier={() => {}} />, hote));
  const boite = hote.querySelector('.talvik-info')!;
  expect([boite.getAttribute('role'), boite.classList.contains('talvik-info--erreur'), boite.textContent]).toEqual([
    role,
    erreur,
    verification.texte,
  ]);
});
