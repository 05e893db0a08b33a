// The watcher on a hand-moved clock: the 15-minute limits at their exact edge, activity and hidden
// time, what locking does to the session key, and the collaborator's shorter limits.
import { describe, expect, test, vi } from 'vitest';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { CLE_SESSION_UID } from './comptes';
import {
  LIMITES_COLLABORATEUR,
  RAISONS_VERROUILLAGE,
  commandesVerrouillage,
  creerVerrou,
  texteRaison,
  verrouillerSession,
  etatVerrouInitial,
  type Limites,
} from './verrou';

const S = 1000;
const MIN = 60 * S;

function horloge(debut = Date.parse('2026-11-29T08:00:00.000Z')) {
  let t = debut;
  return {
    maintenant: () => t,
    avancer: (ms: number) => void (t += ms),
  };
}

function verrouAvecHorloge(limites?: Limites) {
  const h = horloge();
  const surVerrouillageAutomatique = vi.fn();
  const verrou = creerVerrou({
    maintenant: h.maintenant,
    surVerrouillageAutomatique,
    ...(limites ? { limites } : {}),
  });
  return { h, verrou, surVerrouillageAutomatique };
}

describe('raisons', () => {
  test.each([
    ['manuel', 'Session verrouillée manuellement.'],
    ['inactivite', "Verrouillage automatique après 15 minutes d'inactivité."],
    ['arriere_plan', 'Verrouillage automatique après 15 minutes en arrière-plan.'],
    ['demarrage', 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.'],
  ] as const)('%s', (cause, texte) => {
    expect(RAISONS_VERROUILLAGE[cause]).toBe(texte);
  });

  test('sans raison, l’écran montre la ligne par défaut', () => {
    expect(texteRaison('')).toBe('Session verrouillée — Déverrouillage local par PIN');
    expect(texteRaison(RAISONS_VERROUILLAGE.manuel)).toBe('Session verrouillée manuellement.');
  });
});

describe('inactivité', () => {
  test.each([
    ['14 min 59,999 s', 15 * MIN - 1, null],
    ['exactement 15 min', 15 * MIN, 'inactivite'],
    ['15 min 14 s', 15 * MIN + 14 * S, 'inactivite'],
  ] as const)('contrôle à %s de la dernière saisie', (_, ecart, attendu) => {
    const { h, verrou } = verrouAvecHorloge();
    verrou.activite();
    h.avancer(ecart);
    expect(verrou.controler()).toBe(attendu);
    expect(verrou.etat().verrouille).toBe(attendu !== null);
  });

  test('avec un contrôle toutes les 15 s, le verrou tombe au premier contrôle après 15 min', () => {
    const { h, verrou, surVerrouillageAutomatique } = verrouAvecHorloge();
    h.avancer(7 * S);
    verrou.activite();
    const debut = h.maintenant();
    h.avancer(8 * S); // first tick 8 s after the input, then every 15 s
    while (verrou.controler() === null) h.avancer(15 * S);
    const ecoule = h.maintenant() - debut;
    expect(ecoule).toBeGreaterThanOrEqual(15 * MIN);
    expect(ecoule).toBeLessThan(15 * MIN + 15 * S);
    expect(verrou.etat().raison).toBe(RAISONS_VERROUILLAGE.inactivite);
    expect(surVerrouillageAutomatique).toHaveBeenCalledExactlyOnceWith('inactivite');
    h.avancer(15 * S);
    expect(verrou.controler()).toBeNull();
    expect(surVerrouillageAutomatique).toHaveBeenCalledTimes(1);
  });

  test('une saisie repousse l’échéance', () => {
    const { h, verrou } = verrouAvecHorloge();
    h.avancer(10 * MIN);
    verrou.activite();
    h.avancer(10 * MIN);
    expect(verrou.controler()).toBeNull();
    h.avancer(5 * MIN);
    expect(verrou.controler()).toBe('inactivite');
  });

  test('la fenêtre compte comme active à son ouverture', () => {
    const { h, verrou } = verrouAvecHorloge();
    h.avancer(15 * MIN - 1);
    expect(verrou.controler()).toBeNull();
  });

  test('les touches de l’écran de déverrouillage ne comptent pas ; le délai repart du déverrouillage', () => {
    const { h, verrou } = verrouAvecHorloge();
    verrou.verrouiller('manuel');
    h.avancer(3 * MIN);
    verrou.activite();
    expect(verrou.etat().derniereActivite).not.toBe(h.maintenant());
    h.avancer(MIN);
    verrou.deverrouiller();
    expect(verrou.etat()).toMatchObject({ verrouille: false, raison: '' });
    h.avancer(15 * MIN - 1);
    expect(verrou.controler()).toBeNull();
    h.avancer(1);
    expect(verrou.controler()).toBe('inactivite');
  });
});

describe('arrière-plan', () => {
  test.each([
    ['14 min', 14 * MIN, null],
    ['14 min 59,999 s', 15 * MIN - 1, null],
    ['15 min', 15 * MIN, 'arriere_plan'],
    ['1 h', 60 * MIN, 'arriere_plan'],
  ] as const)('caché %s puis montré sans contrôle entre-temps', (_, duree, attendu) => {
    const { h, verrou } = verrouAvecHorloge();
    verrou.activite();
    verrou.fenetreCachee();
    h.avancer(duree);
    expect(verrou.fenetreVisible()).toBe(attendu);
    expect(verrou.etat().raison).toBe(attendu === null ? '' : RAISONS_VERROUILLAGE.arriere_plan);
  });

  test('un contrôle pendant l’absence verrouille pour inactivité, et le retour garde cette raison', () => {
    const { h, verrou, surVerrouillageAutomatique } = verrouAvecHorloge();
    verrou.activite();
    verrou.fenetreCachee();
    h.avancer(15 * MIN);
    expect(verrou.controler()).toBe('inactivite');
    h.avancer(5 * MIN);
    expect(verrou.fenetreVisible()).toBeNull();
    expect(verrou.etat().raison).toBe(RAISONS_VERROUILLAGE.inactivite);
    expect(surVerrouillageAutomatique).toHaveBeenCalledTimes(1);
  });

  test('14 min cachées sont oubliées au retour : deux absences courtes ne s’additionnent pas', () => {
    const { h, verrou } = verrouAvecHorloge();
    verrou.activite();
    verrou.fenetreCachee();
    h.avancer(14 * MIN);
    verrou.fenetreVisible();
    expect(verrou.etat().cacheDepuis).toBeNull();
    verrou.activite();
    verrou.fenetreCachee();
    h.avancer(14 * MIN);
    expect(verrou.fenetreVisible()).toBeNull();
    expect(verrou.etat().verrouille).toBe(false);
  });

  test('montrer une fenêtre qui n’a pas été cachée ne verrouille pas', () => {
    const { h, verrou } = verrouAvecHorloge();
    h.avancer(60 * MIN);
    expect(verrou.fenetreVisible()).toBeNull();
  });

  test('une fenêtre cachée pendant le verrouillage n’emporte pas de temps caché après le déverrouillage', () => {
    const { h, verrou } = verrouAvecHorloge();
    verrou.verrouiller('manuel');
    verrou.fenetreCachee();
    h.avancer(20 * MIN);
    verrou.deverrouiller();
    expect(verrou.fenetreVisible()).toBeNull();
    expect(verrou.etat().verrouille).toBe(false);
  });
});

describe('appareil collaborateur', () => {
  type Banc = ReturnType<typeof verrouAvecHorloge>;
  test.each([
    ['inactivité à 4 min 59 s', ({ h, verrou }: Banc) => (h.avancer(5 * MIN - S), verrou.controler()), null],
    ['inactivité à 5 min', ({ h, verrou }: Banc) => (h.avancer(5 * MIN), verrou.controler()), 'inactivite'],
    [
      'caché 5 min',
      ({ h, verrou }: Banc) => (verrou.fenetreCachee(), h.avancer(5 * MIN), verrou.fenetreVisible()),
      'arriere_plan',
    ],
  ] as const)('%s', (_, scenario, attendu) => {
    expect(scenario(verrouAvecHorloge(LIMITES_COLLABORATEUR))).toBe(attendu);
  });
});

describe('verrouillerSession', () => {
  test('retire la clé de session et elle seule, garde ce qui vit hors des écrans, jette les écrans sans avertir', () => {
    const session = creerMagasinMemoire();
    session.ecrire(CLE_SESSION_UID, 'compte-1');
    session.ecrire('talvik-autre', 'reste');
    const { etat, consequences } = verrouillerSession(session, etatVerrouInitial(0, false), 'manuel');
    expect(session.lire(CLE_SESSION_UID)).toBeNull();
    expect(session.lire('talvik-autre')).toBe('reste');
    expect(etat).toMatchObject({ verrouille: true, raison: 'Session verrouillée manuellement.' });
    expect(consequences.conserver).toEqual(
      expect.arrayContaining([
        'donneesLocales',
        'comptes',
        'partageWifi',
        'echangeWifi',
        'conflitsSynchronisation',
        'dialogueSauvegarde',
      ]),
    );
    expect(consequences.jeter).toEqual(expect.arrayContaining(['formulaire', 'saisieNonEnregistree', 'menus']));
    expect(consequences.conserver.some((c) => (consequences.jeter as readonly string[]).includes(c))).toBe(false);
    expect(consequences).toMatchObject({
      avertirSaisieNonEnregistree: false,
      suspendreEchangeWifi: false,
      ecranApresDeverrouillage: 'accueil',
    });
  });
});

describe('commandesVerrouillage', () => {
  test.each([
    [
      false,
      {
        nomAccessible: 'Verrouiller la session',
        infobulle: 'Verrouiller (Kossi)',
        menuPrincipal: 'Verrouiller la session',
        menuPlus: 'Verrouiller',
      },
    ],
    [
      true,
      {
        nomAccessible: 'Déconnecter la session Wi-Fi',
        infobulle: 'Déconnexion (Kossi)',
        menuPrincipal: 'Déconnexion Wi-Fi',
        menuPlus: 'Déconnexion Wi-Fi',
      },
    ],
  ])('collaborateur %s', (collaborateur, attendu) => {
    expect(commandesVerrouillage('Kossi', collaborateur)).toEqual(attendu);
  });
});
