// The invitations' controller on a fresh store: what "Inviter (15 min)" stores and shows, the check
// by hand with its journal entry, the right, the copies and the WhatsApp recipient.
import { describe, expect, it, vi } from 'vitest';
import type { ContexteControleur, EtatCommun } from '../../domain/actions/contexte';
import { droitsDuRole, MESSAGE_ACTION_REFUSEE, TOUS_LES_DROITS } from '../../domain/droits';
import { lireMeta } from '../../domain/store/acces';
import { listerJournalRecent } from '../../domain/store/journal';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { ControleurInvitations, ETAT_INVITATIONS_INITIAL, MESSAGE_COPIE_REFUSEE, type EtatInvitations } from './controleurInvitations';
import { CLE_INVITATIONS, MESSAGES_INVITATION } from './invitations';

const GIL = { id: 'c-1', identifiant: 'gil', nom_complet: 'Gilbert Mabiala', telephone_whatsapp: '+242 06 555 12 34' };
const INSTANT = new Date('2026-12-13T13:50:00.000Z');

async function monter(droits = TOUS_LES_DROITS) {
  const magasin = await magasinDeTest();
  let etat: EtatCommun & EtatInvitations = {
    utilisateur: 'patron',
    droits,
    modeCollaborateur: false,
    notice: null,
    occupe: false,
    ...ETAT_INVITATIONS_INITIAL,
  };
  const ctx: ContexteControleur<EtatInvitations> = {
    etat: () => etat,
    modifier: (c) => {
      etat = { ...etat, ...c };
    },
    magasin: () => magasin,
  };
  const annonces: [string, boolean][] = [];
  let maintenant = INSTANT;
  let valeur = 4217;
  const deps = {
    adresseBase: () => 'http://192.168.1.20:47820/',
    application: 'TALVIK Garolan Pro',
    proprietaire: () => 'Joseph Okemba',
    annoncer: (m: string, e: boolean) => annonces.push([m, e]),
    copier: vi.fn(async (_t: string) => {}),
    ouverture: { parNavigateur: vi.fn(), parHote: undefined },
    horloge: () => maintenant,
    aleatoire: (o: Uint8Array) => new DataView(o.buffer, o.byteOffset).setUint32(0, valeur++),
    surListeModifiee: vi.fn(async () => {}),
  };
  const controleur = new ControleurInvitations(ctx, deps);
  controleur.demarrer(undefined);
  return {
    magasin,
    controleur,
    deps,
    annonces,
    etat: () => etat,
    avancer: (ms: number) => (maintenant = new Date(maintenant.getTime() + ms)),
  };
}

describe('invitations controller', () => {
  it('"Inviter (15 min)" stores the invitation in front, shows it and publishes', async () => {
    const t = await monter();
    await t.controleur.inviter(GIL);
    await t.controleur.inviter(GIL);
    const stockee = (await lireMeta(t.magasin, CLE_INVITATIONS)) as { code: string }[];
    expect(stockee.map((i) => i.code)).toEqual(['004218', '004217']);
    expect(t.etat().invitationCourante?.code).toBe('004218');
    expect(t.etat().invitations).toEqual(stockee);
    expect(t.annonces.at(-1)).toEqual(['Nouvelle invitation 15 minutes générée pour Gilbert Mabiala : code 004218.', false]);
    expect(t.deps.surListeModifiee).toHaveBeenCalledTimes(2);
    expect(t.controleur.lien()).toBe('http://192.168.1.20:47820/rejoindre-equipe?invite=004218');
  });

  it('checks a code by hand: every invitation with it used, journal entry in the collaborator\'s name', async () => {
    const t = await monter();
    await t.controleur.inviter(GIL);
    expect(await t.controleur.validerCode('123456')).toBe(false);
    expect(t.annonces.at(-1)).toEqual([MESSAGES_INVITATION.introuvable, true]);
    expect(await t.controleur.validerCode('004217')).toBe(true);
    expect(t.annonces.at(-1)?.[0]).toBe(
      'Invitation 004217 vérifiée et validée pour Gilbert Mabiala (gil). Ce collaborateur peut se connecter.',
    );
    const stockee = (await lireMeta(t.magasin, CLE_INVITATIONS)) as { statut: string }[];
    expect(stockee[0]!.statut).toBe('consommee');
    const [entree] = await listerJournalRecent(t.magasin);
    expect(entree).toMatchObject({ utilisateur: 'gil', action: 'INVITATION_VALIDEE', cible: '004217', details: '15min_ok' });
    expect(await t.controleur.validerCode('004217')).toBe(false);
    expect(t.annonces.at(-1)).toEqual([MESSAGES_INVITATION.utilisee, true]);
  });

  it('refuses an expired code, and every action without the team right', async () => {
    const t = await monter();
    await t.controleur.inviter(GIL);
    t.avancer(900_001);
    expect(await t.controleur.validerCode('004217')).toBe(false);
    expect(t.annonces.at(-1)).toEqual([MESSAGES_INVITATION.expiree, true]);

    const lecteur = await monter(droitsDuRole('operateur'));
    await lecteur.controleur.inviter(GIL);
    expect(lecteur.annonces).toEqual([[MESSAGE_ACTION_REFUSEE, true]]);
    expect(await lireMeta(lecteur.magasin, CLE_INVITATIONS)).toBeUndefined();
  });

  it('shows the link on the Wi-Fi server once sharing starts, the stored copy unchanged', async () => {
    const t = await monter();
    await t.controleur.inviter(GIL);
    t.controleur.rebaser('http://10.0.0.7:47821');
    expect(t.controleur.lien()).toBe('http://10.0.0.7:47821/rejoindre-equipe?invite=004217');
    expect(t.controleur.message().split('\n')[10]).toBe('http://10.0.0.7:47821/rejoindre-equipe?invite=004217');
    expect(t.etat().invitations[0]!.lien_local).toBe('http://192.168.1.20:47820/rejoindre-equipe?invite=004217');
  });

  it('copies with a message, says so when the clipboard is refused, and sends WhatsApp to the digits', async () => {
    const t = await monter();
    await t.controleur.inviter(GIL);
    await t.controleur.copierLien();
    expect(t.deps.copier).toHaveBeenLastCalledWith('http://192.168.1.20:47820/rejoindre-equipe?invite=004217');
    expect(t.annonces.at(-1)).toEqual([MESSAGES_INVITATION.lienCopie, false]);
    t.deps.copier.mockRejectedValueOnce(new Error('NotAllowedError'));
    await t.controleur.copierInvitation();
    expect(t.annonces.at(-1)).toEqual([MESSAGE_COPIE_REFUSEE, true]);

    const annoncesAvant = t.annonces.length;
    await t.controleur.envoyerWhatsApp();
    const url = t.deps.ouverture.parNavigateur.mock.calls[0]![0] as string;
    expect(url.startsWith('https://wa.me/242065551234?text=')).toBe(true);
    expect(decodeURIComponent(url.split('?text=')[1]!)).toBe(t.controleur.message());
    expect(t.annonces).toHaveLength(annoncesAvant);
  });
});
