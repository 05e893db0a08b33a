// The WhatsApp share: the summary's lines, the click-to-chat link (digits only, the support line when
// no number is given) and the opening through the host with the browser as fallback.
import { describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../domain/catalogue/recherche';
import { exemplesStockes } from '../../domain/catalogue/testEnregistrements';
import { NUMERO_SUPPORT } from '../../domain/identite';
import { structureDepuis } from '../../domain/structure/structure';
import { lienWhatsApp, ouvrirLienExterne, recapitulatif } from './whatsapp';

const SUPPORT = NUMERO_SUPPORT.replace(/\D/g, '');

describe('WhatsApp share', () => {
  it('summarises a record: organisation and object in bold, then each filled field, amounts formatted', () => {
    const module = trouverModule('module1');
    const [e] = exemplesStockes('module1');
    const texte = recapitulatif(module, { ...e!, observations: '  ', panne_intervention: '' }, structureDepuis({ nomOrganisme: 'Garage Espoir' }));
    const lignes = texte.split('\n');
    expect(lignes[0]).toBe('*Garage Espoir — Ordre de réparation*');
    expect(lignes).toContain('- N° fiche / facture : REP-GRL-001');
    expect(lignes).toContain('- Total facture : 42\u00a0000 FCFA');
    expect(texte).not.toMatch(/Panne|Kilométrage/);
  });

  it.each([
    ['no number', undefined, SUPPORT],
    ['an empty number', '', SUPPORT],
    ['spaces, plus sign and dashes', '+242 06-555 12 34', '242065551234'],
    ['letters only', 'aucun', SUPPORT],
  ])('link with %s', (_cas, telephone, numero) => {
    expect(lienWhatsApp('a & b\n*c*', telephone)).toBe(`https://wa.me/${numero}?text=a%20%26%20b%0A*c*`);
  });

  it('opens through the host, and through a new window when there is no host or it fails', async () => {
    const parNavigateur = vi.fn();
    await ouvrirLienExterne('https://wa.me/1', { parHote: async () => 'ok', parNavigateur });
    expect(parNavigateur).not.toHaveBeenCalled();
    await ouvrirLienExterne('https://wa.me/2', { parHote: () => Promise.reject(new Error('refusé')), parNavigateur });
    await ouvrirLienExterne('https://wa.me/3', { parNavigateur });
    expect(parNavigateur.mock.calls).toEqual([['https://wa.me/2'], ['https://wa.me/3']]);
  });
});
