// Colour theme and form-display preferences, per device and per account, over the injected
// preferences store; also the texts of the settings card that edits them.
import type { CleStockee, MagasinCles } from '../../platform/magasinCles';

export type Theme = 'clair' | 'sombre';

export interface ValeursAffichage {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

export const CLE_THEME = 'talvik-theme';
export const CLE_AFFICHAGE_LARGE = 'talvik-form-affichage';
export const CLE_AFFICHAGE_TELEPHONE = 'talvik-form-affichage-android';
export const BORNES_HAUTEUR = { min: 40, max: 56 } as const;
export const BORNES_ESPACEMENT = { min: 2, max: 16 } as const;
const VERSION_SCHEMA = 2;

// An empty identifier would make keys such as "talvik-theme-", shared by nobody in particular.
const avecCompte = (compteId: string | undefined): compteId is string => compteId !== undefined && compteId !== '';

export const cleThemeCompte = (compteId: string): CleStockee => `${CLE_THEME}-${compteId}`;

export function cleAffichage(telephone: boolean, compteId?: string): CleStockee {
  const globale = telephone ? CLE_AFFICHAGE_TELEPHONE : CLE_AFFICHAGE_LARGE;
  return avecCompte(compteId) ? `${globale}-${compteId}` : globale;
}

// The store may refuse at any time: a refused read counts as "nothing stored", a refused write is
// dropped, so the screen keeps working with what it has in memory.
function lireSur(prefs: MagasinCles, cle: CleStockee): string | null {
  try {
    return prefs.lire(cle);
  } catch {
    return null;
  }
}

function ecrireSur(prefs: MagasinCles, cle: CleStockee, valeur: string): void {
  try {
    prefs.ecrire(cle, valeur);
  } catch {
    // Ignored on purpose: the value in use stays applied for this window.
  }
}

// ── Theme ──────────────────────────────────────────────────────────────────────────────────────

/** Without an account: the device's value. The global key only ever switches to dark. */
export function lireTheme(prefs: MagasinCles, compteId?: string): Theme {
  if (avecCompte(compteId)) {
    const propre = lireSur(prefs, cleThemeCompte(compteId));
    if (propre === 'clair' || propre === 'sombre') return propre;
  }
  return lireSur(prefs, CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
}

export function ecrireTheme(prefs: MagasinCles, theme: Theme, compteId?: string): void {
  ecrireSur(prefs, CLE_THEME, theme);
  if (avecCompte(compteId)) ecrireSur(prefs, cleThemeCompte(compteId), theme);
}

export const basculerTheme = (theme: Theme): Theme => (theme === 'clair' ? 'sombre' : 'clair');

/**
 * Writing first would copy the previous account's choice (already in the global key) into the new
 * account's key: its own value must be read, then applied, and only then written back.
 */
export function themeAuChangementDeCompte(
  prefs: MagasinCles,
  compteId: string,
  appliquer?: (theme: Theme) => void,
): Theme {
  const theme = lireTheme(prefs, compteId);
  appliquer?.(theme);
  ecrireTheme(prefs, theme, compteId);
  return theme;
}

// ── Form display ───────────────────────────────────────────────────────────────────────────────

export function affichageParDefaut(telephone: boolean): ValeursAffichage {
  return telephone ? { hauteurChampPx: 40, espacementLibellePx: 2 } : { hauteurChampPx: 44, espacementLibellePx: 8 };
}

/** Stored values come from older versions and hand edits: numbers or numeric texts are accepted. */
function enNombre(brut: unknown): number | null {
  if (typeof brut === 'number') return Number.isFinite(brut) ? brut : null;
  if (typeof brut === 'string' && brut.trim() !== '') {
    const n = Number(brut);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/** 0 counts as "never set" (layout default), not as a wish for the smallest size. */
function borner(brut: unknown, bornes: { min: number; max: number }, defaut: number): number {
  const n = enNombre(brut);
  if (n === null || n === 0) return defaut;
  return Math.min(bornes.max, Math.max(bornes.min, Math.round(n)));
}

export function normaliserAffichage(
  brut: { hauteurChampPx?: unknown; espacementLibellePx?: unknown },
  telephone: boolean,
): ValeursAffichage {
  const defaut = affichageParDefaut(telephone);
  return {
    hauteurChampPx: borner(brut.hauteurChampPx, BORNES_HAUTEUR, defaut.hauteurChampPx),
    espacementLibellePx: borner(brut.espacementLibellePx, BORNES_ESPACEMENT, defaut.espacementLibellePx),
  };
}

interface AffichageStocke {
  valeurs: ValeursAffichage;
  personnalise: boolean;
}

/** The account's key wins when it holds anything at all; a broken value there is not patched from the global key. */
function lireStocke(prefs: MagasinCles, telephone: boolean, compteId: string | undefined): AffichageStocke | null {
  const texte =
    (avecCompte(compteId) ? lireSur(prefs, cleAffichage(telephone, compteId)) : null) ??
    lireSur(prefs, cleAffichage(telephone));
  if (texte === null) return null;
  try {
    const brut: unknown = JSON.parse(texte);
    if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) throw new Error('pas un objet');
    const objet = brut as Record<string, unknown>;
    return { valeurs: normaliserAffichage(objet, telephone), personnalise: objet['personnaliseParUtilisateur'] === true };
  } catch {
    return { valeurs: affichageParDefaut(telephone), personnalise: false };
  }
}

function jsonAffichage(valeurs: ValeursAffichage, personnalise: boolean): string {
  return JSON.stringify({
    hauteurChampPx: valeurs.hauteurChampPx,
    espacementLibellePx: valeurs.espacementLibellePx,
    personnaliseParUtilisateur: personnalise,
    versionSchema: VERSION_SCHEMA,
  });
}

function ecrireDeuxCles(prefs: MagasinCles, telephone: boolean, compteId: string | undefined, json: string): void {
  ecrireSur(prefs, cleAffichage(telephone), json);
  if (avecCompte(compteId)) ecrireSur(prefs, cleAffichage(telephone, compteId), json);
}

/**
 * 44/8 on a phone is taken for the wide defaults carried over, too roomy for a small screen: unless the
 * user chose it, it becomes the phone defaults, stored that way so the next reading agrees.
 */
export function lireAffichage(prefs: MagasinCles, telephone: boolean, compteId?: string): ValeursAffichage {
  const stocke = lireStocke(prefs, telephone, compteId);
  if (stocke === null) return affichageParDefaut(telephone);
  const { valeurs, personnalise } = stocke;
  if (telephone && !personnalise && valeurs.hauteurChampPx === 44 && valeurs.espacementLibellePx === 8) {
    const compact = affichageParDefaut(true);
    ecrireDeuxCles(prefs, true, compteId, jsonAffichage(compact, false));
    return compact;
  }
  return valeurs;
}

/**
 * Nothing on this screen marks a value as personalised, so the mark already stored for the value in
 * use (the one reading would find) is carried over, to keep protecting a deliberate 44/8 on a phone.
 */
export function ecrireAffichage(
  prefs: MagasinCles,
  valeurs: ValeursAffichage,
  telephone: boolean,
  compteId?: string,
): ValeursAffichage {
  const bornees = normaliserAffichage(valeurs, telephone);
  const personnalise = lireStocke(prefs, telephone, compteId)?.personnalise ?? false;
  ecrireDeuxCles(prefs, telephone, compteId, jsonAffichage(bornees, personnalise));
  return bornees;
}

export const retablirAffichage = (prefs: MagasinCles, telephone: boolean, compteId?: string): ValeursAffichage =>
  ecrireAffichage(prefs, affichageParDefaut(telephone), telephone, compteId);

/** Same order as the theme: read the account's values, apply them, then write them back. */
export function affichageAuChangementDeCompte(
  prefs: MagasinCles,
  compteId: string,
  telephone: boolean,
  appliquer?: (valeurs: ValeursAffichage) => void,
): ValeursAffichage {
  const valeurs = lireAffichage(prefs, telephone, compteId);
  appliquer?.(valeurs);
  return ecrireAffichage(prefs, valeurs, telephone, compteId);
}

export interface PreferencesCompte {
  theme: Theme;
  affichage: ValeursAffichage;
}

/** The one call the shell makes when an account becomes current. */
export function preferencesAuChangementDeCompte(
  prefs: MagasinCles,
  compteId: string,
  telephone: boolean,
  appliquer?: (preferences: PreferencesCompte) => void,
): PreferencesCompte {
  const lues = { theme: lireTheme(prefs, compteId), affichage: lireAffichage(prefs, telephone, compteId) };
  appliquer?.(lues);
  ecrireTheme(prefs, lues.theme, compteId);
  return { theme: lues.theme, affichage: ecrireAffichage(prefs, lues.affichage, telephone, compteId) };
}

export type VariablesAffichage = Record<'--talvik-field-height' | '--talvik-label-gap', string>;

export function variablesAffichage(valeurs: ValeursAffichage): VariablesAffichage {
  return {
    '--talvik-field-height': `${valeurs.hauteurChampPx}px`,
    '--talvik-label-gap': `${valeurs.espacementLibellePx}px`,
  };
}

// ── Settings card texts ────────────────────────────────────────────────────────────────────────

export interface TextesCarteAffichage {
  hauteur: string;
  espacement: string;
  exemple: string;
  retablir: string;
}

export function textesCarteAffichage(valeurs: ValeursAffichage, telephone: boolean): TextesCarteAffichage {
  const unite = telephone ? 'dp' : 'px';
  return {
    hauteur: `Hauteur (${valeurs.hauteurChampPx} ${unite})`,
    espacement: `Écart libellé (${valeurs.espacementLibellePx} ${unite})`,
    exemple: telephone
      ? 'Saisie 40 dp / 2 dp — compacte et confortable'
      : 'Saisie confortable 16 px — hauteur et espacement appliqués',
    retablir: telephone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut',
  };
}
