// Dependencies of the shell for tests: a fresh fake store, no host, preferences in memory.
import { creerMagasinMemoire } from '../platform/magasinCles';
import { magasinDeTest } from '../domain/store/testMagasin';
import type { DependancesCoquille } from './controleur';

export function dependancesDeTest(changement: Partial<DependancesCoquille> = {}): DependancesCoquille {
  return {
    ouvrirMagasin: () => magasinDeTest(),
    hotePresent: () => false,
    estCollaborateur: () => false,
    preferences: creerMagasinMemoire(),
    uuid: () => '11111111-1111-4111-8111-111111111111',
    // A fast stand-in: the real PBKDF2 costs 600,000 rounds per PIN.
    secrets: { hacher: async (secret, sel) => `${sel}:${secret}`, genererSel: () => 'ab'.repeat(16) },
    // Documents as the tests see them: a stand-in PDF, a delivery that keeps nothing, no window.
    documents: {
      genererPdf: async () => 'JVBERi0=',
      livrer: async (nomFichier) => ({ ok: true, chemin: nomFichier, message: '' }),
      imprimer: async () => ({ ok: true, message: '' }),
      ouverture: { parNavigateur: () => undefined },
    },
    ...changement,
  };
}
