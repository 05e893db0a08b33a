// @vitest-environment happy-dom
// The session store lives in sessionStorage, apart from the preferences store.
import { expect, it } from 'vitest';
import { preferences } from './preferences';
import { session } from './session';

it('stores in sessionStorage and not in localStorage', () => {
  session().ecrire('talvik-compte', 'atelier');
  expect(sessionStorage.getItem('talvik-compte')).toBe('atelier');
  expect(localStorage.getItem('talvik-compte')).toBeNull();
  expect(preferences().lire('talvik-compte')).toBeNull();
  expect(session()).toBe(session());
});
