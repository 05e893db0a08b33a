// The screens of the features inside the frame, each loaded with its code on first use, wired to the
// controllers of the shell. The dashboard ships with the start: it is the first screen after unlock.
import type { ControleurCoquille, EtatCoquille } from './controleur';
import { differe } from './differe';
import { actionPermise } from '../domain/actions/action';
import { ACTIONS_PARAMETRES } from '../features/settings/actions';
import { sourceDepuisFichier } from '../features/backup/controleurSauvegarde';
import { libelleRole } from '../domain/droits';
import { TableauDeBord } from '../features/dashboard/TableauDeBord';
import { contexteListeReappro, MODULE_STOCKS } from '../features/alertes/reapprovisionnement';
import { ACTIONS_SAUVEGARDE } from '../features/backup/actions';
import { LigneSauvegardeAuto } from '../features/autoBackup/LigneSauvegardeAuto';

const EcranEspace = differe(() => import('../features/workspace/EcranEspace').then((m) => m.EcranEspace));
const CarteSauvegardesAuto = differe(() =>
  import('../features/autoBackup/CarteSauvegardesAuto').then((m) => m.CarteSauvegardesAuto),
);
const EcranParametres = differe(() => import('../features/settings/EcranParametres').then((m) => m.EcranParametres));
const EcranEquipe = differe(() => import('./ecranEquipe').then((m) => m.EcranEquipeCompose));
const EcranFormation = differe(() => import('../features/training/EcranFormation').then((m) => m.EcranFormation));
const EcranAide = differe(() => import('../features/help/EcranAide').then((m) => m.EcranAide));
const EcranAPropos = differe(() => import('../features/help/EcranAPropos').then((m) => m.EcranAPropos));
const EcranCreances = differe(() => import('../features/creances/EcranCreances').then((m) => m.EcranCreances));
const EcranJournal = differe(() => import('../features/journal/EcranJournal').then((m) => m.EcranJournal));

