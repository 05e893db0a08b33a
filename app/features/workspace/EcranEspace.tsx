// The module screen: one workspace per module and mode, rebuilt when either changes, registered
// with the shell for the back request while it is shown.
import { useEffect, useMemo, useRef } from 'preact/hooks';
import { ecouterEcritures } from '../../domain/store/ecritures';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { Droits } from '../../domain/droits';
import { EspaceTravail } from './espace';
import { EspaceTravailVue } from './EspaceTravailVue';
import type { HoteEspace } from './hote';

export interface ProprietesEcranEspace {
  hote: HoteEspace;
  moduleId: string;
  modeFormation: boolean;
  utilisateur: string;
  droits: Droits;
  devise: string;
  telephone: boolean;
}

/** Writes closer together than this reload the list once. */
const DELAI_RECHARGEMENT_MS = 300;

export function EcranEspace({ hote, moduleId, modeFormation, utilisateur, droits, devise, telephone }: ProprietesEcranEspace) {
  const magasin = hote.magasin;
  const espace = useMemo(
    () =>
      magasin
        ? new EspaceTravail({
            magasin,
            module: trouverModule(moduleId),
            utilisateur,
            droits,
            modeFormation,
            memoire: hote.memoireListe,
            preferences: hote.preferences,
            surDonneesChangees: () => void hote.rafraichirComptes(),
            surVue: (vue) => hote.signalerVueEspace(vue),
            surModifie: (modifie) => hote.signalerEspaceModifie(modifie),
            surEntrainer: (id) => hote.entrainerSurFormulaire(id),
            documents: hote.documents,
            partage: hote.sourcePartagee ?? null,
          })
        : null,
    // A new workspace for each module and mode; rights and user follow the session.
    [magasin, moduleId, modeFormation, utilisateur, droits, hote],
  );
  useEffect(() => (espace ? hote.enregistrerEspace(() => espace.prendreRetour()) : undefined), [espace, hote]);
  // A collaborator's list follows each new shared view from the main device.
  const versionPartage = hote.sourcePartagee?.version;
  const premiereVersion = useRef(versionPartage);
  useEffect(() => {
    if (espace && versionPartage !== premiereVersion.current) void espace.charger();
  }, [espace, versionPartage]);
  // The main device's list follows what others write to its table (a collaborator's change taken by
  // the Wi-Fi exchange); writes close together reload it once. Only the list is reloaded: an open
  // form keeps what is typed in it.
  useEffect(() => {
    if (!espace || !magasin || hote.sourcePartagee) return undefined;
    const table = trouverModule(moduleId).table;
    let minuteur: ReturnType<typeof setTimeout> | undefined;
    const arreter = ecouterEcritures(magasin, (tables) => {
      if (!tables.includes(table)) return;
      clearTimeout(minuteur);
      minuteur = setTimeout(() => void espace.charger(), DELAI_RECHARGEMENT_MS);
    });
    return () => {
      clearTimeout(minuteur);
      arreter();
    };
  }, [espace, magasin, moduleId, hote]);
  if (!espace) return null;
  return (
    <EspaceTravailVue
      key={`${moduleId}-${modeFormation}`}
      espace={espace}
      devise={devise}
      telephone={telephone}
      modeFormation={modeFormation}
      peutEcrire={droits.peutEcrire}
      peutSupprimer={droits.peutSupprimer}
    />
  );
}
