// State and operations of the automatic backups on the main device: the settings (stored on the
// device), the pass phrase asked once per session and kept in this object's memory only, the runs
// (periodic, at closing, or asked for), and what the dashboard line shows. No DOM here.
import { actionPermise } from '../../domain/actions/action';
import { texteErreur, type ContexteControleur } from '../../domain/actions/contexte';
import { MESSAGE_ACTION_REFUSEE } from '../../domain/droits';
import type { MagasinCles } from '../../platform/magasinCles';
import { ACTIONS_SAUVEGARDE } from '../backup/actions';
import { phraseAcceptable, type OutilsChiffrement } from '../backup/chiffrement';
import { MESSAGE_PHRASE_COURTE } from '../backup/contenu';
import { executerSauvegardeAuto, phraseOuvreLaDerniere, type ResultatAuto } from './executer';
import type { HoteSauvegardesAuto } from './hote';
import { octetsAleatoires, type SourceAleatoire } from '../../platform/random';
import {
  LETTRES_ETIQUETTE,
  REGLAGES_PAR_DEFAUT,
  bornerConserver,
  etiquetteValide,
  lireDerniere,
  nouvelleEtiquette,
  lireReglages,
  periodiqueEchue,
  type DerniereSauvegarde,
  type ReglagesAuto,
} from './regles';

export const CLE_REGLAGES_AUTO = 'talvik-sauvegarde-auto-reglages';
export const CLE_DERNIERE_AUTO = 'talvik-sauvegarde-auto-derniere';
export const CLE_VERIFIEE_AUTO = 'talvik-sauvegarde-auto-verifiee';
export const CLE_ETIQUETTE_AUTO = 'talvik-sauvegarde-auto-magasin';

export const MESSAGE_PHRASES_DIFFERENTES = 'Les deux phrases secrètes ne sont pas identiques.';
export const MESSAGE_ACTIVEES = 'Sauvegardes automatiques activées.';
export const MESSAGE_DESACTIVEES = 'Sauvegardes automatiques désactivées. Les fichiers déjà écrits sont conservés.';
export const MESSAGE_PHRASE_PRETE = 'Phrase secrète retenue pour cette session.';
export const MESSAGE_PHRASE_ABSENTE = 'Saisissez d’abord la phrase secrète des sauvegardes automatiques.';
export const messagePhraseAutre = (nom: string) =>
  `Cette phrase secrète n’ouvre pas la dernière sauvegarde automatique (${nom}). Saisissez celle choisie à l’activation.`;
export const messageVerifiee = (chemin: string) => `Sauvegarde automatique écrite et vérifiée : ${chemin}`;
export const messageEchec = (erreur: string) => `Échec de la sauvegarde automatique : ${erreur}`;

export interface DialogueAuto {
  /** "activer": the phrase chosen, typed twice; "phrase": the session's phrase, typed once. */
  mode: 'activer' | 'phrase';
  phrase: string;
  confirmation: string;
  erreur: string | null;
  enCours: boolean;
}

export interface EtatAuto {
  /** A host with a folder, on the main device. */
  disponible: boolean;
  reglages: ReglagesAuto;
  /** The last run, verified or not. */
  derniere: DerniereSauvegarde | null;
  /** The last verified backup. */
  verifiee: DerniereSauvegarde | null;
  phrasePrete: boolean;
  enCours: boolean;
  dossier: string;
  dialogue: DialogueAuto | null;
  /** The window waits for the backup at closing. */
  fermeture: boolean;
  /** Whether closing can wait for a backup: the desktop window can, a browser tab cannot. */
  fermetureGeree: boolean;
}

export interface EtatSauvegardeAuto {
  sauvegardeAuto: EtatAuto;
}

export const ETAT_SAUVEGARDE_AUTO_INITIAL: EtatSauvegardeAuto = {
  sauvegardeAuto: {
    disponible: false,
    reglages: { ...REGLAGES_PAR_DEFAUT },
    derniere: null,
    verifiee: null,
    phrasePrete: false,
    enCours: false,
    dossier: '',
    dialogue: null,
    fermeture: false,
    fermetureGeree: false,
  },
};

