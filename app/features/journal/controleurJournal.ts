// State and operations of the journal screen: the newest entries, loaded on arrival, and the
// chain verification whose outcome stays shown until the next one.
import type { DescriptionAction } from '../../domain/actions/action';
import { executerAction, texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { listerJournalRecent, verifierChaineJournal, type EntreeJournal } from '../../domain/store/journal';
import { BOUTON_VERIFIER, issueVerification, type IssueVerification } from './ecranJournal';

export interface EtatJournal {
  journal: readonly EntreeJournal[];
  /** Outcome of the last chain verification, kept until the next one. */
  verificationJournal: IssueVerification | null;
}

export const ETAT_JOURNAL_INITIAL: EtatJournal = { journal: [], verificationJournal: null };

export const ACTION_VERIFIER_JOURNAL = {
  id: 'verifierJournal',
  libelle: BOUTON_VERIFIER,
  icone: 'valider',
  droit: 'peutVoirAudit',
} as const satisfies DescriptionAction;

export class ControleurJournal {
  constructor(private readonly m_ctx: ContexteControleur<EtatJournal>) {}

  async charger(nombre: number): Promise<void> {
    const magasin = this.m_ctx.magasin();
    if (!magasin) return;
    try {
      this.m_ctx.modifier({ journal: await listerJournalRecent(magasin, nombre) });
    } catch (raison) {
      this.m_ctx.modifier({ notice: { texte: `Journal illisible : ${texteErreur(raison)}`, erreur: true } });
    }
  }

  verifier(): Promise<void> {
    return executerAction(this.m_ctx, ACTION_VERIFIER_JOURNAL, async (magasin) => {
      // The outcome has its own box above the table, kept until the next verification.
      this.m_ctx.modifier({ verificationJournal: issueVerification(await verifierChaineJournal(magasin)) });
      return null;
    });
  }
}
