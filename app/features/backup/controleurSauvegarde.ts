// State and operations of the backup dialog: opened in export or restore mode from the settings
// card, the phrase typed, the submission with its steps shown, and the outcome as the settings
// notice. The phrase and the chosen file live only in this state and go when the dialog closes; a
// lock keeps the state, so the dialog is there again after unlocking. No DOM here.
import { actionPermise } from '../../domain/actions/action';
import { texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { MESSAGE_ACTION_REFUSEE } from '../../domain/droits';
import type { Magasin } from '../../domain/store/magasin';
import { chargerStructure } from '../../domain/structure/parametresStructure';
import { structureDepuis, type Structure } from '../../domain/structure/structure';
import type { ResultatLivraison } from '../../platform/fileDelivery';
import { ACTIONS_SAUVEGARDE } from './actions';
import { chiffrerSauvegarde, dechiffrerSauvegarde, phraseAcceptable, type OutilsChiffrement } from './chiffrement';
import {
  MESSAGE_ECHEC_SAUVEGARDE,
  MESSAGE_PHRASE_COURTE,
  MESSAGE_RESTAURATION_INVALIDE,
  TYPE_MEDIA_SAUVEGARDE,
  messageRestauration,
  messageSauvegardeCreee,
  nomFichierSauvegarde,
  octetsContenu,
  planDepuisContenu,
} from './contenu';
import { LecteurFichier, TAILLE_MORCEAU, ecrireFichierEntier, fichierDepuis } from './fichier';
import { livrerSauvegarde } from './livraison';
import { appliquerRestauration, lireTablesModules } from './restauration';

/** A chosen file, read chunk by chunk when the restore starts: never held whole as text. */
export interface SourceSauvegarde {
  nom: string;
  taille: number;
  morceaux(): AsyncIterable<Uint8Array>;
}

export function sourceDepuisFichier(fichier: Blob & { name?: string }, taille = TAILLE_MORCEAU): SourceSauvegarde {
  return {
    nom: fichier.name ?? '',
    taille: fichier.size,
    async *morceaux() {
      // The next chunk is asked for before this one is handed over: the engine reads it while the
      // caller parses this one.
      const lire = (debut: number) => {
        const lecture = fichier.slice(debut, debut + taille).arrayBuffer();
        lecture.catch(() => undefined);
        return lecture;
      };
      let suivant = fichier.size > 0 ? lire(0) : null;
      for (let debut = 0; suivant; debut += taille) {
        const courant = await suivant;
        suivant = debut + taille < fichier.size ? lire(debut + taille) : null;
        yield new Uint8Array(courant);
      }
    },
  };
}

export type EtapeSauvegarde =
  | 'preparation'
  | 'derivation'
  | 'chiffrement'
  | 'ecriture'
  | 'enregistrement'
  | 'lecture'
  | 'dechiffrement'
  | 'restauration';

export const TEXTES_ETAPES: Readonly<Record<EtapeSauvegarde, string>> = {
  preparation: 'Lecture des fiches…',
  derivation: 'Dérivation de la clé…',
  chiffrement: 'Chiffrement…',
  ecriture: 'Écriture du fichier…',
  enregistrement: 'Enregistrement du fichier…',
  lecture: 'Lecture du fichier…',
  dechiffrement: 'Déchiffrement…',
  restauration: 'Restauration des fiches…',
};

export interface DialogueSauvegarde {
  mode: 'export' | 'restauration';
  phrase: string;
  erreur: string | null;
  /** Restore mode: the chosen file. */
  source: SourceSauvegarde | null;
  /** The step running, null while the dialog waits for the person. */
  etape: EtapeSauvegarde | null;
}

export interface EtatSauvegarde {
  dialogueSauvegarde: DialogueSauvegarde | null;
}

export const ETAT_SAUVEGARDE_INITIAL: EtatSauvegarde = { dialogueSauvegarde: null };

export type LivrerOctets = (
  nomFichier: string,
  typeMedia: string,
  morceaux: readonly Uint8Array<ArrayBuffer>[],
  ouvrirApres: boolean,
) => Promise<ResultatLivraison>;

export interface DependancesSauvegarde {
  /** After a restore: the dashboard figures follow. */
  rafraichirComptes(): Promise<void>;
  livrer?: LivrerOctets | undefined;
  chiffrement?: Omit<OutilsChiffrement, 'surEtape'> | undefined;
  horloge?: (() => Date) | undefined;
}

type EtatVu = EtatSauvegarde & { structure: Structure };

export class ControleurSauvegarde {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatVu>,
    private readonly m_deps: DependancesSauvegarde,
  ) {}

  private get dialogue(): DialogueSauvegarde | null {
    return this.m_ctx.etat().dialogueSauvegarde;
  }

  private majDialogue(changement: Partial<DialogueSauvegarde>): void {
    const dialogue = this.dialogue;
    if (dialogue) this.m_ctx.modifier({ dialogueSauvegarde: { ...dialogue, ...changement } });
  }

  private permise(mode: DialogueSauvegarde['mode']): boolean {
    const { droits, modeCollaborateur } = this.m_ctx.etat();
    const action = mode === 'export' ? ACTIONS_SAUVEGARDE.exporter : ACTIONS_SAUVEGARDE.restaurer;
    return actionPermise(action, droits, modeCollaborateur);
  }

  private ouvrir(mode: DialogueSauvegarde['mode'], source: SourceSauvegarde | null): void {
    if (this.dialogue?.etape) return;
    if (!this.permise(mode)) {
      this.m_ctx.modifier({ notice: { texte: MESSAGE_ACTION_REFUSEE, erreur: true } });
      return;
    }
    this.m_ctx.modifier({ dialogueSauvegarde: { mode, phrase: '', erreur: null, source, etape: null } });
  }

  ouvrirExport(): void {
    this.ouvrir('export', null);
  }

  ouvrirRestauration(source: SourceSauvegarde): void {
    this.ouvrir('restauration', source);
  }

  saisirPhrase(phrase: string): void {
    if (this.dialogue?.etape) return;
    this.majDialogue({ phrase, erreur: null });
  }

  /** "Annuler": the phrase and the file go with the dialog. Not while a step runs. */
  annuler(): void {
    if (!this.dialogue || this.dialogue.etape) return;
    this.m_ctx.modifier({ dialogueSauvegarde: null });
  }

  /** The shell's back action: whether the dialog took it (closed, or kept while working). */
  fermerSiOuvert(): boolean {
    if (!this.dialogue) return false;
    this.annuler();
    return true;
  }

  async soumettre(): Promise<void> {
    const dialogue = this.dialogue;
    const magasin = this.m_ctx.magasin();
    if (!dialogue || dialogue.etape || !magasin) return;
    if (!phraseAcceptable(dialogue.phrase)) {
      this.majDialogue({ erreur: MESSAGE_PHRASE_COURTE });
      return;
    }
    if (!this.permise(dialogue.mode)) {
      this.majDialogue({ erreur: MESSAGE_ACTION_REFUSEE });
      return;
    }
    this.m_ctx.modifier({ occupe: true, notice: null });
    try {
      if (dialogue.mode === 'export') await this.exporter(magasin, dialogue.phrase);
      else if (dialogue.source) await this.restaurer(magasin, dialogue.phrase, dialogue.source);
    } finally {
      this.m_ctx.modifier({ occupe: false });
    }
  }

  private etape = (etape: EtapeSauvegarde) => this.majDialogue({ etape, erreur: null });

  private async exporter(magasin: Magasin, phrase: string): Promise<void> {
    let morceaux: Uint8Array<ArrayBuffer>[];
    let nom: string;
    try {
      this.etape('preparation');
      const maintenant = (this.m_deps.horloge ?? magasin.horloge)();
      const [structure, tables] = await Promise.all([chargerStructure(magasin), lireTablesModules(magasin)]);
      const contenu = octetsContenu(maintenant.toISOString(), structure, tables);
      const fichier = await chiffrerSauvegarde(contenu, phrase, { ...this.m_deps.chiffrement, surEtape: this.etape });
      this.etape('ecriture');
      morceaux = [ecrireFichierEntier(fichier)];
      nom = nomFichierSauvegarde(maintenant.getTime());
    } catch (raison) {
      this.majDialogue({ etape: null, erreur: texteErreur(raison) || MESSAGE_ECHEC_SAUVEGARDE });
      return;
    }
    this.etape('enregistrement');
    const livrer = this.m_deps.livrer ?? livrerSauvegarde;
    const livraison = await livrer(nom, TYPE_MEDIA_SAUVEGARDE, morceaux, false);
    this.m_ctx.modifier({
      dialogueSauvegarde: null,
      notice: livraison.ok
        ? { texte: messageSauvegardeCreee(livraison.message), erreur: false }
        : { texte: livraison.message, erreur: true },
    });
  }

  private async restaurer(magasin: Magasin, phrase: string, source: SourceSauvegarde): Promise<void> {
    let resultat;
    try {
      this.etape('lecture');
      const lecteur = new LecteurFichier();
      for await (const morceau of source.morceaux()) lecteur.ajouter(morceau);
      const fichier = fichierDepuis(lecteur.terminer());
      const clair = await dechiffrerSauvegarde(fichier, phrase, { ...this.m_deps.chiffrement, surEtape: this.etape });
      this.etape('restauration');
      resultat = await appliquerRestauration(magasin, planDepuisContenu(clair), this.m_ctx.etat().utilisateur);
    } catch {
      this.majDialogue({ etape: null, erreur: MESSAGE_RESTAURATION_INVALIDE });
      return;
    }
    if (resultat.structure) this.m_ctx.modifier({ structure: structureDepuis(resultat.structure) });
    // The restore is done; counts that fail to refresh now will on the next screen.
    await this.m_deps.rafraichirComptes().catch(() => undefined);
    this.m_ctx.modifier({
      dialogueSauvegarde: null,
      notice: { texte: messageRestauration(resultat.tables, resultat.lignes), erreur: false },
    });
  }
}
