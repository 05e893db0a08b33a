import { describe, expect, it } from 'vitest';
import {
  ajouterInvitation,
  codeInvitation,
  controlerCodeManuel,
  creerInvitation,
  lireListeInvitations,
  listePourInstantane,
  messageInvitation,
  MESSAGES_INVITATION,
  tirerCodeInvitation,
  validerInvitation,
  type Invitation,
} from './invitations';

const creeA = new Date('2026-12-13T13:50:00.000Z');
const expireMs = creeA.getTime() + 900_000;

function invitation(champs: Partial<Invitation> = {}): Invitation {
  return {
    ...creerInvitation({
      collaborateurId: 'c-1',
      identifiant: 'gil',
      nomComplet: 'Gilbert Mabiala',
      telephone: '',
      base: 'http://192.168.1.20:47820//',
      maintenant: creeA,
      code: '004217',
    }),
    ...champs,
  };
}

describe('invitation record', () => {
  it('takes a secure 32-bit value modulo 1,000,000 on six digits', () => {
    expect([4217, 0, 999_999, 1_000_000, 0xffffffff].map(codeInvitation)).toEqual([
      '004217',
      '000000',
      '999999',
      '000000',
      '967295',
    ]);
    // 0x00001079 = 4217, read big-endian from the source's four bytes.
    expect(tirerCodeInvitation((o) => o.set([0, 0, 0x10, 0x79]))).toBe('004217');
  });

  it('links on the base without its trailing slashes and expires 15 minutes later', () => {
    const inv = invitation();
    expect(inv).toMatchObject({
      lien_local: 'http://192.168.1.20:47820/rejoindre-equipe?invite=004217',
      cree_le: '2026-12-13T13:50:00.000Z',
      expire_le: '2026-12-13T14:05:00.000Z',
      expire_le_ms: expireMs,
      statut: 'active',
    });
  });

  it('keeps the 30 newest, newest first', () => {
    let liste: Invitation[] = [];
    for (let i = 1; i <= 31; i++) liste = ajouterInvitation(liste, invitation({ code: String(i).padStart(6, '0') }));
    expect(liste).toHaveLength(30);
    expect(liste[0]!.code).toBe('000031');
    expect(liste.at(-1)!.code).toBe('000002');
  });

  it('reads only invitation-shaped entries, and gives the server every expiry in milliseconds', () => {
    expect(lireListeInvitations(null)).toEqual([]);
    expect(lireListeInvitations([invitation(), 7, { code: 1 }])).toHaveLength(1);
    const ancienne = { ...invitation(), expire_le_ms: undefined as unknown as number };
    expect(listePourInstantane([ancienne])[0]!.expire_le_ms).toBe(expireMs);
  });
});

describe('checking a code', () => {
  const cas: [titre: string, inv: Partial<Invitation>, saisie: string, maintenant: number, raison: string | null][] = [
    ['valid at its exact expiry instant', {}, '004217', expireMs, null],
    ['expired one millisecond later', {}, '004217', expireMs + 1, MESSAGES_INVITATION.expiree],
    ['blanks around the typed code are ignored', {}, ' 004217 ', creeA.getTime(), null],
    ['wrong code', {}, '004218', creeA.getTime(), MESSAGES_INVITATION.incorrect],
    ['used and expired reports the use first', { statut: 'consommee' }, '004217', expireMs + 1, MESSAGES_INVITATION.utilisee],
    ['cancelled before anything else', { statut: 'annulee' }, '999999', expireMs + 1, MESSAGES_INVITATION.annulee],
    ['reserved by the server counts as active', { statut: 'reservee' }, '004217', creeA.getTime(), null],
    ['an unreadable expiry has expired', { expire_le: 'demain', expire_le_ms: Number.NaN }, '004217', 0, MESSAGES_INVITATION.expiree],
  ];
  it.each(cas)('%s', (_titre, champs, saisie, maintenant, raison) => {
    const resultat = validerInvitation(invitation(champs), saisie, maintenant);
    expect(resultat).toEqual(raison === null ? { valide: true } : { valide: false, raison });
  });
});

describe('check by hand on the main device', () => {
  const autre = invitation({ code: '111111', identifiant: 'ali', nom_complet: 'Ali Nzaba' });
  const liste = [invitation(), autre, invitation({ collaborateur_id: 'c-0' })];

  it('marks every invitation with the code as used and names the newest one', () => {
    const resultat = controlerCodeManuel(liste, '004217', creeA.getTime());
    expect(resultat.ok).toBe(true);
    if (!resultat.ok) return;
    expect(resultat.message).toBe(
      'Invitation 004217 vérifiée et validée pour Gilbert Mabiala (gil). Ce collaborateur peut se connecter.',
    );
    expect(resultat.liste.map((i) => i.statut)).toEqual(['consommee', 'active', 'consommee']);
    expect(controlerCodeManuel(resultat.liste, '004217', creeA.getTime())).toEqual({
      ok: false,
      message: MESSAGES_INVITATION.utilisee,
    });
  });

  it.each([
    ['4217', MESSAGES_INVITATION.saisie],
    ['', MESSAGES_INVITATION.saisie],
    ['222222', MESSAGES_INVITATION.introuvable],
  ])('refuses %j', (saisie, message) => {
    expect(controlerCodeManuel(liste, saisie, creeA.getTime())).toEqual({ ok: false, message });
  });
});

describe('invitation message', () => {
  const contexte = { application: 'TALVIK Garolan Pro', wifi: 'Garage-Invite', proprietaire: 'Joseph Okemba' };

  it('has its 18 lines, the expiry in local time and the link', () => {
    const lignes = messageInvitation(invitation(), contexte).split('\n');
    expect(lignes).toHaveLength(18);
    const heure = new Date(expireMs);
    const hhmm = `${String(heure.getHours()).padStart(2, '0')}:${String(heure.getMinutes()).padStart(2, '0')}`;
    expect(lignes[0]).toBe("*TALVIK | Invitation à rejoindre l'équipe*");
    expect(lignes[2]).toBe('Bonjour *Gilbert Mabiala*,');
    expect(lignes[4]).toBe('Votre accès collaborateur à *TALVIK Garolan Pro* est prêt.');
    expect(lignes[10]).toBe('http://192.168.1.20:47820/rejoindre-equipe?invite=004217');
    expect(lignes[11]).toBe("Code d'invitation : *004217*");
    expect(lignes[12]).toBe(`Valable jusqu'à *${hhmm}*, soit 15 minutes après sa génération.`);
    expect(lignes[15]).toContain('votre identifiant *gil*,');
    expect(lignes[17]).toBe('Si votre invitation a expiré, demandez-en une nouvelle à Joseph Okemba.');
    expect([1, 3, 5, 8, 13, 16].map((i) => lignes[i])).toEqual(['', '', '', '', '', '']);
  });

  it('names the team network when the Wi-Fi name is empty, and shows the rebuilt link', () => {
    const lignes = messageInvitation(invitation(), { ...contexte, wifi: '  ', lien: 'http://10.0.0.2:47821/x' }).split('\n');
    expect(lignes[7]).toBe(
      "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être allumé et le partage local actif.",
    );
    expect(lignes[10]).toBe('http://10.0.0.2:47821/x');
  });
});
