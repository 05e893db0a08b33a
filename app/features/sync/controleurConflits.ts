// The conflict queue of the main window and the dialog's operations: conflicts wait in memory,
// oldest first, the dialog settles the first one through the resolver it was given, and "Reporter"
// (or the shell's back action) drops them all. Whoever finds conflicts appends them here: a package
// import on the main device, a Wi-Fi version refusal on a collaborator's device, each with its own
// resolver.
import { texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { sansConflit, type ChoixConflit, type Conflit, type ResolveurConflit } from './conflits';

export interface EtatConflits {
  /** Waiting conflicts, oldest first; never stored, lost with the window. */
  conflits: readonly Conflit[];
  /** A choice is being written: the dialog's buttons wait. */
  resolutionEnCours: boolean;
}

export const ETAT_CONFLITS_INITIAL: EtatConflits = { conflits: [], resolutionEnCours: false };

export class ControleurConflits {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatConflits>,
    private m_resoudre: ResolveurConflit,
  ) {}

  /** A collaborator's device settles Wi-Fi conflicts through the server instead. */
  definirResolveur(resoudre: ResolveurConflit): void {
    this.m_resoudre = resoudre;
  }

  get enAttente(): boolean {
    return this.m_ctx.etat().conflits.length > 0;
  }

  ajouter(conflits: readonly Conflit[]): void {
    if (conflits.length === 0) return;
    this.m_ctx.modifier({ conflits: [...this.m_ctx.etat().conflits, ...conflits] });
  }

  /** "Reporter": every waiting conflict is dropped; the local versions stay as they are. */
  reporter(): void {
    if (this.m_ctx.etat().resolutionEnCours) return;
    this.m_ctx.modifier({ conflits: [] });
  }

  /** Settles the first conflict; it leaves the queue only once its choice is written. */
  async resoudre(choix: ChoixConflit): Promise<void> {
    const etat = this.m_ctx.etat();
    const premier = etat.conflits[0];
    if (premier === undefined || etat.resolutionEnCours) return;
    this.m_ctx.modifier({ resolutionEnCours: true });
    try {
      const resultat = await this.m_resoudre(premier, choix);
      this.m_ctx.modifier({ notice: { texte: resultat.message, erreur: !resultat.ok } });
      if (resultat.ok) this.m_ctx.modifier({ conflits: sansConflit(this.m_ctx.etat().conflits, premier) });
    } catch (raison) {
      this.m_ctx.modifier({ notice: { texte: texteErreur(raison), erreur: true } });
    } finally {
      this.m_ctx.modifier({ resolutionEnCours: false });
    }
  }
}
