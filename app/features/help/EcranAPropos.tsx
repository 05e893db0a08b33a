// The About screen: the application's and the publisher's logos, name, version, purpose, support
// line and portal, and the publisher's card with its signatory, signature and stamp.
import { FINALITE_APPLICATION, NOM_APPLICATION, NUMERO_SUPPORT, VERSION_APPLICATION } from '../../domain/identite';
import { Carte } from '../../ui/Carte';
import { EMETTEUR, VISUELS_EMETTEUR } from '../training/emetteur';

export function EcranAPropos() {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-apropos-titre">
      <Carte classe="talvik-apropos">
        <div class="talvik-apropos__tete">
          <img class="talvik-apropos__logo" src={`${import.meta.env.BASE_URL}favicon.svg`} alt={`Logo HDR ${NOM_APPLICATION}`} width={58} height={58} />
          <span class="talvik-apropos__tuile">
            <img src={VISUELS_EMETTEUR.logo} alt="Logo officiel TALVIK" height={40} />
          </span>
          <div>
            <h1 id="talvik-apropos-titre" class="talvik-titre-page">
              À propos — {NOM_APPLICATION}
            </h1>
            <p class="talvik-apropos__version">Version publique {VERSION_APPLICATION}</p>
          </div>
        </div>
        <p>{FINALITE_APPLICATION}</p>
        <p>
          <strong>Version publique :</strong> {VERSION_APPLICATION}
          <br />
          <strong>Assistance officielle TALVIK (WhatsApp) :</strong> {NUMERO_SUPPORT}
          <br />
          <strong>Portail officiel :</strong> {EMETTEUR.portail}
        </p>
        <hr />
        <div class="talvik-apropos__editeur">
          <p class="talvik-apropos__editeur-titre">Éditeur officiel</p>
          <p class="talvik-apropos__slogan">{EMETTEUR.slogan}</p>
          <div class="talvik-apropos__signature">
            <p class="talvik-apropos__pour">POUR {EMETTEUR.marque}</p>
            <p class="talvik-apropos__qualite">{EMETTEUR.titreSignataire}</p>
            <div class="talvik-apropos__visuels">
              <img class="talvik-apropos__paraphe" src={VISUELS_EMETTEUR.signature} alt="Signature" />
              <img src={VISUELS_EMETTEUR.cachet} alt="Cachet" width={98} height={98} />
            </div>
            <div class="talvik-apropos__filet" />
            <p class="talvik-apropos__nom">{EMETTEUR.nomSignataire}</p>
          </div>
        </div>
      </Carte>
    </section>
  );
}
