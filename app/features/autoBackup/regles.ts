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

/** The only names the automatic backups write, list, read and delete (the host checks the same). */
export const MOTIF_NOM_AUTO = /^grl-sauvegarde-auto-\d{8}-\d{6}(?:-\d{1,3})?\.talvik\.json$/;

const deux = (n: number) => String(n).padStart(2, '0');

/**
 * The file's name from the local time of the run: sorted by name, the files are sorted by age.
 * `rang` tells apart two runs in the same second.
 */
export function nomFichierAuto(date: Date, rang = 0): string {
  const jour = `${date.getFullYear()}${deux(date.getMonth() + 1)}${deux(date.getDate())}`;
  const heure = `${deux(date.getHours())}${deux(date.getMinutes())}${deux(date.getSeconds())}`;
  return `grl-sauvegarde-auto-${jour}-${heure}${rang > 0 ? `-${rang}` : ''}.talvik.json`;
}

/** A name not yet in the folder, for a run at `date`. */
export function nomLibre(date: Date, existants: readonly string[]): string {
  const pris = new Set(existants);
  for (let rang = 0; rang < 1000; rang++) {
    const nom = nomFichierAuto(date, rang);
    if (!pris.has(nom)) return nom;
  }
  throw new Error('Trop de sauvegardes automatiques dans la même seconde.');
}

/** Sort key: date and time, then the rank of a second run in the same second. */
function cleTri(nom: string): string {
  const m = /^grl-sauvegarde-auto-(\d{8})-(\d{6})(?:-(\d{1,3}))?\./.exec(nom);
  return m ? `${m[1]}${m[2]}${(m[3] ?? '0').padStart(3, '0')}` : '';
}

/** The automatic backups among `noms`, oldest first; other files are never counted nor touched. */
export function sauvegardesTriees(noms: readonly string[]): string[] {
  return noms.filter((n) => MOTIF_NOM_AUTO.test(n)).sort((a, b) => (cleTri(a) < cleTri(b) ? -1 : cleTri(a) > cleTri(b) ? 1 : 0));
}

/** The files to delete so that the newest `conserver` stay. */
export function aSupprimer(noms: readonly string[], conserver: number): string[] {
  const triees = sauvegardesTriees(noms);
  const garder = Math.max(CONSERVER_MIN, Math.floor(conserver));
  return triees.slice(0, Math.max(0, triees.length - garder));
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
