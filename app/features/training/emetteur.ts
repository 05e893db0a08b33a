// The publisher in whose name certificates are issued: our own brand values and the three pictures
// drawn for it (assets/medias/emetteur/*.svg, rasterised to PNG by the build).
import { NUMERO_SUPPORT } from '../../domain/identite';

export const EMETTEUR = {
  marque: 'TALVIK',
  slogan: 'Votre garage en ordre, même sans Internet.',
  telephone: NUMERO_SUPPORT,
  portail: 'https://talvik.example',
  titreSignataire: 'Directeur de la formation',
  nomSignataire: 'Armel Tsiba',
  ville: 'Brazzaville',
} as const;

const DOSSIER = `${import.meta.env.BASE_URL}medias/emetteur/`;

/** The three issuer pictures as the page shows them and as the PDF embeds them (PNG). */
export const VISUELS_EMETTEUR = {
  logo: `${DOSSIER}logo.png`,
  signature: `${DOSSIER}signature.png`,
  cachet: `${DOSSIER}cachet.png`,
} as const;

export type VisuelEmetteur = keyof typeof VISUELS_EMETTEUR;
