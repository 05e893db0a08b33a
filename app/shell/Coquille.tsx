// The shell's view: the loading notice until the start is done, the set-up or unlock screen before
// any data, then the frame with the current screen and, above it, the unsaved-changes dialog, the
// documents (the A4 viewer, the PDF progress) and the conflict dialog. State and rules live in the
// controller.
import { useEffect, useState } from 'preact/hooks';
import { EcranAssistant } from '../features/accounts/EcranAssistant';
import { EcranDeverrouillage } from '../features/accounts/EcranDeverrouillage';
import { EcranRejoindre } from '../features/collaborator/EcranRejoindre';
import { Bouton } from '../ui/Bouton';
import { Dialogue } from '../ui/Dialogue';
import { Notice } from '../ui/Notice';
import { VoileFermeture } from '../features/autoBackup/VoileFermeture';
import type { ControleurCoquille, EtatCoquille } from './controleur';
import { TEXTE_CHARGEMENT } from './demarrage';
import { differe } from './differe';
import { EcranCourant } from './ecransFonctions';
import { Cadre } from './frame/Cadre';
import { EnteteAcces } from './frame/EnteteAcces';
import {
  BOUTON_CONTINUER_SAISIE,
  BOUTON_QUITTER_SANS_ENREGISTRER,
  TEXTE_DIALOGUE_GARDE,
  TITRE_DIALOGUE_GARDE,
} from './navigation';

export const MARQUE_PREMIER_ECRAN = 'talvik-premier-ecran';

// The viewer and the PDF progress arrive with their code on the first document.
const CoucheDocuments = differe(() => import('../features/documents/CoucheDocuments').then((m) => m.CoucheDocuments));
// The backup dialog, kept through a lock: it shows again over the screen reached after unlocking.
const DialogueSauvegarde = differe(() => import('../features/backup/DialogueSauvegarde').then((m) => m.DialogueSauvegarde));
const DialogueSauvegardeAuto = differe(() =>
  import('../features/autoBackup/DialogueSauvegardeAuto').then((m) => m.DialogueSauvegardeAuto),
);
// The conflict dialog arrives with its code on the first conflict.
const ModaleConflitsSync = differe(() => import('../features/sync/ModaleConflitsSync').then((m) => m.ModaleConflitsSync));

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

export function Coquille({ controleur }: { controleur: ControleurCoquille }) {
  const [etat, setEtat] = useState<EtatCoquille>(controleur.etat);

  // The start-up benchmark reads this mark: the first screen a person can use is on the page.
  useEffect(() => {
    if (etat.pret && typeof performance !== 'undefined' && performance.getEntriesByName(MARQUE_PREMIER_ECRAN).length === 0) {
      performance.mark(MARQUE_PREMIER_ECRAN);
    }
  }, [etat.pret]);

  useEffect(() => {
    const desabonner = controleur.abonner(setEtat);
    if (!controleur.etat.pret && !controleur.etat.echec) void controleur.demarrer();
    return desabonner;
  }, [controleur]);

  if (!etat.pret) return <VueChargement echec={etat.echec} />;
  const c = controleur;
  // A collaborator's device shows its join screen until the main device lets it in.
  if (etat.modeCollaborateur && etat.collaborateur.compte === null) {
    return (
      <EnteteAcces>
        <EcranRejoindre
          etat={etat.collaborateur.rejoindre}
          detection={etat.collaborateur.detection}
          surOnglet={(onglet) => c.collaborateur.ouvrirOnglet(onglet)}
          surCode={(code) => void c.collaborateur.validerCode(code)}
          surConnexion={(saisie) => void c.collaborateur.seConnecter(saisie)}
          surIdentifiantModifie={() => c.collaborateur.identifiantModifie()}
        />
      </EnteteAcces>
    );
  }
  // Who may see the frame: nobody before the owner exists, nobody while the session is locked.
  if (etat.lignesComptes === 0 && !etat.modeCollaborateur) {
    return (
      <EnteteAcces>
        <EcranAssistant
          saisieInitiale={etat.saisieAssistant}
          occupe={etat.occupe}
          message={etat.messageAcces}
          surBrouillon={(saisie) => c.comptes.majBrouillonAssistant(saisie)}
          surTerminer={(saisie) => void c.comptes.terminerAssistant(saisie)}
        />
      </EnteteAcces>
    );
  }
  if (etat.verrouille || etat.compteCourant === null) {
    return (
      <>
        {etat.sauvegardeAuto.fermeture && <VoileFermeture />}
        <EnteteAcces>
          <EcranDeverrouillage
            comptes={[...etat.comptes]}
            raison={etat.raisonVerrou}
            occupe={etat.occupe}
            message={etat.messageAcces}
            surDeverrouiller={(identifiant, pin) => c.comptes.deverrouiller(identifiant, pin)}
          />
        </EnteteAcces>
      </>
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
      {(etat.apercu !== null || etat.progressionPdf !== null) && <CoucheDocuments etat={etat} documents={c.documents} />}
      {etat.dialogueSauvegarde && (
        <DialogueSauvegarde
          dialogue={etat.dialogueSauvegarde}
          surPhrase={(phrase) => c.sauvegarde.saisirPhrase(phrase)}
          surAnnuler={() => c.sauvegarde.annuler()}
          surSoumettre={() => void c.sauvegarde.soumettre()}
        />
      )}
      {etat.sauvegardeAuto.dialogue && (
        <DialogueSauvegardeAuto
          dialogue={etat.sauvegardeAuto.dialogue}
          surSaisie={(champ, valeur) => c.sauvegardeAuto.saisir(champ, valeur)}
          surAnnuler={() => c.sauvegardeAuto.annuler()}
          surValider={() => void c.sauvegardeAuto.valider()}
        />
      )}
      {etat.sauvegardeAuto.fermeture && <VoileFermeture />}
      {etat.conflits.length > 0 && (
        <ModaleConflitsSync
          conflits={etat.conflits}
          resolutionEnCours={etat.resolutionEnCours}
          surReporter={() => c.sync.conflits.reporter()}
          surChoisir={(choix) => void c.sync.conflits.resoudre(choix)}
        />
      )}
    </>
  );
}
