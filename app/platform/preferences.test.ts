// @vitest-environment happy-dom
// The preferences store lives in localStorage, apart from the session store.
import { expect, it } from 'vitest';
import { preferences } from './preferences';
import { session } from './session';

it('stores in localStorage and not in sessionStorage', () => {
  preferences().ecrire('talvik-theme', 'clair');
  expect(localStorage.getItem('talvik-theme')).toBe('clair');
  expect(sessionStorage.getItem('talvik-theme')).toBeNull();
  expect(session().lire('talvik-theme')).toBeNull();
  expect(preferences()).toBe(preferences());
});
