// @vitest-environment happy-dom
// The sharing card: the badge and button of each state, the empty box, and one row per device with
// its revocation.
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CartePartage } from './CartePartage';
import { ETAT_SERVEUR_INITIAL, type EtatServeurWifi } from './hotePartage';

let hote: HTMLElement;
afterEach(() => {
  act(() => render(null, hote));
  hote.remove();
});

const SESSION = { token: 't1', compte_id: 'c', identifiant: 'ali', nom_complet: 'Ali Ouédraogo', role: 'gestionnaire', device_label: 'Tél atelier', derniere_activite_ms: new Date(2026, 11, 13, 9, 5, 7).getTime() };

function monter(serveur: EtatServeurWifi, surRevoquer = vi.fn()) {
  hote = document.createElement('div');
  document.body.append(hote);
  act(() => render(<CartePartage serveur={serveur} message={null} occupe={false} surBasculer={() => {}} surRevoquer={surRevoquer} />, hote));
  return surRevoquer;
}

const texte = (selecteur: string) => hote.querySelector(selecteur)?.textContent;

describe('CartePartage', () => {
  it.each([
    ['stopped', ETAT_SERVEUR_INITIAL, 'Serveur Wi-Fi arrêté', 'Activer le partage Wi-Fi local', null],
    ['running, no device', { ...ETAT_SERVEUR_INITIAL, actif: true, port: 47821, url_base: 'http://192.168.1.20:47821' }, 'Actif · http://192.168.1.20:47821', 'Arrêter le partage Wi-Fi', 'Appareils secondaires connectés (0)'],
  ])('%s', (_cas, serveur, badge, bouton, boite) => {
    monter(serveur);
    expect(texte('.talvik-partage__badge')).toBe(badge);
    expect(texte('.talvik-partage__etat button')).toBe(bouton);
    expect(texte('.talvik-partage__sous-titre') ?? null).toBe(boite);
  });

  it('lists each device with its role label and time, and revokes the row asked', () => {
    const surRevoquer = monter({ ...ETAT_SERVEUR_INITIAL, actif: true, url_base: 'http://x:1', sessions: [SESSION] });
    const cellules = [...hote.querySelectorAll('tbody td')].map((td) => td.textContent);
    expect(cellules).toEqual(['Ali Ouédraogo (ali)', 'Gestionnaire', 'Tél atelier', '09:05:07', 'Révoquer cet appareil']);
    act(() => hote.querySelector<HTMLButtonElement>('tbody button')!.click());
    expect(surRevoquer).toHaveBeenCalledWith(SESSION);
  });
});
