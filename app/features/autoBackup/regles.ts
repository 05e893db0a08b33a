// Rules of the automatic backups, without I/O: the settings and their limits, the files' names, which
// old files go once a new one is verified, when the next one is due, and the dashboard's line.

export interface ReglagesAuto {
  activees: boolean;
  /** A backup each time the application closes. */
  aLaFermeture: boolean;
  /** Hours between two backups while the application stays open; 0: only at closing. */
  intervalleHeures: number;
  /** How many automatic backup files the folder keeps. */
  conserver: number;
}

export const INTERVALLES_HEURES = [0, 2, 4, 8, 12, 24] as const;
export const CONSERVER_MIN = 1;
export const CONSERVER_MAX = 100;
/** After this many days without a verified backup the dashboard line turns orange. */
export const JOURS_AVANT_RETARD = 7;

export const REGLAGES_PAR_DEFAUT: Readonly<ReglagesAuto> = Object.freeze({
  activees: false,
  aLaFermeture: true,
  intervalleHeures: 24,
  conserver: 10,
});

/** The last automatic backup as the device remembers it. */
export interface DerniereSauvegarde {
  /** ISO date of the run. */
  date: string;
  nom: string;
  verifiee: boolean;
  /** Why it failed, when it did. */
  erreur?: string;
}

const entier = (v: unknown): number | null => (typeof v === 'number' && Number.isInteger(v) ? v : null);

/** Settings read back from storage: anything missing or out of range takes its default. */
export function lireReglages(valeur: unknown): ReglagesAuto {
  const r = typeof valeur === 'object' && valeur !== null ? (valeur as Record<string, unknown>) : {};
  const intervalle = entier(r.intervalleHeures);
  const conserver = entier(r.conserver);
  return {
    activees: r.activees === true,
    aLaFermeture: typeof r.aLaFermeture === 'boolean' ? r.aLaFermeture : REGLAGES_PAR_DEFAUT.aLaFermeture,
    intervalleHeures:
      intervalle !== null && (INTERVALLES_HEURES as readonly number[]).includes(intervalle)
        ? intervalle
        : REGLAGES_PAR_DEFAUT.intervalleHeures,
    conserver:
      conserver !== null && conserver >= CONSERVER_MIN && conserver <= CONSERVER_MAX ? conserver : REGLAGES_PAR_DEFAUT.conserver,
  };
}

export function lireDerniere(valeur: unknown): DerniereSauvegarde | null {
  if (typeof valeur !== 'object' || valeur === null) return null;
  const r = valeur as Record<string, unknown>;
  if (typeof r.date !== 'string' || Number.isNaN(Date.parse(r.date)) || typeof r.nom !== 'string') return null;
  return {
    date: r.date,
    nom: r.nom,
    verifiee: r.verifiee === true,
    ...(typeof r.erreur === 'string' ? { erreur: r.erreur } : {}),
  };
}

/** Lower-case letters naming the store that wrote a file: several stores may share the folder. */
export const LETTRES_ETIQUETTE = 6;
const MOTIF_ETIQUETTE = /^[a-z]{6}$/;

export function etiquetteValide(etiquette: unknown): etiquette is string {
  return typeof etiquette === 'string' && MOTIF_ETIQUETTE.test(etiquette);
}

/** A new store tag from random bytes. */
export function nouvelleEtiquette(octets: Uint8Array): string {
  return Array.from(octets.subarray(0, LETTRES_ETIQUETTE), (o) => String.fromCharCode(97 + (o % 26))).join('');
}

/**
 * This store's automatic backups: grl-sauvegarde-auto-<tag>-YYYYMMDD-HHMMSS[-N].talvik.json (the
 * host accepts this form and no other path). Another store's files never match.
 */
const motifNomAuto = (etiquette: string) => new RegExp(`^grl-sauvegarde-auto-${etiquette}-(\\d{8})-(\\d{6})(?:-(\\d{1,3}))?\\.talvik\\.json$`);

const deux = (n: number) => String(n).padStart(2, '0');

/**
 * The file's name from the run's UTC time, so sorting the names sorts the files by age whatever the
 * clock's time zone or a change of summer time. `rang` tells apart two runs in the same second.
 */
