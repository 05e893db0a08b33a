// One automatic backup: the store's module tables and settings in the same encrypted file as a
// backup made by hand (so the normal restore takes it), written to the automatic backups' folder,
// read back and decrypted to check it, and only then the oldest files beyond the kept number
// deleted. A file that does not read back as written is removed and nothing else is touched.
import type { Magasin } from '../../domain/store/magasin';
import { chargerStructure } from '../../domain/structure/parametresStructure';
import { chiffrerSauvegarde, dechiffrerSauvegarde, type OutilsChiffrement } from '../backup/chiffrement';
import { octetsContenu } from '../backup/contenu';
import { ecrireFichierEntier, fichierDepuis, lireJson, type FichierSauvegarde } from '../backup/fichier';
import { lireTablesModules } from '../backup/restauration';
import type { HoteSauvegardesAuto } from './hote';
import { aSupprimer, nomLibre, sauvegardesTriees } from './regles';

export const MESSAGE_RELECTURE_DIFFERENTE = 'le fichier relu ne correspond pas à ce qui a été écrit';
export const MESSAGE_RELECTURE_ILLISIBLE = 'le fichier relu ne se déchiffre pas';

export interface ResultatAuto {
  nom: string;
  chemin: string;
  /** The folder, as the host lists it. */
  dossier: string;
  verifiee: boolean;
  /** Why it failed (French, lower case start: it follows "échec … :"). */
  erreur?: string;
  /** Older files deleted to keep the number asked for. */
  supprimes: string[];
}

const texte = (raison: unknown) => (raison instanceof Error ? raison.message : String(raison));

function memesOctets(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** Decrypts `octets` (a backup file's bytes) with `phrase`; null when it does not decrypt. */
export async function dechiffrerOctets(
  octets: Uint8Array,
  phrase: string,
  outils: OutilsChiffrement = {},
): Promise<Uint8Array<ArrayBuffer> | null> {
  try {
    return await dechiffrerSauvegarde(fichierDepuis(lireJson([octets])), phrase, outils);
  } catch {
    return null;
  }
}

export interface DemandeAuto {
  magasin: Magasin;
  /** This store's tag in the files' names. */
  etiquette: string;
  hote: HoteSauvegardesAuto;
  phrase: string;
  conserver: number;
  maintenant: Date;
  chiffrement?: OutilsChiffrement | undefined;
}

export async function executerSauvegardeAuto(d: DemandeAuto): Promise<ResultatAuto> {
  const avant = await d.hote.lister();
  const nom = nomLibre(d.etiquette, d.maintenant, avant.fichiers.map((f) => f.nom));
  const [structure, tables] = await Promise.all([chargerStructure(d.magasin), lireTablesModules(d.magasin)]);
  const contenu = octetsContenu(d.maintenant.toISOString(), structure, tables);
  const fichier = await chiffrerSauvegarde(contenu, d.phrase, d.chiffrement);
  const chemin = await d.hote.ecrire(nom, ecrireFichierEntier(fichier));

  let erreur: string | undefined;
  try {
    const relu = await dechiffrerOctets(await d.hote.lire(nom), d.phrase, d.chiffrement);
    if (relu === null) erreur = MESSAGE_RELECTURE_ILLISIBLE;
    else if (!memesOctets(relu, contenu)) erreur = MESSAGE_RELECTURE_DIFFERENTE;
  } catch (raison) {
    erreur = `relecture impossible (${texte(raison)})`;
  }
  if (erreur !== undefined) {
    // A damaged file must not be the one a restore picks up; the older ones all stay.
    await d.hote.supprimer(nom).catch(() => undefined);
    return { nom, chemin, dossier: avant.dossier, verifiee: false, erreur, supprimes: [] };
  }

  const noms = [...avant.fichiers.map((f) => f.nom), nom];
  const supprimes: string[] = [];
  for (const ancien of aSupprimer(d.etiquette, noms, d.conserver)) {
    // A clock set back makes the new file sort first: it stays, one old file more is kept.
    if (ancien === nom) continue;
    try {
      await d.hote.supprimer(ancien);
      supprimes.push(ancien);
    } catch {
      // Kept one more time; the next run tries again.
    }
  }
  return { nom, chemin, dossier: avant.dossier, verifiee: true, supprimes };
}

/**
 * Whether `phrase` opens this store's latest backup: the last verified one when it is still there,
 * else the newest that is a backup file at all (a damaged file says nothing about the phrase).
 * Null when there is none to try.
 */
export async function phraseOuvreLaDerniere(
  hote: HoteSauvegardesAuto,
  etiquette: string,
  phrase: string,
  derniereVerifiee: string | null,
  outils: OutilsChiffrement = {},
): Promise<{ ok: boolean; nom: string } | null> {
  const { fichiers } = await hote.lister();
  const triees = sauvegardesTriees(etiquette, fichiers.map((f) => f.nom)).reverse();
  const ordre = derniereVerifiee && triees.includes(derniereVerifiee) ? [derniereVerifiee, ...triees.filter((n) => n !== derniereVerifiee)] : triees;
  for (const nom of ordre) {
    let fichier: FichierSauvegarde;
    try {
      fichier = fichierDepuis(lireJson([await hote.lire(nom)]));
    } catch {
      continue;
    }
    try {
      await dechiffrerSauvegarde(fichier, phrase, outils);
      return { ok: true, nom };
    } catch {
      return { ok: false, nom };
    }
  }
  return null;
}
