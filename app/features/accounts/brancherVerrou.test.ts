// @vitest-environment happy-dom
// Which window events count as activity for the lock, and the visibility wiring.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { brancherVerrou, type ControleVerrou } from './brancherVerrou';

let debrancher: () => void = () => {};
afterEach(() => debrancher());

function controle() {
  return {
    noterActivite: vi.fn<() => void>(),
    noterFenetreCachee: vi.fn<() => void>(),
    noterFenetreVisible: vi.fn<() => void>(),
    controlerVerrou: vi.fn<() => void>(),
  } satisfies ControleVerrou;
}

describe('brancherVerrou', () => {
  it.each([
    ['pointerdown', 1],
    ['keydown', 1],
    ['wheel', 0],
    ['touchstart', 0],
    ['mousemove', 0],
  ])('%s counts %i time(s) as activity', (evenement, fois) => {
    const c = controle();
    debrancher = brancherVerrou(window, c, 60_000);
    document.body.dispatchEvent(new Event(evenement, { bubbles: true }));
    expect(c.noterActivite).toHaveBeenCalledTimes(fois);
  });

  it('follows the window being hidden and shown, and stops listening once unplugged', () => {
    const c = controle();
    debrancher = brancherVerrou(window, c, 60_000);
    const etat = vi.spyOn(document, 'visibilityState', 'get');
    etat.mockReturnValue('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    etat.mockReturnValue('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    expect([c.noterFenetreCachee.mock.calls.length, c.noterFenetreVisible.mock.calls.length]).toEqual([1, 1]);
    debrancher();
    window.dispatchEvent(new Event('keydown'));
    expect(c.noterActivite).not.toHaveBeenCalled();
    etat.mockRestore();
  });
});
