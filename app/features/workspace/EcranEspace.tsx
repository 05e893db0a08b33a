// The module screen: one workspace per module and mode, rebuilt when either changes, registered
// with the shell for the back request while it is shown.
import { useEffect, useMemo } from 'preact/hooks';
import { trouverModule } from '../../domain/catalogue/recherche';
import type { ControleurCoquille, EtatCoquille } from '../../shell/controleur';
import { EspaceTravail } from './espace';
import { EspaceTravailVue } from './EspaceTravailVue';

export function EcranEspace({ etat, controleur }: { etat: EtatCoquille; controleur: ControleurCoquille }) {
  const { moduleCourant, modeFormation } = etat.navigation;
  const magasin = controleur.magasin;
  const espace = useMemo(
    () =>
      magasin
        ? new EspaceTravail({
            magasin,
            module: trouverModule(moduleCourant),
            utilisateur: etat.utilisateur,
            droits: etat.droits,
            modeFormation,
            memoire: controleur.memoireListe,
            preferences: controleur.preferences,
            surDonneesChangees: () => void controleur.rafraichirComptes(),
            surVue: (vue) => controleur.signalerVueEspace(vue),
            surModifie: (modifie) => controleur.signalerEspaceModifie(modifie),
            surEntrainer: (moduleId) => controleur.entrainerSurFormulaire(moduleId),
          })
        : null,
    // A new workspace for each module and mode; rights and user follow the session.
    [magasin, moduleCourant, modeFormation, etat.utilisateur, etat.droits, controleur],
  );
  useEffect(() => (espace ? controleur.enregistrerEspace(() => espace.prendreRetour()) : undefined), [espace, controleur]);
  if (!espace) return null;
  return (
    <EspaceTravailVue
      key={`${moduleCourant}-${modeFormation}`}
      espace={espace}
      devise={etat.structure.devise}
      telephone={etat.disposition === 'telephone'}
      modeFormation={modeFormation}
      peutEcrire={etat.droits.peutEcrire}
      peutSupprimer={etat.droits.peutSupprimer}
    />
  );
}
