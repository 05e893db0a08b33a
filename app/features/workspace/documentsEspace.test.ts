// What the workspace asks of the documents and of CSV, on a fake store: the records and titles each
// request carries, the blank form's orientation, and CSV import under the rights and in the mode.
import { describe, expect, test, vi } from 'vitest';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { Orientation } from '../../domain/documents/orientation';
import { TOUS_LES_DROITS, droitsDuRole, type Droits } from '../../domain/droits';
import { lireTous } from '../../domain/store/enregistrements';
import { genererExemples } from '../../domain/store/exemples';
import { magasinDeTest } from '../../domain/store/testMagasin';
import { creerMagasinMemoire } from '../../platform/magasinCles';
import type { ActionsDocuments } from '../documents/controleurDocuments';
import { MESSAGE_IMPORT_REFUSE_LECTEUR } from '../documents/csv/textes';
import { EspaceTravail } from './espace';
import { creerMemoireListe } from './liste/memoire';

const MODULE = trouverModule('module1');
const CSV = new TextEncoder().encode('nom_client;immatriculation_modele;quantite;prix_unitaire\r\nAwa;BZ-1;1;5000\r\nJean;BZ-2;2;3000');

async function espace(options: { droits?: Droits; modeFormation?: boolean } = {}) {
  const magasin = await magasinDeTest();
  await genererExemples(magasin, 'u');
  const documents = {
    ouvrirApercu: vi.fn(),
    exporterPdf: vi.fn(async () => ''),
    imprimer: vi.fn(async () => ''),
    ficheVierge: vi.fn(async (_module: unknown, _orientation: Orientation) => ''),
    partagerWhatsApp: vi.fn(async () => ''),
  } satisfies ActionsDocuments;
  const e = new EspaceTravail({
    magasin,
    module: MODULE,
    utilisateur: 'chef',
    droits: options.droits ?? TOUS_LES_DROITS,
    modeFormation: options.modeFormation ?? false,
    memoire: creerMemoireListe(),
    preferences: creerMagasinMemoire(),
    surDonneesChangees: () => undefined,
    documents,
  });
  await e.charger();
  return { e, magasin, documents };
}

describe('workspace documents', () => {
  test('the selection is exported in list order, titled as a selection', async () => {
    const { e, documents } = await espace();
    const [premier, , dernier] = e.etat.filtres;
    e.basculerSelection(String(dernier!.id));
    e.basculerSelection(String(premier!.id));
    await e.exporterSelection();
    expect(documents.exporterPdf).toHaveBeenCalledWith(
      expect.objectContaining({ type: 'liste', titre: `${MODULE.nom} — Sélection`, enregistrements: [premier, dernier] }),
    );
  });

  test('the preview shows the list as filtered, and nothing when the list is empty', async () => {
    const { e, documents } = await espace();
    e.majRecherche('boxer');
    e.apercuListe();
    expect(documents.ouvrirApercu).toHaveBeenLastCalledWith(
      expect.objectContaining({ titre: `État — ${MODULE.nom}`, enregistrements: e.etat.filtres }),
    );
    e.majRecherche('aucune fiche ne contient ceci');
    e.apercuListe();
    expect(documents.ouvrirApercu).toHaveBeenCalledTimes(1);
  });

  test('the blank form follows the list orientation only once it was changed here', async () => {
    const { e, documents } = await espace();
    await e.ficheVierge();
    e.choisirOrientationListe('portrait');
    await e.ficheVierge();
    expect(documents.ficheVierge.mock.calls.map((c) => c[1])).toEqual(['landscape', 'portrait']);
  });

  test('a reader\'s import is refused before the file is read', async () => {
    const { e, magasin } = await espace({ droits: droitsDuRole('lecteur') });
    await e.importerCsv(CSV);
    expect(e.etat.message).toEqual({ texte: MESSAGE_IMPORT_REFUSE_LECTEUR, erreur: true });
    expect(await lireTous(magasin, MODULE.table)).toHaveLength(3);
  });

  test('imported lines are saved in the workspace\'s mode and listed at once', async () => {
    const { e, magasin } = await espace({ modeFormation: true });
    await e.importerCsv(CSV);
    expect(e.etat.message).toEqual({ texte: '2 ligne(s) importée(s) depuis le fichier CSV.', erreur: false });
    expect(e.etat.filtres.map((r) => r.nom_client).sort()).toEqual(['Awa', 'Jean']);
    const formation = (await lireTous(magasin, MODULE.table)).filter((r) => r.est_formation === true);
    expect(formation.map((r) => r.montant_total).sort()).toEqual([5000, 6000]);
  });
});