export function nomFichierAuto(etiquette: string, date: Date, rang = 0): string {
  const jour = `${date.getUTCFullYear()}${deux(date.getUTCMonth() + 1)}${deux(date.getUTCDate())}`;
  const heure = `${deux(date.getUTCHours())}${deux(date.getUTCMinutes())}${deux(date.getUTCSeconds())}`;
  return `grl-sauvegarde-auto-${etiquette}-${jour}-${heure}${rang > 0 ? `-${rang}` : ''}.talvik.json`;
}

/** A name not yet in the folder, for a run at `date`. */
export function nomLibre(etiquette: string, date: Date, existants: readonly string[]): string {
  const pris = new Set(existants);
  for (let rang = 0; rang < 1000; rang++) {
    const nom = nomFichierAuto(etiquette, date, rang);
    if (!pris.has(nom)) return nom;
  }
  throw new Error('Trop de sauvegardes automatiques dans la même seconde.');
}

/** This store's automatic backups among `noms`, oldest first; other files are never counted nor touched. */
export function sauvegardesTriees(etiquette: string, noms: readonly string[]): string[] {
  const motif = motifNomAuto(etiquette);
  const cle = (nom: string) => {
    const m = motif.exec(nom);
    return m ? `${m[1]}${m[2]}${(m[3] ?? '0').padStart(3, '0')}` : null;
  };
  const avecCle = noms.flatMap((nom) => {
    const c = cle(nom);
    return c === null ? [] : [{ nom, c }];
  });
  return avecCle.sort((a, b) => (a.c < b.c ? -1 : a.c > b.c ? 1 : 0)).map((e) => e.nom);
}

/** The files to delete so that the newest `conserver` stay. */
export function aSupprimer(etiquette: string, noms: readonly string[], conserver: number): string[] {
  const triees = sauvegardesTriees(etiquette, noms);
  return triees.slice(0, Math.max(0, triees.length - (bornerConserver(conserver) ?? CONSERVER_MAX)));
}

/** A number of files typed by the person, brought within the limits; null for no number at all. */
export function bornerConserver(valeur: number): number | null {
  if (!Number.isFinite(valeur)) return null;
  return Math.min(CONSERVER_MAX, Math.max(CONSERVER_MIN, Math.floor(valeur)));
}

const HEURE_MS = 3_600_000;
const JOUR_MS = 24 * HEURE_MS;

/** Whether a periodic run is due: never for 0 hours, at once when there was none. */
export function periodiqueEchue(reglages: ReglagesAuto, derniere: DerniereSauvegarde | null, maintenant: Date): boolean {
  if (!reglages.activees || reglages.intervalleHeures <= 0) return false;
  if (!derniere) return true;
  return maintenant.getTime() - Date.parse(derniere.date) >= reglages.intervalleHeures * HEURE_MS;
}

export function dateLisible(iso: string): string {
  const d = new Date(iso);
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()} à ${deux(d.getHours())}:${deux(d.getMinutes())}`;
}

export interface LigneSauvegarde {
  texte: string;
  /** Orange: no verified backup for JOURS_AVANT_RETARD days (or never). */
  enRetard: boolean;
  /** The last run failed. */
  enEchec: boolean;
}

/**
 * The dashboard's line. `verifiee` is the last verified backup, `derniere` the last run (the same one
 * unless the last run failed).
 */
export function ligneDerniereSauvegarde(
  verifiee: DerniereSauvegarde | null,
  derniere: DerniereSauvegarde | null,
  maintenant: Date,
): LigneSauvegarde {
  const enEchec = derniere !== null && !derniere.verifiee;
  const enRetard = !verifiee || maintenant.getTime() - Date.parse(verifiee.date) > JOURS_AVANT_RETARD * JOUR_MS;
  const base = verifiee ? `Dernière sauvegarde : ${dateLisible(verifiee.date)} (vérifiée)` : 'Dernière sauvegarde : aucune';
  const texte = enEchec ? `${base} — échec le ${dateLisible(derniere.date)} : ${derniere.erreur ?? 'vérification impossible'}` : base;
  return { texte, enRetard, enEchec };
}
