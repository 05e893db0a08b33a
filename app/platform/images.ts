// The browser side of importing an image: reading a file as a data URL, decoding it and drawing it
// scaled on a canvas, behind the small interface the import rules are written against (and tested with).
export interface FichierImage {
  name: string;
  type: string;
  size: number;
}

export interface ImageDecodee {
  largeur: number;
  hauteur: number;
  /** Draws the image at the given size and returns it as a data URL of the given type. */
  encoder(largeur: number, hauteur: number, type: 'image/png' | 'image/jpeg', qualite?: number): string;
  liberer(): void;
}

/** The DOM side (FileReader, image decoding, canvas), injected so the rules run in tests. */
export interface OutilsImage<F extends FichierImage> {
  lireDataUrl(fichier: F): Promise<string>;
  decoder(fichier: F): Promise<ImageDecodee>;
}

function lireDataUrl(fichier: Blob): Promise<string> {
  return new Promise((resoudre, rejeter) => {
    const lecteur = new FileReader();
    lecteur.onload = () =>
      typeof lecteur.result === 'string' ? resoudre(lecteur.result) : rejeter(new Error('lecture'));
    lecteur.onerror = () => rejeter(lecteur.error ?? new Error('lecture'));
    lecteur.readAsDataURL(fichier);
  });
}

function chargerElementImage(fichier: Blob): Promise<ImageDecodee> {
  const url = URL.createObjectURL(fichier);
  return new Promise<ImageDecodee>((resoudre, rejeter) => {
    const image = new Image();
    image.onload = () =>
      resoudre({
        largeur: image.naturalWidth,
        hauteur: image.naturalHeight,
        encoder: (largeur, hauteur, type, qualite) => dessiner(image, largeur, hauteur, type, qualite),
        liberer: () => URL.revokeObjectURL(url),
      });
    image.onerror = () => {
      URL.revokeObjectURL(url);
      rejeter(new Error('décodage'));
    };
    image.src = url;
  });
}

function dessiner(
  source: CanvasImageSource,
  largeur: number,
  hauteur: number,
  type: 'image/png' | 'image/jpeg',
  qualite?: number,
): string {
  const toile = document.createElement('canvas');
  toile.width = largeur;
  toile.height = hauteur;
  const contexte = toile.getContext('2d');
  if (!contexte) throw new Error('canvas');
  contexte.imageSmoothingEnabled = true;
  contexte.imageSmoothingQuality = 'high';
  if (type === 'image/jpeg') {
    // JPEG has no alpha: a transparent area would turn black instead of paper white.
    contexte.fillStyle = '#ffffff';
    contexte.fillRect(0, 0, largeur, hauteur);
  }
  contexte.drawImage(source, 0, 0, largeur, hauteur);
  return toile.toDataURL(type, qualite);
}

/** The browser's tools; `<img>` decoding works in every engine we run in, including the host's. */
export const outilsImageNavigateur: OutilsImage<File> = {
  lireDataUrl,
  decoder: (fichier: FichierImage & Blob) => chargerElementImage(fichier),
};