export function EcranCourant({ etat, c }: { etat: EtatCoquille; c: ControleurCoquille }) {
  const { navigation } = etat;
  const telephone = etat.disposition === 'telephone';
  const p = c.parametres;
  switch (navigation.ecran) {
    case 'module':
      return (
        <EcranEspace
          hote={c}
          moduleId={navigation.moduleCourant}
          modeFormation={navigation.modeFormation}
          utilisateur={etat.utilisateur}
          droits={etat.droits}
          devise={etat.structure.devise}
          telephone={telephone}
        />
      );
    case 'parametres':
      return (
        <EcranParametres
          notice={etat.notice?.texte ?? null}
          structure={etat.structure}
          orientations={etat.orientations}
          valeurs={etat.affichage}
          telephone={telephone}
          occupe={etat.occupe}
          surFermerNotice={() => c.effacerNotice()}
          surModifierStructure={(structure) => p.modifierStructure(structure)}
          surEnregistrerStructure={(structure, message) => void p.enregistrerStructure(structure, message)}
          surImporterVisuel={(image, drapeau, fichier) => void p.importerVisuel(image, drapeau, fichier)}
          surOrientation={(genre, orientation) => p.choisirOrientation(genre, orientation)}
          surRetablirOrientations={() => p.retablirOrientations()}
          surAffichage={(valeurs) => p.definirAffichage(valeurs)}
          surRetablir={() => p.retablirAffichage()}
          surGenerer={() => void p.genererExemples()}
          surEffacer={() => void p.effacerExemples()}
          surExporterSauvegarde={() => c.sauvegarde.ouvrirExport()}
          surChoisirSauvegarde={(fichier) => c.sauvegarde.ouvrirRestauration(sourceDepuisFichier(fichier))}
          carteSauvegardes={
            etat.sauvegardeAuto.disponible && actionPermise(ACTIONS_SAUVEGARDE.exporter, etat.droits, etat.modeCollaborateur) ? (
              <CarteSauvegardesAuto
                etat={etat.sauvegardeAuto}
                occupe={etat.occupe}
                surActiver={() => c.sauvegardeAuto.ouvrirActivation()}
                surDesactiver={() => c.sauvegardeAuto.desactiver()}
                surPhrase={() => c.sauvegardeAuto.ouvrirPhrase()}
                surReglages={(changement) => c.sauvegardeAuto.modifierReglages(changement)}
                surMaintenant={() => void c.sauvegardeAuto.maintenantDemandee()}
              />
            ) : undefined
          }
        />
      );
    case 'equipe':
      return <EcranEquipe etat={etat} c={c} />;
    case 'journal':
      return (
        <EcranJournal
          entrees={etat.journal}
          verification={etat.verificationJournal}
          occupe={etat.occupe}
          surVerifier={() => void c.journal.verifier()}
        />
      );
    case 'formation':
      return (
        <EcranFormation
          etat={etat}
          apprenant={etat.compteCourant?.nom_complet ?? etat.utilisateur}
          occupe={etat.occupe}
          actions={{
            ouvrir: () => c.formation.ouvrir(),
            quitter: () => c.formation.quitter(),
            entrainer: (moduleId) => {
              c.entrainerSurFormulaire(moduleId);
              void c.ouvrirModule(moduleId);
            },
            ouvrirEvaluation: (moduleId) => c.formation.ouvrirEvaluation(moduleId),
            repondre: (question, option) => c.formation.repondre(question, option),
            annulerEvaluation: () => c.formation.annulerEvaluation(),
            corriger: () => c.formation.corriger(),
            fermerMessage: () => c.formation.fermerMessage(),
            ouvrirCertificat: (moduleId) => c.formation.ouvrirCertificat(moduleId),
            ouvrirDiplome: () => c.formation.ouvrirDiplome(),
            fermerTitre: () => c.formation.fermerTitre(),
            telechargerTitre: () => c.formation.telechargerTitre(),
          }}
        />
      );
    case 'aide':
      return (
        <EcranAide
          surOuvrirFormation={() => void c.ouvrirEcran('formation')}
          surOuvrirModule={(moduleId) => void c.ouvrirModule(moduleId)}
        />
      );
    case 'apropos':
      return <EcranAPropos />;
    case 'creances':
      return (
        <EcranCreances
          resume={etat.resumeProprietaire?.creances ?? null}
          devise={etat.structure.devise}
          occupe={etat.occupe}
          surReleve={(cle) => void c.tableau.exporterReleve(cle)}
          surRelance={(cle) => void c.tableau.relancerClient(cle)}
        />
      );
    default:
      return (
        <TableauDeBord
          structure={etat.structure}
          session={
            etat.compteCourant
              ? { nomComplet: etat.compteCourant.nom_complet, libelleRole: libelleRole(etat.compteCourant.role) }
              : null
          }
          comptes={etat.comptesModules}
          identifiantAppareil={etat.identifiantAppareil}
          telephone={telephone}
          peutChargerExemples={actionPermise(ACTIONS_PARAMETRES.chargerExemples, etat.droits, etat.modeCollaborateur)}
          occupe={etat.occupe}
          surModule={(id) => void c.ouvrirModule(id)}
          surGuide={() => void c.ouvrirEcran('aide')}
          surChargerExemples={() => void p.chargerExemples()}
          ligneSauvegarde={
            <LigneSauvegardeAuto
              etat={etat.sauvegardeAuto}
              maintenant={new Date()}
              peutGerer={actionPermise(ACTIONS_SAUVEGARDE.exporter, etat.droits, etat.modeCollaborateur)}
              surPhrase={() => c.sauvegardeAuto.ouvrirPhrase()}
              surParametres={() => void c.ouvrirEcran('parametres')}
            />
          }
          proprietaire={{
            resume: etat.resumeProprietaire,
            devise: etat.structure.devise,
            graphiquesMasques: etat.graphiquesMasques,
            occupe: etat.occupe,
            surStocksBas: () => {
              c.memoireListe.ecrire(MODULE_STOCKS, contexteListeReappro(c.memoireListe.lire(MODULE_STOCKS)));
              void c.ouvrirModule(MODULE_STOCKS);
            },
            surListeReappro: () => void c.tableau.exporterReapprovisionnement(),
            surRappel: (id) => void c.tableau.rappelerEntretien(id),
            surCreances: () => void c.ouvrirEcran('creances'),
            surBasculerGraphiques: () => void c.tableau.basculerGraphiques(),
          }}
        />
      );
  }
}
