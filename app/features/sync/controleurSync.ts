// Synchronisation on the main device: the package export and import of the Équipe screen, whose
// messages go to that screen's information line, and the conflict queue they feed, settled here
// against the local store.
import { actionPermise } from '../../domain/actions/action';
import { texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { MESSAGE_ACTION_REFUSEE } from '../../domain/droits';
import type { Magasin } from '../../domain/store/magasin';
import { UTILISATEUR_PAR_DEFAUT } from '../../domain/structure/parametresStructure';
import { livrerFichier } from '../../platform/fileDelivery';
import type { LivreurFichier } from '../documents/csv/exportation';
import { ACTION_EXPORTER_PAQUET, ACTION_IMPORTER_PAQUET } from './actionsSync';
import type { ChoixConflit, Conflit, ResultatResolution } from './conflits';
import { ControleurConflits, type EtatConflits } from './controleurConflits';
import { MESSAGE_PAQUET_INVALIDE, exporterPaquet, importerPaquet, resoudreConflitSurAppareil } from './synchronisation';

/**
 * The queue, and the Équipe screen's information line where the package messages go (the accounts'
 * `messageAcces`, named here so this folder needs nothing of the accounts).
 */
export type EtatSync = EtatConflits & { messageAcces: string | null };

export interface DependancesSync {
  /** The file delivery (host save or browser download); the real one when not given. */
  livrer?: LivreurFichier | undefined;
  /** The device short identifier that labels the packages. */
  identifiantAppareil(): string;
  /** The home screen's record counts. */
  rafraichirComptes(): Promise<void>;
}

export class ControleurSync {
  readonly conflits: ControleurConflits;

  constructor(
    private readonly m_ctx: ContexteControleur<EtatSync>,
    private readonly m_deps: DependancesSync,
  ) {
    this.conflits = new ControleurConflits(m_ctx, (conflit, choix) => this.resoudreSurAppareil(conflit, choix));
  }

  private get utilisateur(): string {
    return this.m_ctx.etat().utilisateur || UTILISATEUR_PAR_DEFAUT;
  }

  private async resoudreSurAppareil(conflit: Conflit, choix: ChoixConflit): Promise<ResultatResolution> {
    const magasin = this.m_ctx.magasin();
    if (!magasin) return { ok: false, message: 'Stockage local indisponible.' };
    const resultat = await resoudreConflitSurAppareil(magasin, conflit, choix, this.utilisateur);
    if (resultat.ok) await this.m_deps.rafraichirComptes();
    return resultat;
  }

  /** One package operation: its right, the busy flag, its message on the information line. */
  private async operation(
    action: typeof ACTION_EXPORTER_PAQUET | typeof ACTION_IMPORTER_PAQUET,
    travail: (magasin: Magasin) => Promise<string>,
  ): Promise<void> {
    const magasin = this.m_ctx.magasin();
    const etat = this.m_ctx.etat();
    if (!magasin || etat.occupe) return;
    if (!actionPermise(action, etat.droits, etat.modeCollaborateur)) {
      this.m_ctx.modifier({ messageAcces: MESSAGE_ACTION_REFUSEE });
      return;
    }
    this.m_ctx.modifier({ occupe: true, messageAcces: null });
    try {
      this.m_ctx.modifier({ messageAcces: await travail(magasin) });
    } catch (raison) {
      this.m_ctx.modifier({ messageAcces: texteErreur(raison) });
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  exporterPaquet(): Promise<void> {
    return this.operation(ACTION_EXPORTER_PAQUET, async (magasin) => {
      const resultat = await exporterPaquet(magasin, this.m_deps.identifiantAppareil(), this.m_deps.livrer ?? livrerFichier);
      return resultat.message;
    });
  }

  /** The chosen file, read as UTF-8 text; a file that cannot be read is no package either. */
  importerPaquet(fichier: Blob): Promise<void> {
    return this.operation(ACTION_IMPORTER_PAQUET, async (magasin) => {
      let texte: string;
      try {
        texte = await fichier.text();
      } catch {
        return MESSAGE_PAQUET_INVALIDE;
      }
      const resultat = await importerPaquet(magasin, texte, this.utilisateur);
      if (resultat.ok) {
        await this.m_deps.rafraichirComptes();
        this.conflits.ajouter(resultat.conflits);
      }
      return resultat.message;
    });
  }
}
