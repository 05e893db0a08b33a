// The workspace on a collaborator's device: it lists the shared view and sends every change through
// the mutation callback (never the local store), each save with an operation id of its own, an edit
// with the version it was opened on; refusals keep the form, offline saves say so; practice records
// stay local.
import { expect, test } from 'vitest';
import type { EnregistrementMetier } from '../../domain/catalogue/types';
import { trouverModule } from '../../domain/catalogue/recherche';
import { TOUS_LES_DROITS } from '../../domain/droits';
import { lireTous, sauvegarderEnregistrement } from '../../domain/store/enregistrements';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import { EspaceTravail } from './espace';
import { creerMemoireListe } from './liste/memoire';
import type { DemandeMutationPartagee, ResultatMutationPartagee, SourcePartagee } from './noyau';

const T = 'ordres_reparation';
const PARTAGE: EnregistrementMetier = {
  id: 'or-1',
  op_uuid: 'op-deja-appliquee',
  numero_fiche: 'OR-0001',
  date_entree: '02/03/2026',
  date_sortie: '03/03/2026',
  immatriculation_modele: 'BZ-4455-CG',
  nom_client: 'M. Bissila',
  type_client: 'Taxi urbain',
  panne_intervention: 'Vidange & Filtres',
  quantite: 1,
  prix_unitaire: 20000,
  montant_verse: 20000,
  mode_paiement: 'Espèces',
  statut: 'En réparation',
  version_enregistrement: 4,
  champ_inconnu: 'gardé',
};

async function monter(reponse: ResultatMutationPartagee = { ok: true, message: '' }, modeFormation = false) {
  const magasin = await magasinDeTest();
  await sauvegarderEnregistrement(magasin, T, { id: 'p1', nom_client: 'Stagiaire' }, 'u', true);
  const envoyees: DemandeMutationPartagee[] = [];
  const partage: SourcePartagee = {
    version: 1,
    lire: (table) => (table === T ? [PARTAGE] : []),
    muter: async (demande) => {
      envoyees.push(demande);
      return reponse;
    },
  };
  const e = new EspaceTravail({
    magasin,
    module: trouverModule('module1'),
    utilisateur: 'ali',
    droits: TOUS_LES_DROITS,
    modeFormation,
    memoire: creerMemoireListe(),
    preferences: creerMagasinMemoire(),
    surDonneesChangees: () => undefined,
    partage,
  });
  await e.charger();
  return { e, envoyees, magasin };
}

test('lists the shared view; practice mode keeps the local practice records', async () => {
  expect((await monter()).e.etat.enregistrements.map((x) => x.id)).toEqual(['or-1']);
  expect((await monter(undefined, true)).e.etat.enregistrements.map((x) => x.id)).toEqual(['p1']);
});

test('an edit goes to the main device with a new operation id and its base version, nothing stored locally', async () => {
  const { e, envoyees, magasin } = await monter();
  e.modifierEnregistrement(PARTAGE);
  e.changerChamp('nom_client', 'Mme Awa');
  expect(await e.enregistrer()).toBe(true);
  expect(envoyees).toHaveLength(1);
  const [envoi] = envoyees;
  expect(envoi).toMatchObject({ type: 'upsert', table: T, base_version: 4 });
  expect(envoi?.record).toMatchObject({ id: 'or-1', nom_client: 'Mme Awa', champ_inconnu: 'gardé' });
  expect(envoi?.record?.op_uuid).not.toBe('op-deja-appliquee');
  expect((await lireTous(magasin, T)).filter((x) => x.est_formation !== true)).toEqual([]);
});

test.each([
  [{ ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' }, 'formulaire', true],
  [{ ok: true, horsLigne: true, message: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.' }, 'liste', false],
] as const)('answer %o: view %s', async (reponse, vue, erreur) => {
  const { e } = await monter(reponse);
  e.modifierEnregistrement(PARTAGE);
  e.changerChamp('nom_client', 'Mme Awa');
  await e.enregistrer();
  expect(e.etat.vue).toBe(vue);
  expect(e.etat.message).toEqual({ texte: reponse.message, erreur });
});

test('a deletion sends one delete per record; a refusal is shown as it came', async () => {
  const { e, envoyees } = await monter({ ok: false, message: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' });
  e.demanderSuppression(['or-1'], 'cette fiche');
  await e.confirmerSuppression();
  expect(envoyees).toEqual([{ type: 'delete', table: T, id: 'or-1' }]);
  expect(e.etat.message?.texte).toContain('Rôle Opérateur : suppression réservée');
});
