// The window's events wired to the session lock: a pointer press or a key press is activity (scrolling
// or a touch that presses nothing is not), visibility changes feed the background rule, and the
// check runs every 15 seconds. Answers a function that unplugs everything.
import { LIMITES_APPAREIL_MAITRE } from './verrou';

export const EVENEMENTS_ACTIVITE = ['pointerdown', 'keydown'] as const;

export interface ControleVerrou {
  noterActivite(): void;
  noterFenetreCachee(): void;
  noterFenetreVisible(): void;
  controlerVerrou(): void;
}

export function brancherVerrou(
  fenetre: Window,
  controle: ControleVerrou,
  periodeMs = LIMITES_APPAREIL_MAITRE.periodeControleMs,
): () => void {
  const document = fenetre.document;
  const activite = () => controle.noterActivite();
  const visibilite = () =>
    document.visibilityState === 'hidden' ? controle.noterFenetreCachee() : controle.noterFenetreVisible();
  const options = { passive: true, capture: true } as const;
  for (const evenement of EVENEMENTS_ACTIVITE) fenetre.addEventListener(evenement, activite, options);
  document.addEventListener('visibilitychange', visibilite);
  const minuterie = fenetre.setInterval(() => controle.controlerVerrou(), periodeMs);
  return () => {
    for (const evenement of EVENEMENTS_ACTIVITE) fenetre.removeEventListener(evenement, activite, options);
    document.removeEventListener('visibilitychange', visibilite);
    fenetre.clearInterval(minuterie);
  };
}
