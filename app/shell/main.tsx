// Entry of the UI: builds the shell's controller with the real store, host and preferences, keeps
// the layout measured, and mounts the view over the static loading notice of index.html.
import { render } from 'preact';
import './styles';
import { brancherVerrou } from '../features/accounts/brancherVerrou';
import { Coquille } from './Coquille';
import { ControleurCoquille } from './controleur';
import { observerDisposition } from './frame/disposition';
import { ouvrirMagasin } from '../domain/store/magasin';
import { livrerFichier } from '../platform/fileDelivery';
import { outilsImageNavigateur } from '../platform/images';
import { genererPdf } from '../platform/pdf/generateur';
import { fenetreDeBureau, hoteImprime, hotePresent, invoquerHote, pontDeLaFenetre } from '../platform/hostBridge';
import { creerHotePartage } from '../features/sharing/hotePartage';
import { genererSelHex, hacherSecret } from '../platform/crypto';
import { preferences } from '../platform/preferences';
import { session } from '../platform/session';
import { uuidV4 } from '../platform/random';
import { copierTexte } from '../platform/pressePapiers';
import { transportFetch } from '../features/collaborator/client';
import { PERIODE_RAFRAICHISSEMENT_MS } from '../features/collaborator/controleurCollaborateur';
import { libelleAppareil } from '../features/collaborator/detection';
import { creerHoteSauvegardesAuto } from '../features/autoBackup/hote';

const racineDocument = document.documentElement;

const controleur = new ControleurCoquille({
  ouvrirMagasin: () => ouvrirMagasin(),
  hotePresent: () => hotePresent(),
  lireSourceHote: hotePresent() ? () => invoquerHote('lire_source_appareil', {}) : undefined,
  etatServeurWifi: () => invoquerHote('etat_serveur_wifi', {}),
  // Only the Wi-Fi server's detection below makes a collaborator's device.
  estCollaborateur: () => false,
  collaborateur: {
    transport: transportFetch(),
    page: () => ({
      chemin: location.pathname,
      recherche: location.search,
      marquee: document.querySelector('meta[name="talvik-wifi-host"][content="1"]') !== null,
      sousHote: hotePresent(),
    }),
    appareil: libelleAppareil(navigator.userAgent),
  },
  preferences: preferences(),
  session: session(),
  secrets: { hacher: (secret, sel) => hacherSecret(secret, sel), genererSel: () => genererSelHex() },
  uuid: () => uuidV4(),
  defilerEnHaut: () => window.scrollTo({ top: 0 }),
  outilsImage: outilsImageNavigateur,
  appliquerTheme: (theme) => racineDocument.setAttribute('data-talvik-theme', theme),
  appliquerAffichage: (variables) => {
    for (const [nom, valeur] of Object.entries(variables)) racineDocument.style.setProperty(nom, valeur);
  },
  documents: {
    genererPdf,
    livrer: (nom, type, base64, ouvrirApres) => livrerFichier(nom, type, base64, ouvrirApres),
    // Printing code arrives with the first print, as the viewer's does with the first preview.
    imprimer: async (description, orientation, gras) =>
      (await import('../features/documents/impression/imprimer')).imprimerDocument(
        description,
        orientation,
        gras,
        window,
        hoteImprime() ? (o) => invoquerHote('imprimer_page', { orientation: o }) : undefined,
      ),
    ouverture: {
      parHote: hotePresent() ? (url) => invoquerHote('ouvrir_url_externe', { url }) : undefined,
      // No opener and no referrer: the chat page gets neither a handle on this window nor its address.
      parNavigateur: (url) => void window.open(url, '_blank', 'noopener,noreferrer'),
    },
  },
  invitations: { copier: (texte) => copierTexte(texte) },
  hotePartage: creerHotePartage(pontDeLaFenetre(), () => location.origin),
  hoteSauvegardesAuto: creerHoteSauvegardesAuto(pontDeLaFenetre()),
  fermetureAttendue: fenetreDeBureau(),
});

observerDisposition(window, (mesures) => controleur.majDisposition(mesures));

// Inactivity and background locks (or, on a collaborator's device, the end of the Wi-Fi session):
// pointer and key presses, visibility, the 15-second check.
brancherVerrou(window, controleur.verrou);
// A collaborator's device sends its queue or reads the shared data every 4 seconds.
window.setInterval(() => void controleur.collaborateur.synchroniser(), PERIODE_RAFRAICHISSEMENT_MS);
// Automatic backups: the periodic one is checked every minute; the desktop window waits for the
// one at closing before it goes (the host calls this hook when the person closes the window).
window.setInterval(() => void controleur.sauvegardeAuto.siEchue(), 60_000);
window.talvikAvantFermeture = () => controleur.sauvegardeAuto.avantFermeture();

const racine = document.getElementById('talvik-racine');
if (racine) {
  racine.replaceChildren();
  render(<Coquille controleur={controleur} />, racine);
}
