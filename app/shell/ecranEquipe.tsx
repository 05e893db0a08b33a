// The Équipe screen as the shell composes it from three features: the Wi-Fi sharing card first (main
// device only), then the accounts card with the invitation on display and the code check under its
// form, and the synchronisation package buttons. Loaded with the screen's code on first use.
import type { ControleurCoquille, EtatCoquille } from './controleur';
import { actionPermise } from '../domain/actions/action';
import { EcranEquipe } from '../features/accounts/EcranEquipe';
import { CartePartage } from '../features/sharing/CartePartage';
import { ACTION_PARTAGE_WIFI } from '../features/sharing/controleurPartage';
import { ACTION_EXPORTER_PAQUET } from '../features/sync/actionsSync';
import { BlocInvitation } from '../features/team/BlocInvitation';
import { VerificationInvitation } from '../features/team/VerificationInvitation';

export function EcranEquipeCompose({ etat, c }: { etat: EtatCoquille; c: ControleurCoquille }) {
  const equipe = actionPermise(ACTION_EXPORTER_PAQUET, etat.droits, etat.modeCollaborateur);
  const partage = actionPermise(ACTION_PARTAGE_WIFI, etat.droits, etat.modeCollaborateur);
  const courante = etat.invitationCourante;
  return (
    <EcranEquipe
      comptes={etat.comptes}
      paysCode={etat.structure.paysCode}
      occupe={etat.occupe}
      message={etat.messageAcces}
      surCreer={(formulaire) => c.comptes.creerCollaborateur(formulaire)}
      surRevoquer={(compte) => void c.comptes.revoquerCollaborateur(compte)}
      surReactiver={(compte) => void c.comptes.reactiverCollaborateur(compte)}
      avant={
        partage && (
          <CartePartage
            serveur={etat.serveurWifi}
            message={etat.messagePartage}
            occupe={etat.occupe}
            surBasculer={() => void c.partageWifi.basculer()}
            surRevoquer={(session) => void c.partageWifi.revoquer(session)}
          />
        )
      }
      paquetSync={
        equipe
          ? {
              surExporter: () => void c.sync.exporterPaquet(),
              surImporter: (fichier) => void c.sync.importerPaquet(fichier),
            }
          : undefined
      }
      sousLeFormulaire={
        equipe && (
          <>
            {courante && (
              <BlocInvitation
                invitation={courante}
                lien={c.invitations.lien()}
                message={c.invitations.message()}
                occupe={etat.occupe}
                surCopierLien={() => void c.invitations.copierLien()}
                surCopierInvitation={() => void c.invitations.copierInvitation()}
                surWhatsApp={() => void c.invitations.envoyerWhatsApp()}
              />
            )}
            <VerificationInvitation occupe={etat.occupe} surValider={(code) => c.invitations.validerCode(code)} />
          </>
        )
      }
      surInviter={equipe ? (compte) => void c.invitations.inviter(compte) : undefined}
      surNomWifi={equipe ? (nom) => c.invitations.majNomWifi(nom) : undefined}
    />
  );
}
