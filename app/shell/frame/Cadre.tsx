// The main frame: banners, header, side bar or drawers, the context bar and bottom bar of the
// phone layout, and the screen in the main area. Every entry calls the shell's operations.
import './cadre.css';
import type { ComponentChildren } from 'preact';
import { ECRANS } from '../ecrans';
import type { ControleurCoquille, EtatCoquille } from '../controleur';
import { ecranAutorise } from '../navigation';
import { Bouton } from '../../ui/Bouton';
import { Icone } from '../../ui/Icone';
import { BandeauCollaborateur } from '../../features/collaborator/BandeauCollaborateur';
import { Entete } from './Entete';
import { EntreeMenuBouton } from './EntreeMenuBouton';
import { Tiroir } from './Tiroir';
import {
  barreInferieureVisible,
  menuInferieur,
  menuLateral,
  menuModules,
  menuPlus,
  type ContexteMenus,
  type EntreeMenu,
} from './menus';

export interface ProprietesCadre {
  etat: EtatCoquille;
  controleur: ControleurCoquille;
  children: ComponentChildren;
}

export function Cadre({ etat, controleur: c, children }: ProprietesCadre) {
  const { navigation, disposition } = etat;
  const ecran = ECRANS[navigation.ecran];
  const contexte: ContexteMenus = {
    navigation,
    droits: etat.droits,
    modeCollaborateur: etat.modeCollaborateur,
    theme: etat.theme,
  };
  const surAction = (entree: EntreeMenu) => void c.executerEntree(entree.action);
  const telephone = disposition === 'telephone';
  const barreLaterale = disposition !== 'telephone' && !(disposition === 'large' && etat.barreLateraleRepliee);

  return (
    <div class={`talvik-cadre talvik-cadre--${disposition}`}>
      {etat.modeCollaborateur && etat.collaborateur.compte && (
        <BandeauCollaborateur
          compte={etat.collaborateur.compte}
          enLigne={etat.collaborateur.enLigne}
          enAttente={etat.collaborateur.enAttente}
          surSynchroniser={() => void c.collaborateur.synchroniser()}
          surDeconnexion={() => c.verrouiller()}
        />
      )}
      {navigation.modeFormation && (
        <div class="talvik-banniere talvik-banniere--formation" role="status">
          <span>Mode formation — Données fictives isolées</span>
          <Bouton onClick={() => c.quitterModeFormation()}>Revenir au mode opérationnel</Bouton>
        </div>
      )}
      <Entete
        disposition={disposition}
        surAccueil={navigation.ecran === 'accueil'}
        theme={etat.theme}
        barreLateraleRepliee={etat.barreLateraleRepliee}
        afficherParametres={ecranAutorise('parametres', etat.droits, etat.modeCollaborateur)}
        surRetour={() => void c.retour()}
        surMenu={() => c.basculerTiroir('modules')}
        surBarreLaterale={() => c.basculerBarreLaterale()}
        surTheme={() => c.parametres.basculerTheme()}
        surParametres={() => void c.ouvrirEcran('parametres')}
        identifiant={etat.compteCourant?.identifiant ?? null}
        modeCollaborateur={etat.modeCollaborateur}
        surVerrouiller={() => void c.executerAction('verrouiller')}
      />
      <div class="talvik-cadre__corps">
        {barreLaterale && (
          <nav class={`talvik-laterale talvik-laterale--${disposition}`} aria-label="Menu latéral">
            {menuLateral(contexte, disposition === 'tablette').map((entree) => (
              <EntreeMenuBouton key={entree.cle} entree={entree} classe="talvik-laterale__entree" surAction={surAction} />
            ))}
          </nav>
        )}
        <main class="talvik-contenu">
          {telephone && ecran.afficherBarreContextuelle && (
            <div class="talvik-contextuelle">
              <button type="button" class="talvik-contextuelle__bouton" onClick={() => void c.retour()}>
                <Icone nom="chevron-gauche" />
                <span>Retour</span>
              </button>
              <span class="talvik-contextuelle__titre">{ecran.titreDefaut}</span>
              {ecran.afficherBoutonAccueil && (
                <button
                  type="button"
                  class="talvik-contextuelle__bouton"
                  onClick={() => void c.ouvrirEcran('accueil', true)}
                >
                  <Icone nom="accueil" />
                  <span>Accueil</span>
                </button>
              )}
            </div>
          )}
          {children}
        </main>
      </div>
      {navigation.tiroirsOuverts.modules && (
        <Tiroir
          titre="Menu principal"
          cote="gauche"
          sections={menuModules(contexte)}
          surAction={surAction}
          surFermer={() => c.fermerTiroirs()}
        />
      )}
      {navigation.tiroirsOuverts.plus && (
        <Tiroir
          titre="Plus"
          cote="bas"
          sections={menuPlus(contexte)}
          surAction={surAction}
          surFermer={() => c.fermerTiroirs()}
        />
      )}
      {telephone && barreInferieureVisible(navigation, ecran.afficherBarreInferieure) && (
        <nav class="talvik-inferieure" aria-label="Navigation mobile">
          {menuInferieur(contexte, navigation.tiroirsOuverts.plus).map((entree) => (
            <EntreeMenuBouton key={entree.cle} entree={entree} classe="talvik-inferieure__entree" surAction={surAction} />
          ))}
        </nav>
      )}
    </div>
  );
}
