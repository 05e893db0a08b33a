// The invitation on display, in two columns: code, exact link, the whole message and its three
// buttons on the left; the QR code of the link on a white panel on the right.
import { useMemo } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import type { Invitation } from './invitations';
import { imageQr } from './qr';

/** Generated at 200 px, shown at 176 × 176. */
const PIXELS_QR = 200;

export interface ProprietesBlocInvitation {
  invitation: Invitation;
  lien: string;
  message: string;
  occupe: boolean;
  surCopierLien: () => void;
  surCopierInvitation: () => void;
  surWhatsApp: () => void;
}

export function BlocInvitation(p: ProprietesBlocInvitation) {
  const qr = useMemo(() => imageQr(p.lien, PIXELS_QR), [p.lien]);
  return (
    <section class="talvik-invitation" aria-label={`Invitation ${p.invitation.code}`}>
      <div class="talvik-invitation__texte">
        <p class="talvik-invitation__ligne">
          Code d'invitation 15 minutes : <span class="talvik-mono talvik-invitation__code">{p.invitation.code}</span>
        </p>
        <p class="talvik-invitation__ligne">
          Lien exact : <span class="talvik-mono talvik-invitation__lien">{p.lien}</span>
        </p>
        <pre class="talvik-invitation__message">{p.message}</pre>
        <div class="talvik-invitation__boutons">
          <Bouton icone="copier" onClick={p.surCopierLien} desactive={p.occupe}>
            Copier le lien
          </Bouton>
          <Bouton icone="copier" onClick={p.surCopierInvitation} desactive={p.occupe}>
            Copier l'invitation
          </Bouton>
          <Bouton genre="principal" icone="partage" onClick={p.surWhatsApp} desactive={p.occupe}>
            Envoyer sur WhatsApp
          </Bouton>
        </div>
      </div>
      <figure class="talvik-invitation__qr">
        <img src={qr} width={176} height={176} alt={`QR Code invitation ${p.invitation.code}`} />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </section>
  );
}
