// Loading and saving the organisation's "structure" record, and the edits the settings screen makes
// to its current copy (country choice, visual flags, back to handwritten signing).
import { lireParametre } from '../store/acces';
import { dansTransaction, type Magasin } from '../store/magasin';
import { TABLE_JOURNAL, TABLE_PARAMETRES } from '../store/schema';
import { ajouterEntreeJournalDans, type EntreeJournal } from '../store/journal';
import { paysDe, structureDepuis, type Structure } from './structure';

export const CLE_STRUCTURE = 'structure';
export const ACTION_MAJ_PARAMETRES = 'MAJ_PARAMETRES';
/** Journal author when no account is signed in (first set-up, restore). */
export const UTILISATEUR_PAR_DEFAUT = 'proprietaire';

export const MESSAGE_ENREGISTREE = 'Identité et préférences documentaires enregistrées.';
export const MESSAGE_ECHEC_ENREGISTREMENT =
  "Impossible d'enregistrer l'identité et les préférences documentaires. Réessayez.";
export const MESSAGE_RETOUR_MANUSCRIT =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';

export type ResultatEnregistrementStructure =
  | { ok: true; message: string; structure: Structure; entree: EntreeJournal }
  | { ok: false; message: string };

export async function chargerStructure(magasin: Magasin): Promise<Structure> {
  return structureDepuis(await lireParametre(magasin, CLE_STRUCTURE));
}

/**
 * The row and its journal entry go in one transaction: a settings change the journal does not
 * show, or a journal entry for a change that was never stored, would both mislead an audit.
 */
export async function enregistrerStructure(
  magasin: Magasin,
  structure: Structure,
  utilisateur: string | null | undefined,
  message: string = MESSAGE_ENREGISTREE,
): Promise<ResultatEnregistrementStructure> {
  try {
    const entree = await dansTransaction(magasin, [TABLE_PARAMETRES, TABLE_JOURNAL], async (tx) => {
      await tx.objectStore(TABLE_PARAMETRES).put({ cle: CLE_STRUCTURE, valeur: structure });
      return ajouterEntreeJournalDans(
        tx,
        magasin,
        utilisateur || UTILISATEUR_PAR_DEFAUT,
        ACTION_MAJ_PARAMETRES,
        CLE_STRUCTURE,
        structure.nomOrganisme,
      );
    });
    return { ok: true, message, structure, entree };
  } catch {
    return { ok: false, message: MESSAGE_ECHEC_ENREGISTREMENT };
  }
}

/** The country also rewrites the currency and the header mentions, whatever was typed there. */
export function choisirPays(structure: Structure, code: string): Structure {
  const pays = paysDe(code);
  return {
    ...structure,
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`,
  };
}

/** Option text of the country list. */
export function libellePays(code: string): string {
  const pays = paysDe(code);
  return `${pays.nom} (${pays.indicatif} — ${pays.deviseAffichee})`;
}

/** The images stay in the record: switching a visual back on needs no new import. */
export function retourAuManuscrit(structure: Structure): Structure {
  return { ...structure, apposerSignature: false, apposerCachet: false };
}
