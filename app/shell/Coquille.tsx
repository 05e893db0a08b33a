// The shell's view: the loading notice until the start is done, then the frame with the current
// screen and, above it, the unsaved-changes dialog. State and rules live in the controller.
import { useEffect, useState } from 'preact/hooks';
import { Cadre } from './frame/Cadre';
import { EcranEspace } from '../features/workspace/EcranEspace';
import { EcranParametres } from '../features/settings/EcranParametres';
import { TableauDeBord } from '../features/dashboard/TableauDeBord';
import { EcranJournal } from '../features/journal/EcranJournal';
import { CarteComptesEquipe } from '../features/accounts/CarteComptesEquipe';
import { EcranAssistant } from '../features/accounts/EcranAssistant';
import { EcranDeverrouillage } from '../features/accounts/EcranDeverrouillage';
import { EnteteAcces } from './frame/EnteteAcces';
import { Bouton } from '../ui/Bouton';
import { Dialogue } from '../ui/Dialogue';
import { Notice } from '../ui/Notice';
import type { ControleurCoquille, EtatCoquille } from './controleur';
import { TEXTE_CHARGEMENT } from './demarrage';
import {
  BOUTON_CONTINUER_SAISIE,
  BOUTON_QUITTER_SANS_ENREGISTRER,
  TEXTE_DIALOGUE_GARDE,
  TITRE_DIALOGUE_GARDE,
} from './navigation';
import { libelleRole } from '../domain/droits';

export function VueChargement({ echec }: { echec?: string | null }) {
  return echec ? (
    <div class="talvik-chargement talvik-chargement--echec" role="alert">
      <p class="talvik-chargement__texte">{echec}</p>
    </div>
  ) : (
    <div class="talvik-chargement" role="status" aria-live="polite">
      <p class="talvik-chargement__texte">{TEXTE_CHARGEMENT}</p>
    </div>
  );
}

function EcranCourant({ etat, c }: { etat: EtatCoquille; c: ControleurCoquille }) {
  const { navigation } = etat;
  const telephone = etat.disposition === 'telephone';
  switch (navigation.ecran) {
    case 'module':
      return <EcranEspace etat={etat} controleur={c} />;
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
          surModifierStructure={(structure) => c.modifierStructure(structure)}
          surEnregistrerStructure={(structure, message) => void c.enregistrerStructure(structure, message)}
          surImporterVisuel={(image, drapeau, fichier) => void c.importerVisuel(image, drapeau, fichier)}
          surOrientation={(genre, orientation) => c.choisirOrientation(genre, orientation)}
          surRetablirOrientations={() => c.retablirOrientations()}
          surAffichage={(valeurs) => c.definirAffichage(valeurs)}
          surRetablir={() => c.retablirAffichage()}
          surGenerer={() => void c.genererExemples()}
          surEffacer={() => void c.effacerExemples()}
        />
      );
    case 'equipe':
      return (
        <section class="talvik-ecran" aria-labelledby="talvik-equipe-titre">
          <h1 id="talvik-equipe-titre" class="talvik-titre-page">
            Équipe &amp; Wi-Fi local
          </h1>
          <CarteComptesEquipe
            comptes={[...etat.comptes]}
            paysCode={etat.structure.paysCode}
            occupe={etat.occupe}
            message={etat.messageAcces}
            surCreer={(formulaire) => c.creerCollaborateur(formulaire)}
            surRevoquer={(compte) => void c.revoquerCollaborateur(compte)}
            surReactiver={(compte) => void c.reactiverCollaborateur(compte)}
          />
        </section>
      );
    case 'journal':
      return (
        <EcranJournal
          entrees={etat.journal}
          verification={etat.verificationJournal}
          occupe={etat.occupe}
          surVerifier={() => void c.verifierJournal()}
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
          peutChargerExemples={!etat.modeCollaborateur && etat.droits.peutEcrire}
          occupe={etat.occupe}
          surModule={(id) => void c.ouvrirModule(id)}
          surChargerExemples={() => void c.chargerExemples()}
        />
      );
  }
}

export function Coquille({ controleur }: { controleur: ControleurCoquille }) {
  const [etat, setEtat] = useState<EtatCoquille>(controleur.etat);

  useEffect(() => {
    const desabonner = controleur.abonner(setEtat);
    if (!controleur.etat.pret && !controleur.etat.echec) void controleur.demarrer();
    return desabonner;
  }, [controleur]);

  if (!etat.pret) return <VueChargement echec={etat.echec} />;
  const c = controleur;
  // Who may see the frame: nobody before the owner exists, nobody while the session is locked.
  if (etat.comptes.length === 0) {
    return (
      <EnteteAcces>
        <EcranAssistant
          saisieInitiale={etat.saisieAssistant}
          occupe={etat.occupe}
          message={etat.messageAcces}
          surBrouillon={(saisie) => c.majBrouillonAssistant(saisie)}
          surTerminer={(saisie) => void c.terminerAssistant(saisie)}
        />
      </EnteteAcces>
    );
  }
  if (etat.verrouille || etat.compteCourant === null) {
    return (
      <EnteteAcces>
        <EcranDeverrouillage
          comptes={[...etat.comptes]}
          raison={etat.raisonVerrou}
          occupe={etat.occupe}
          message={etat.messageAcces}
          surDeverrouiller={(identifiant, pin) => c.deverrouiller(identifiant, pin)}
        />
      </EnteteAcces>
    );
  }
  // The settings screen shows its notice in its own card; elsewhere it sits above the screen.
  const noticeAuDessus = etat.navigation.ecran !== 'parametres' ? etat.notice : null;
  return (
    <>
      <Cadre etat={etat} controleur={c}>
        {noticeAuDessus && <Notice texte={noticeAuDessus.texte} erreur={noticeAuDessus.erreur} />}
        <EcranCourant etat={etat} c={c} />
      </Cadre>
      {etat.navigation.dialogueGardeOuvert && (
        <Dialogue
          titre={TITRE_DIALOGUE_GARDE}
          actions={
            <>
              <Bouton genre="principal" onClick={() => c.continuerSaisie()}>
                {BOUTON_CONTINUER_SAISIE}
              </Bouton>
              <Bouton genre="danger" onClick={() => void c.quitterSansEnregistrer()}>
                {BOUTON_QUITTER_SANS_ENREGISTRER}
              </Bouton>
            </>
          }
        >
          {TEXTE_DIALOGUE_GARDE}
        </Dialogue>
      )}
    </>
  );
}