export interface DependancesSauvegardeAuto {
  preferences: MagasinCles;
  /** Null without a host: the feature is then not offered. */
  hote: HoteSauvegardesAuto | null;
  /** The desktop window calls the closing hook; browser mode has none. */
  fermetureGeree: boolean;
  horloge?: (() => Date) | undefined;
  chiffrement?: OutilsChiffrement | undefined;
  aleatoire?: SourceAleatoire | undefined;
}

function lireJsonStocke(preferences: MagasinCles, cle: typeof CLE_REGLAGES_AUTO | typeof CLE_DERNIERE_AUTO | typeof CLE_VERIFIEE_AUTO): unknown {
  const texte = preferences.lire(cle);
  if (texte === null) return null;
  try {
    return JSON.parse(texte) as unknown;
  } catch {
    return null;
  }
}

export class ControleurSauvegardeAuto {
  /** The session's pass phrase: never written anywhere, gone with the page. */
  private m_phrase: string | null = null;
  private m_course: Promise<ResultatAuto | null> | null = null;
  /** This store's tag in the files' names, made on first use and kept with the settings. */
  private m_etiquette = '';

  constructor(
    private readonly m_ctx: ContexteControleur<EtatSauvegardeAuto>,
    private readonly m_deps: DependancesSauvegardeAuto,
  ) {}

  private get etat(): EtatAuto {
    return this.m_ctx.etat().sauvegardeAuto;
  }

  private maj(changement: Partial<EtatAuto>): void {
    this.m_ctx.modifier({ sauvegardeAuto: { ...this.etat, ...changement } });
  }

  private majDialogue(changement: Partial<DialogueAuto>): void {
    const dialogue = this.etat.dialogue;
    if (dialogue) this.maj({ dialogue: { ...dialogue, ...changement } });
  }

  private maintenant(): Date {
    return (this.m_deps.horloge ?? (() => new Date()))();
  }

  private etiquette(): string {
    if (this.m_etiquette !== '') return this.m_etiquette;
    const { preferences, aleatoire } = this.m_deps;
    const stockee = preferences.lire(CLE_ETIQUETTE_AUTO);
    if (etiquetteValide(stockee)) this.m_etiquette = stockee;
    else {
      this.m_etiquette = nouvelleEtiquette(octetsAleatoires(LETTRES_ETIQUETTE, aleatoire));
      preferences.ecrire(CLE_ETIQUETTE_AUTO, this.m_etiquette);
    }
    return this.m_etiquette;
  }

  private permise(): boolean {
    const { droits, modeCollaborateur } = this.m_ctx.etat();
    return actionPermise(ACTIONS_SAUVEGARDE.exporter, droits, modeCollaborateur);
  }

  /** At start: the stored settings and last runs, on the main device with a host. */
  demarrer(appareilPrincipal: boolean): void {
    const { preferences, hote } = this.m_deps;
    const reglages = lireReglages(lireJsonStocke(preferences, CLE_REGLAGES_AUTO));
    this.maj({
      disponible: appareilPrincipal && hote !== null,
      fermetureGeree: this.m_deps.fermetureGeree,
      reglages,
      derniere: lireDerniere(lireJsonStocke(preferences, CLE_DERNIERE_AUTO)),
      verifiee: lireDerniere(lireJsonStocke(preferences, CLE_VERIFIEE_AUTO)),
    });
    // The folder's path is shown on the card once backups are on; a run tells it too.
    if (appareilPrincipal && hote && reglages.activees) {
      hote.lister().then(
        ({ dossier }) => this.maj({ dossier }),
        () => undefined,
      );
    }
  }

  private refuser(): boolean {
    if (this.etat.disponible && this.permise()) return false;
    this.m_ctx.modifier({ notice: { texte: MESSAGE_ACTION_REFUSEE, erreur: true } });
    return true;
  }

