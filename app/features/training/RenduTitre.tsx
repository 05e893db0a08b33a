// The on-screen rendering of a certificate or a diploma, as the title dialog shows it.
import { EMETTEUR, VISUELS_EMETTEUR } from './emetteur';
import { titreDocument, type DemandeTitre } from './compositionTitre';
import { NOM_APPLICATION } from '../../domain/identite';

export function attestationEcran(d: DemandeTitre): string {
  return d.typeTitre === 'diplome'
    ? `TALVIK certifie que ${d.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${NOM_APPLICATION}.`
    : `TALVIK certifie que ${d.apprenant} a réussi le module « ${d.moduleNom ?? ''} » de ${NOM_APPLICATION} avec la note vérifiée de ${d.note ?? 0}/20.`;
}

export function RenduTitre({ demande: d }: { demande: DemandeTitre }) {
  return (
    <div class="talvik-titre">
      <div class="talvik-titre__bande" />
      <div class="talvik-titre__entete">
        <div>
          <div class="talvik-titre__marque">{EMETTEUR.marque}</div>
          <div class="talvik-titre__slogan">{EMETTEUR.slogan}</div>
          <div class="talvik-titre__contact">{EMETTEUR.telephone}</div>
        </div>
        <img class="talvik-titre__logo" src={VISUELS_EMETTEUR.logo} alt="Logo officiel TALVIK" height={52} />
        <div class="talvik-titre__refs">
          <div>
            <strong>Réf. :</strong> {d.reference}
          </div>
          <div>Réussite : {d.dateReussite}</div>
          <div>Délivré le : {d.dateDelivrance}</div>
        </div>
      </div>
      <p class="talvik-titre__titre">{titreDocument(d.typeTitre)}</p>
      <p class="talvik-titre__apprenant">{d.apprenant}</p>
      <p class="talvik-titre__attestation">{attestationEcran(d)}</p>
      <div class="talvik-titre__signature">
        <div class="talvik-titre__fait">
          Fait à {EMETTEUR.ville}, le {d.dateDelivrance}
        </div>
        <div class="talvik-titre__pour">POUR {EMETTEUR.marque}</div>
        <div class="talvik-titre__qualite">{EMETTEUR.titreSignataire}</div>
        <div class="talvik-titre__visuels">
          <img class="talvik-titre__paraphe" src={VISUELS_EMETTEUR.signature} alt="Signature" />
          <img class="talvik-titre__cachet" src={VISUELS_EMETTEUR.cachet} alt="Cachet" width={92} height={92} />
        </div>
        <div class="talvik-titre__filet" />
        <div class="talvik-titre__nom">{EMETTEUR.nomSignataire}</div>
      </div>
    </div>
  );
}
