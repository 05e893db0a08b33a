// Test doubles for the account rules: a hash that is readable and instant, numbered salts, and a
// builder for account records hashed the same way.
import { vi } from 'vitest';
import type { Compte, OutilsCreation } from './comptes';

export const hacherFactice = async (secret: string, sel: string) => `${sel}:${secret}`;

export function outilsFactices(): OutilsCreation & { hacher: ReturnType<typeof vi.fn<typeof hacherFactice>> } {
  let n = 0;
  return {
    hacher: vi.fn(hacherFactice),
    genererSel: () => `sel${++n}`,
  };
}

/** An account whose PIN (and password, for a collaborator) the test knows in clear. */
export function compteDeTest(
  champs: Partial<Compte> & Pick<Compte, 'identifiant'>,
  pin = '123456',
): Compte {
  const sel = champs.sel_hex ?? `sel-${champs.identifiant}`;
  return {
    id: `id-${champs.identifiant}`,
    nom_affiche: champs.identifiant,
    nom_complet: champs.identifiant,
    role: 'operateur',
    actif: true,
    cree_le: '2026-11-29T08:00:00.000Z',
    ...champs,
    sel_hex: sel,
    pin_hash_hex: champs.pin_hash_hex ?? `${sel}:${pin}`,
  };
}