  /** "Activer": the dialog where the phrase is chosen. */
  ouvrirActivation(): void {
    if (this.refuser()) return;
    this.maj({ dialogue: { mode: 'activer', phrase: '', confirmation: '', erreur: null, enCours: false } });
  }

  /** The session's phrase, asked once after the application started. */
  ouvrirPhrase(): void {
    if (this.refuser()) return;
    this.maj({ dialogue: { mode: 'phrase', phrase: '', confirmation: '', erreur: null, enCours: false } });
  }

  saisir(champ: 'phrase' | 'confirmation', valeur: string): void {
    if (this.etat.dialogue?.enCours) return;
    this.majDialogue({ [champ]: valeur, erreur: null });
  }

  annuler(): void {
    if (!this.etat.dialogue || this.etat.dialogue.enCours) return;
    this.maj({ dialogue: null });
  }

  /** The shell's back action: whether the dialog took it. */
  fermerSiOuvert(): boolean {
    if (!this.etat.dialogue) return false;
    this.annuler();
    return true;
  }

  private enregistrerReglages(reglages: ReglagesAuto): void {
    this.m_deps.preferences.ecrire(CLE_REGLAGES_AUTO, JSON.stringify(reglages));
    this.maj({ reglages });
  }

  async valider(): Promise<void> {
    const dialogue = this.etat.dialogue;
    const hote = this.m_deps.hote;
    if (!dialogue || dialogue.enCours || !hote) return;
    if (!phraseAcceptable(dialogue.phrase)) {
      this.majDialogue({ erreur: MESSAGE_PHRASE_COURTE });
      return;
    }
    if (dialogue.mode === 'activer' && dialogue.phrase !== dialogue.confirmation) {
      this.majDialogue({ erreur: MESSAGE_PHRASES_DIFFERENTES });
      return;
    }
    if (!this.permise()) {
      this.majDialogue({ erreur: MESSAGE_ACTION_REFUSEE });
      return;
    }
    if (dialogue.mode === 'phrase') {
      this.majDialogue({ enCours: true, erreur: null });
      let essai: Awaited<ReturnType<typeof phraseOuvreLaDerniere>>;
      try {
        essai = await phraseOuvreLaDerniere(hote, this.etiquette(), dialogue.phrase, this.etat.verifiee?.nom ?? null, this.m_deps.chiffrement);
      } catch (raison) {
        this.majDialogue({ enCours: false, erreur: texteErreur(raison) });
        return;
      }
      if (essai && !essai.ok) {
        this.majDialogue({ enCours: false, erreur: messagePhraseAutre(essai.nom) });
        return;
      }
      this.m_phrase = dialogue.phrase;
      this.maj({ dialogue: null, phrasePrete: true });
      this.m_ctx.modifier({ notice: { texte: MESSAGE_PHRASE_PRETE, erreur: false } });
      await this.siEchue();
      return;
    }
    this.m_phrase = dialogue.phrase;
    this.enregistrerReglages({ ...this.etat.reglages, activees: true });
    this.maj({ dialogue: null, phrasePrete: true });
    this.m_ctx.modifier({ notice: { texte: MESSAGE_ACTIVEES, erreur: false } });
    // The first one at once: the owner sees the folder, the file and its check working.
    await this.sauvegarder(true);
  }

  desactiver(): void {
    if (this.refuser()) return;
    this.m_phrase = null;
    this.enregistrerReglages({ ...this.etat.reglages, activees: false });
    this.maj({ phrasePrete: false });
    this.m_ctx.modifier({ notice: { texte: MESSAGE_DESACTIVEES, erreur: false } });
  }

