// The first card of the Équipe screen on the main device: the server's badge, the toggle, the
// sharing's message, and while sharing is on the box of connected devices with their revocation.
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { libelleRole } from '../../domain/droits';
import type { EtatServeurWifi, SessionWifi } from './hotePartage';
import type { MessagePartage } from './controleurPartage';
import {
  TEXTES_PARTAGE,
  badgeActif,
  heureActivite,
  libelleCollaborateur,
  titreAppareils,
} from './textesPartage';

export interface ProprietesCartePartage {
  serveur: EtatServeurWifi;
  message: MessagePartage | null;
  occupe: boolean;
  surBasculer: () => void;
  surRevoquer: (session: SessionWifi) => void;
}

function TableAppareils({ sessions, surRevoquer }: Pick<EtatServeurWifi, 'sessions'> & Pick<ProprietesCartePartage, 'surRevoquer'>) {
  return (
    <div class="talvik-table-defilante talvik-partage__table">
      <table class="talvik-table">
        <thead>
          <tr>
            {TEXTES_PARTAGE.colonnes.map((c, i) => (
              <th key={c} class={i >= 3 ? 'talvik-partage__centre' : undefined}>
                {c}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {sessions.map((s) => (
            <tr key={s.token}>
              <td data-libelle={TEXTES_PARTAGE.colonnes[0]}>{libelleCollaborateur(s)}</td>
              <td data-libelle={TEXTES_PARTAGE.colonnes[1]}>{libelleRole(s.role)}</td>
              <td data-libelle={TEXTES_PARTAGE.colonnes[2]}>{s.device_label}</td>
              <td data-libelle={TEXTES_PARTAGE.colonnes[3]} class="talvik-partage__centre talvik-mono">
                {heureActivite(s.derniere_activite_ms)}
              </td>
              <td data-libelle={TEXTES_PARTAGE.colonnes[4]} class="talvik-partage__centre">
                <Bouton genre="danger" onClick={() => surRevoquer(s)}>
                  {TEXTES_PARTAGE.revoquer}
                </Bouton>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function CartePartage({ serveur, message, occupe, surBasculer, surRevoquer }: ProprietesCartePartage) {
  return (
    <Carte classe="talvik-partage">
      <h2 class="talvik-carte__titre">{TEXTES_PARTAGE.titre}</h2>
      <p class="talvik-partage__explication">{TEXTES_PARTAGE.explication}</p>
      <div class="talvik-partage__etat">
        <span class={`talvik-statut talvik-partage__badge ${serveur.actif ? 'talvik-statut--vert' : 'talvik-statut--gris'}`}>
          {serveur.actif ? badgeActif(serveur.url_base) : TEXTES_PARTAGE.arrete}
        </span>
        <Bouton genre={serveur.actif ? 'danger' : 'principal'} icone="equipe" onClick={surBasculer} desactive={occupe}>
          {serveur.actif ? TEXTES_PARTAGE.arreter : TEXTES_PARTAGE.activer}
        </Bouton>
      </div>
      {message && (
        <p class={message.erreur ? 'talvik-info talvik-info--erreur' : 'talvik-info'} role={message.erreur ? 'alert' : 'status'}>
          {message.texte}
        </p>
      )}
      {serveur.actif && (
        <section class="talvik-partage__appareils" aria-label={titreAppareils(serveur.sessions.length)}>
          <h3 class="talvik-partage__sous-titre">{titreAppareils(serveur.sessions.length)}</h3>
          {serveur.sessions.length === 0 ? (
            <p class="talvik-partage__aucun">{TEXTES_PARTAGE.aucun}</p>
          ) : (
            <TableAppareils sessions={serveur.sessions} surRevoquer={surRevoquer} />
          )}
        </section>
      )}
    </Carte>
  );
}
