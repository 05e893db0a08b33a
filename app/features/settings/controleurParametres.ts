// State and operations of the settings: the organisation's identity and visuals, document
// orientations, the colour theme and form display values (per device and per account), and the
// sample records. The shell gives it the store, the rights and the notice; no DOM here.
import { executerAction, type ContexteControleur } from '../../domain/actions/contexte';
import {
  MESSAGE_RECOMMANDATIONS,
  lireOrientations,
  memoriserOrientation,
  messageOrientation,
  retablirRecommandations,
  type GenreDocument,
  type Orientation,
  type Orientations,
} from '../../domain/documents/orientation';
import { effacerExemples, genererExemples } from '../../domain/store/exemples';
import { enregistrerStructure } from '../../domain/structure/parametresStructure';
import type { Structure } from '../../domain/structure/structure';
import type { OutilsImage } from '../../platform/images';
import type { MagasinCles } from '../../platform/magasinCles';
import { ACTIONS_PARAMETRES } from './actions';
import {
  basculerTheme,
  ecrireAffichage,
  ecrireTheme,
  lireAffichage,
  lireTheme,
  preferencesAuChangementDeCompte,
  retablirAffichage,
  variablesAffichage,
  type Theme,
  type ValeursAffichage,
  type VariablesAffichage,
} from './preferencesAffichage';
import { importerVisuel, type ChampDrapeau, type ChampImage } from './visuels';

export interface EtatParametres {
  structure: Structure;
  theme: Theme;
  affichage: ValeursAffichage;
  orientations: Orientations;
}

export interface DependancesParametres {
  preferences: MagasinCles;
  /** Puts the theme and the form display variables on the document root. */
  appliquerTheme?: ((theme: Theme) => void) | undefined;
  appliquerAffichage?: ((variables: VariablesAffichage) => void) | undefined;
  /** Reading and scaling imported images (the browser's own decoders). */
  outilsImage?: OutilsImage<File> | undefined;
  /** Display values differ on a phone. */
  telephone(): boolean;
  /** The unlocked account, whose own theme and display values win over the device's. */
  compteId(): string | undefined;
  /** After sample records changed: the dashboard figures follow. */
  rafraichirComptes(): Promise<void>;
}

export class ControleurParametres {
  constructor(
    private readonly m_ctx: ContexteControleur<EtatParametres>,
    private readonly m_deps: DependancesParametres,
  ) {}

  /** The theme shows on the loading view already, so it is read before the store opens. */
  etatInitial(): Pick<EtatParametres, 'theme' | 'orientations'> {
    const theme = lireTheme(this.m_deps.preferences);
    this.m_deps.appliquerTheme?.(theme);
    return { theme, orientations: lireOrientations(this.m_deps.preferences) };
  }

  // --- theme and form display values ---

  private appliquerAffichage(valeurs: ValeursAffichage): void {
    this.m_ctx.modifier({ affichage: valeurs });
    this.m_deps.appliquerAffichage?.(variablesAffichage(valeurs));
  }

  /** Again whenever the layout switches between phone and the others, or the account changes. */
  lireAffichage(): void {
    this.appliquerAffichage(lireAffichage(this.m_deps.preferences, this.m_deps.telephone(), this.m_deps.compteId()));
  }

  /** An account became current: its own theme and display values, else the device's. */
  adopterCompte(compteId: string): void {
    const preferences = preferencesAuChangementDeCompte(this.m_deps.preferences, compteId, this.m_deps.telephone());
    this.m_deps.appliquerTheme?.(preferences.theme);
    this.m_deps.appliquerAffichage?.(variablesAffichage(preferences.affichage));
    this.m_ctx.modifier({ theme: preferences.theme, affichage: preferences.affichage });
  }

  basculerTheme(): void {
    const theme = basculerTheme(this.m_ctx.etat().theme);
    ecrireTheme(this.m_deps.preferences, theme, this.m_deps.compteId());
    this.m_deps.appliquerTheme?.(theme);
    this.m_ctx.modifier({ theme });
  }

  definirAffichage(valeurs: ValeursAffichage): void {
    const { preferences, telephone, compteId } = this.m_deps;
    this.appliquerAffichage(ecrireAffichage(preferences, valeurs, telephone(), compteId()));
  }

  retablirAffichage(): void {
    this.appliquerAffichage(retablirAffichage(this.m_deps.preferences, this.m_deps.telephone(), this.m_deps.compteId()));
  }

  // --- organisation identity and visuals ---

  /** Edits of the identity card apply to the current copy at once; storing waits for the button. */
  modifierStructure(structure: Structure): void {
    this.m_ctx.modifier({ structure });
  }

  enregistrerStructure(structure: Structure, message?: string): Promise<void> {
    return executerAction(this.m_ctx, ACTIONS_PARAMETRES.enregistrerStructure, async (magasin) => {
      const resultat = await enregistrerStructure(magasin, structure, this.m_ctx.etat().utilisateur, message);
      if (!resultat.ok) throw new Error(resultat.message);
      this.m_ctx.modifier({ structure: resultat.structure });
      return resultat.message;
    });
  }

  importerVisuel(champImage: ChampImage, champDrapeau: ChampDrapeau, fichier: File): Promise<void> {
    const outils = this.m_deps.outilsImage;
    if (!outils) return Promise.resolve();
    return executerAction(this.m_ctx, ACTIONS_PARAMETRES.importerVisuel, async (magasin) => {
      const { structure, utilisateur } = this.m_ctx.etat();
      const lu = await importerVisuel(structure, champImage, champDrapeau, fichier, outils);
      if (!lu.ok) throw new Error(lu.message);
      const resultat = await enregistrerStructure(magasin, lu.structure, utilisateur, lu.message);
      if (!resultat.ok) throw new Error(resultat.message);
      this.m_ctx.modifier({ structure: resultat.structure });
      return resultat.message;
    });
  }

  // --- document orientations ---

  rechargerOrientations(): void {
    this.m_ctx.modifier({ orientations: lireOrientations(this.m_deps.preferences) });
  }

  choisirOrientation(genre: GenreDocument, orientation: Orientation): void {
    const orientations = memoriserOrientation(this.m_deps.preferences, genre, orientation);
    this.m_ctx.modifier({ orientations, notice: { texte: messageOrientation(genre, orientation), erreur: false } });
  }

  retablirOrientations(): void {
    const orientations = retablirRecommandations(this.m_deps.preferences);
    this.m_ctx.modifier({ orientations, notice: { texte: MESSAGE_RECOMMANDATIONS, erreur: false } });
  }

  // --- sample records ---

  genererExemples(): Promise<void> {
    return executerAction(this.m_ctx, ACTIONS_PARAMETRES.genererExemples, async (magasin) => {
      const n = await genererExemples(magasin, this.m_ctx.etat().utilisateur);
      await this.m_deps.rafraichirComptes();
      return `${n} exemples créés.`;
    });
  }

  /** The dashboard's button for an empty store: same generation, no message. */
  chargerExemples(): Promise<void> {
    return executerAction(this.m_ctx, ACTIONS_PARAMETRES.chargerExemples, async (magasin) => {
      await genererExemples(magasin, this.m_ctx.etat().utilisateur);
      await this.m_deps.rafraichirComptes();
      return null;
    });
  }

  effacerExemples(): Promise<void> {
    return executerAction(this.m_ctx, ACTIONS_PARAMETRES.effacerExemples, async (magasin) => {
      const n = await effacerExemples(magasin, this.m_ctx.etat().utilisateur);
      await this.m_deps.rafraichirComptes();
      return `${n} exemples supprimés (vos fiches réelles sont préservées).`;
    });
  }
}