  /** When and how many: stored at once, validated as when read back. */
  modifierReglages(changement: Partial<Pick<ReglagesAuto, 'aLaFermeture' | 'intervalleHeures' | 'conserver'>>): void {
    if (this.refuser()) return;
    const { conserver, ...autres } = changement;
    const suivant = { ...this.etat.reglages, ...autres };
    // A number typed out of range is brought within it, and no number changes nothing: falling back
    // to the default could make the next run delete backups the owner meant to keep.
    if (conserver !== undefined) suivant.conserver = bornerConserver(conserver) ?? suivant.conserver;
    this.enregistrerReglages(lireReglages(suivant));
  }

  /**
   * One run, or the one already running. `annoncer`: its outcome becomes the notice (asked for by
   * the person); a periodic run or the one at closing only updates the dashboard line.
   */
  async sauvegarder(annoncer = false): Promise<ResultatAuto | null> {
    if (this.m_course) return this.m_course;
    const magasin = this.m_ctx.magasin();
    const hote = this.m_deps.hote;
    const phrase = this.m_phrase;
    if (!this.etat.disponible || !this.etat.reglages.activees || !magasin || !hote) return null;
    if (phrase === null) {
      if (annoncer) this.m_ctx.modifier({ notice: { texte: MESSAGE_PHRASE_ABSENTE, erreur: true } });
      return null;
    }
    const course = this.courir(annoncer, () =>
      executerSauvegardeAuto({
        magasin,
        etiquette: this.etiquette(),
        hote,
        phrase,
        conserver: this.etat.reglages.conserver,
        maintenant: this.maintenant(),
        chiffrement: this.m_deps.chiffrement,
      }),
    );
    this.m_course = course;
    try {
      return await course;
    } finally {
      this.m_course = null;
    }
  }

  private async courir(annoncer: boolean, run: () => Promise<ResultatAuto>): Promise<ResultatAuto | null> {
    this.maj({ enCours: true });
    const date = this.maintenant().toISOString();
    let resultat: ResultatAuto | null = null;
    let derniere: DerniereSauvegarde;
    try {
      resultat = await run();
      derniere = { date, nom: resultat.nom, verifiee: resultat.verifiee, ...(resultat.erreur ? { erreur: resultat.erreur } : {}) };
    } catch (raison) {
      derniere = { date, nom: '', verifiee: false, erreur: texteErreur(raison) || 'erreur inconnue' };
    }
    const { preferences } = this.m_deps;
    preferences.ecrire(CLE_DERNIERE_AUTO, JSON.stringify(derniere));
    if (derniere.verifiee) preferences.ecrire(CLE_VERIFIEE_AUTO, JSON.stringify(derniere));
    this.maj({
      enCours: false,
      derniere,
      verifiee: derniere.verifiee ? derniere : this.etat.verifiee,
      dossier: resultat?.dossier ?? this.etat.dossier,
    });
    if (annoncer) {
      this.m_ctx.modifier({
        notice: derniere.verifiee && resultat
          ? { texte: messageVerifiee(resultat.chemin), erreur: false }
          : { texte: messageEchec(derniere.erreur ?? ''), erreur: true },
      });
    }
    return resultat;
  }

  /** "Sauvegarder maintenant". */
  async maintenantDemandee(): Promise<void> {
    if (this.refuser()) return;
    await this.sauvegarder(true);
  }

  /** The periodic check (every minute): a run when the interval has passed since the last one. */
  async siEchue(): Promise<void> {
    const { reglages, derniere } = this.etat;
    if (this.m_phrase === null || !periodiqueEchue(reglages, derniere, this.maintenant())) return;
    await this.sauvegarder(false);
  }

  /** The window is closing: the backup at closing, or the end of the one running. */
  async avantFermeture(): Promise<void> {
    const { disponible, reglages } = this.etat;
    const aFaire = disponible && this.m_deps.fermetureGeree && reglages.activees && reglages.aLaFermeture && this.m_phrase !== null;
    const attendue = this.m_course ?? (aFaire ? this.sauvegarder(false) : null);
    if (!attendue) return;
    this.maj({ fermeture: true });
    try {
      await attendue;
    } finally {
      this.maj({ fermeture: false });
    }
  }
}
