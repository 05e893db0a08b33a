// The registry the shell's back request reads: open while a popup is registered, and closing
// reaches every open popup once.
import { describe, expect, it, vi } from 'vitest';
import { creerRegistreSelecteurs } from './selecteurOuvert';

describe('open date popups', () => {
  it('is open from registration to removal', () => {
    const r = creerRegistreSelecteurs();
    expect(r.selecteurDateOuvert()).toBe(false);
    const retirer = r.enregistrerSelecteurOuvert(() => {});
    expect(r.selecteurDateOuvert()).toBe(true);
    retirer();
    expect(r.selecteurDateOuvert()).toBe(false);
  });

  it('closes every open popup once, then is closed even when their removal comes late', () => {
    const r = creerRegistreSelecteurs();
    const premier = vi.fn();
    const second = vi.fn();
    const retirerPremier = r.enregistrerSelecteurOuvert(premier);
    r.enregistrerSelecteurOuvert(second);
    r.fermerSelecteurDate();
    expect([premier.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
    expect(r.selecteurDateOuvert()).toBe(false);
    retirerPremier();
    r.fermerSelecteurDate();
    expect(premier).toHaveBeenCalledTimes(1);
  });

  it('keeps a function registered twice until both registrations are removed', () => {
    const r = creerRegistreSelecteurs();
    const fermer = vi.fn();
    const retirerUn = r.enregistrerSelecteurOuvert(fermer);
    r.enregistrerSelecteurOuvert(fermer);
    retirerUn();
    retirerUn();
    expect(r.selecteurDateOuvert()).toBe(true);
  });
});
