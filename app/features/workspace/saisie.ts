// The workspace's record form and record view: opening a new or existing record, typing with live
// computed fields and a draft for new records, the save through the store, and leaving with the
// unsaved-changes question.
import { recalculerChamps } from '../../domain/catalogue/regles';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import {
  MESSAGE_CREATION,
  MESSAGE_ECHEC_ENREGISTREMENT,
  MESSAGE_MODIFICATION,
  REFUS_CREATION,
  REFUS_ENREGISTREMENT,
  REFUS_MODIFICATION,
} from './formulaire/textes';
import {
  cleBrouillon as cleBrouillonModule,
  effacerBrouillon,
  ecrireBrouillon,
  enregistrementDepuisFormulaire,
  lireBrouillon,
  validerFormulaire,
  valeursEdition,
  valeursNouvelles,
} from './formulaire/valeurs';
import { sourcePartagee, texteErreur, type NoyauEspace, type SourcePartagee } from './noyau';

const cleBrouillon = (n: NoyauEspace) => cleBrouillonModule(n.deps.module.id, n.deps.modeFormation);
const maintenant = (n: NoyauEspace) => n.deps.horloge?.() ?? new Date();

export function nouveauFormulaire(n: NoyauEspace, scrollY: number): void {
  if (!n.deps.droits.peutEcrire) {
    n.modifier({ message: { texte: REFUS_CREATION, erreur: true } });
    return;
  }
  n.memoriser(scrollY);
  const brouillon = lireBrouillon(n.deps.preferences, cleBrouillon(n));
  const valeurs = valeursNouvelles(n.deps.module, brouillon, maintenant(n));
  n.allerVers('formulaire', {
    valeurs,
    idEdite: null,
    versionBase: null,
    erreurs: {},
    dialogueQuitterOuvert: false,
    outilsOuverts: false,
    feuilleActions: null,
    message: null,
  });
  n.marquerModifie(false);
}

export function modifierEnregistrement(n: NoyauEspace, e: EnregistrementMetier, scrollY: number): void {
  if (!n.deps.droits.peutEcrire) {
    n.modifier({ message: { texte: REFUS_MODIFICATION, erreur: true } });
    return;
  }
  n.memoriser(scrollY);
  const version = Number(e.version_enregistrement);
  n.allerVers('formulaire', {
    valeurs: valeursEdition(n.deps.module, e),
    idEdite: String(e.id),
    versionBase: Number.isFinite(version) && version > 0 ? version : 1,
    erreurs: {},
    dialogueQuitterOuvert: false,
    feuilleActions: null,
    message: null,
  });
  n.marquerModifie(false);
}

export function ouvrirFiche(n: NoyauEspace, e: EnregistrementMetier, scrollY: number): void {
  n.memoriser(scrollY);
  n.allerVers('fiche', { ficheAffichee: e, feuilleActions: null, message: null });
}

/** Computed fields follow every change; a new record's draft is kept as the user types. */
export function changerChamp(n: NoyauEspace, cle: string, valeur: unknown): void {
  const valeurs = recalculerChamps(n.deps.module, { ...n.etat().valeurs, [cle]: valeur });
  n.modifier({ valeurs });
  n.marquerModifie(true);
  if (n.etat().idEdite === null) ecrireBrouillon(n.deps.preferences, cleBrouillon(n), valeurs);
}

/** Answers whether the record was stored; the form stays open with its errors otherwise. */
export async function enregistrer(n: NoyauEspace): Promise<boolean> {
  const etat = n.etat();
  if (etat.occupe) return false;
  if (!n.deps.droits.peutEcrire) {
    n.modifier({ message: { texte: REFUS_ENREGISTREMENT, erreur: true } });
    return false;
  }
  const erreurs = validerFormulaire(n.deps.module, etat.valeurs);
  if (Object.keys(erreurs).length > 0) {
    n.modifier({ erreurs, dialogueQuitterOuvert: false });
    return false;
  }
  const edition = etat.idEdite !== null;
  const donnees = enregistrementDepuisFormulaire(n.deps.module, etat.valeurs, etat.idEdite);
  n.modifier({ occupe: true, erreurs: {} });
  try {
    const { magasin, module, utilisateur, modeFormation } = n.deps;
    const partage = sourcePartagee(n.deps);
    const envoi = partage ? await envoyerAuMaitre(n, partage, donnees, etat.versionBase) : null;
    if (envoi === false) return false;
    const enregistre = envoi
      ? envoi.record
      : await sauvegarderEnregistrement(magasin, module.table, donnees, utilisateur, modeFormation);
    const texte = envoi?.horsLigne ? envoi.message : edition ? MESSAGE_MODIFICATION : MESSAGE_CREATION;
    if (!edition) effacerBrouillon(n.deps.preferences, cleBrouillon(n));
    n.marquerModifie(false);
    n.allerVers('liste', {
      idEdite: null,
      versionBase: null,
      dialogueQuitterOuvert: false,
      ficheAffichee: enregistre,
      message: { texte, erreur: false },
    });
    await n.charger();
    n.deps.surDonneesChangees();
    return true;
  } catch (raison) {
    n.modifier({
      dialogueQuitterOuvert: false,
      message: { texte: `${MESSAGE_ECHEC_ENREGISTREMENT} ${texteErreur(raison)}`.trim(), erreur: true },
    });
    return false;
  } finally {
    n.modifier({ occupe: false });
  }
}

/**
 * A collaborator's save: the record as the shared view holds it with the typed values over it, a new
 * operation id for this save (an edit must never reuse the id of the version it started from, which
 * the server already applied), and the version the form was opened on. A refusal keeps the form open.
 */
async function envoyerAuMaitre(
  n: NoyauEspace,
  partage: SourcePartagee,
  donnees: EnregistrementMetier,
  versionBase: number | null,
): Promise<{ record: EnregistrementMetier; horsLigne: boolean; message: string } | false> {
  const table = n.deps.module.table;
  const id = typeof donnees.id === 'string' && donnees.id !== '' ? donnees.id : n.deps.magasin.uuid();
  const existant = partage.lire(table).find((e) => e.id === id);
  const record: EnregistrementMetier = { ...existant, ...donnees, id, op_uuid: n.deps.magasin.uuid() };
  const resultat = await partage.muter({
    type: 'upsert',
    table,
    record,
    ...(versionBase !== null ? { base_version: versionBase } : {}),
  });
  if (!resultat.ok) {
    n.modifier({ dialogueQuitterOuvert: false, message: { texte: resultat.message, erreur: true } });
    return false;
  }
  return { record: resultat.record ?? record, horsLigne: resultat.horsLigne === true, message: resultat.message };
}

export function revenirALaListe(n: NoyauEspace): void {
  n.marquerModifie(false);
  n.allerVers('liste', { idEdite: null, versionBase: null, erreurs: {}, dialogueQuitterOuvert: false });
}

/** "Retour", "Annuler", "Fermer": a modified form asks first. */
export function quitterVue(n: NoyauEspace): void {
  const etat = n.etat();
  if (etat.vue === 'formulaire' && etat.modifie) {
    n.modifier({ dialogueQuitterOuvert: true });
    return;
  }
  revenirALaListe(n);
}
