// QR Code Model 2 of a short text (an invitation link): byte mode, level L, versions 1 to 8, mask 0
// always, as an SVG data address. Every bit is fixed here, so two devices draw the same symbol for
// the same link; a general encoder with its own mask choice would not.

/** Level-L data codewords of versions 1 to 8. */
const CAPACITES = [19, 34, 55, 80, 108, 136, 156, 194] as const;
/** Error-correction codewords per block and number of blocks, versions 1 to 8, level L. */
const CORRECTION = [7, 10, 15, 20, 26, 18, 20, 24] as const;
const BLOCS = [1, 1, 1, 1, 1, 2, 2, 2] as const;
/** Centres of the alignment patterns per version (none for version 1). */
const ALIGNEMENTS: readonly (readonly number[])[] = [
  [],
  [6, 18],
  [6, 22],
  [6, 26],
  [6, 30],
  [6, 34],
  [6, 22, 38],
  [6, 24, 42],
];
/** Version information of versions 7 and 8 (18 bits, BCH-coded). */
const INFOS_VERSION: Readonly<Record<number, number>> = { 7: 0x07c94, 8: 0x085bc };
/** Format information for level L and mask 0, already masked. */
const FORMAT_L_MASQUE_0 = 0x77c4;
/** Longest text kept: version 8 holds 194 codewords, two of which carry the mode and the count. */
export const OCTETS_QR_MAX = 192;
export const MARGE_QR = 4;
export const TAILLE_QR_PAR_DEFAUT = 220;
const PREFIXE_DONNEES = 'data:image/svg+xml;charset=utf-8,';

export interface SymboleQr {
  version: number;
  /** Modules per side, without the quiet zone. */
  taille: number;
  /** Dark modules, row by row: sombre[y][x]. */
  sombre: boolean[][];
  /** The bytes encoded (cut to OCTETS_QR_MAX). */
  octets: Uint8Array;
}

export function versionPour(nbOctets: number): number {
  const i = CAPACITES.findIndex((capacite) => capacite >= nbOctets + 2);
  return i < 0 ? CAPACITES.length : i + 1;
}

// --- Reed-Solomon over GF(256), field polynomial 0x11D
function multiplier(a: number, b: number): number {
  let produit = 0;
  for (let i = 7; i >= 0; i--) {
    produit = (produit << 1) ^ ((produit >>> 7) * 0x11d);
    produit ^= ((b >>> i) & 1) * a;
  }
  return produit & 0xff;
}

function diviseur(degre: number): number[] {
  const resultat = new Array<number>(degre).fill(0);
  resultat[degre - 1] = 1;
  let racine = 1;
  for (let i = 0; i < degre; i++) {
    for (let j = 0; j < degre; j++) {
      resultat[j] = multiplier(resultat[j]!, racine);
      if (j + 1 < degre) resultat[j] = resultat[j]! ^ resultat[j + 1]!;
    }
    racine = multiplier(racine, 0x02);
  }
  return resultat;
}

function reste(donnees: readonly number[], div: readonly number[]): number[] {
  const resultat = new Array<number>(div.length).fill(0);
  for (const octet of donnees) {
    const facteur = octet ^ resultat.shift()!;
    resultat.push(0);
    div.forEach((coef, i) => (resultat[i] = resultat[i]! ^ multiplier(coef, facteur)));
  }
  return resultat;
}

// --- codewords
function motsDonnees(octets: Uint8Array, version: number): number[] {
  const capaciteBits = CAPACITES[version - 1]! * 8;
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, 8);
  for (const octet of octets) ajouter(octet, 8);
  ajouter(0, Math.min(4, capaciteBits - bits.length));
  ajouter(0, (8 - (bits.length % 8)) % 8);
  const mots: number[] = [];
  for (let i = 0; i < bits.length; i += 8) mots.push(bits.slice(i, i + 8).reduce((v, b) => (v << 1) | b, 0));
  for (let bourrage = 0xec; mots.length < CAPACITES[version - 1]!; bourrage ^= 0xec ^ 0x11) mots.push(bourrage);
  return mots;
}

function sequenceFinale(donnees: readonly number[], version: number): number[] {
  const nbBlocs = BLOCS[version - 1]!;
  const parBloc = donnees.length / nbBlocs;
  const div = diviseur(CORRECTION[version - 1]!);
  const blocs = Array.from({ length: nbBlocs }, (_, b) => donnees.slice(b * parBloc, (b + 1) * parBloc));
  const corrections = blocs.map((bloc) => reste(bloc, div));
  const sequence: number[] = [];
  for (let i = 0; i < parBloc; i++) for (const bloc of blocs) sequence.push(bloc[i]!);
  for (let i = 0; i < div.length; i++) for (const correction of corrections) sequence.push(correction[i]!);
  return sequence;
}

// --- matrix
class Matrice {
  readonly sombre: boolean[][];
  readonly fonction: boolean[][];
  constructor(readonly taille: number) {
    this.sombre = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
    this.fonction = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  }
  poser(x: number, y: number, sombre: boolean): void {
    this.sombre[y]![x] = sombre;
    this.fonction[y]![x] = true;
  }
}

function motifsFonction(m: Matrice, version: number): void {
  const n = m.taille;
  for (let i = 0; i < n; i++) {
    m.poser(6, i, i % 2 === 0);
    m.poser(i, 6, i % 2 === 0);
  }
  // Finder patterns with their separators.
  for (const [cx, cy] of [
    [3, 3],
    [n - 4, 3],
    [3, n - 4],
  ] as const) {
    for (let dy = -4; dy <= 4; dy++) {
      for (let dx = -4; dx <= 4; dx++) {
        const x = cx + dx;
        const y = cy + dy;
        if (x < 0 || y < 0 || x >= n || y >= n) continue;
        const distance = Math.max(Math.abs(dx), Math.abs(dy));
        m.poser(x, y, distance !== 2 && distance !== 4);
      }
    }
  }
  const centres = ALIGNEMENTS[version - 1]!;
  for (const cy of centres) {
    for (const cx of centres) {
      const surViseur = (cx === 6 && cy === 6) || (cx === 6 && cy === n - 7) || (cx === n - 7 && cy === 6);
      if (surViseur) continue;
      for (let dy = -2; dy <= 2; dy++)
        for (let dx = -2; dx <= 2; dx++) m.poser(cx + dx, cy + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
    }
  }
  // Format information, both copies, and the dark module.
  const bit = (valeur: number, i: number) => ((valeur >>> i) & 1) === 1;
  for (let i = 0; i <= 5; i++) m.poser(8, i, bit(FORMAT_L_MASQUE_0, i));
  m.poser(8, 7, bit(FORMAT_L_MASQUE_0, 6));
  m.poser(8, 8, bit(FORMAT_L_MASQUE_0, 7));
  m.poser(7, 8, bit(FORMAT_L_MASQUE_0, 8));
  for (let i = 9; i < 15; i++) m.poser(14 - i, 8, bit(FORMAT_L_MASQUE_0, i));
  for (let i = 0; i < 8; i++) m.poser(n - 1 - i, 8, bit(FORMAT_L_MASQUE_0, i));
  for (let i = 8; i < 15; i++) m.poser(8, n - 15 + i, bit(FORMAT_L_MASQUE_0, i));
  m.poser(8, n - 8, true);
  const infoVersion = INFOS_VERSION[version];
  if (infoVersion !== undefined) {
    for (let i = 0; i < 18; i++) {
      const a = n - 11 + (i % 3);
      const b = Math.floor(i / 3);
      m.poser(a, b, bit(infoVersion, i));
      m.poser(b, a, bit(infoVersion, i));
    }
  }
}

function placerDonnees(m: Matrice, sequence: readonly number[]): void {
  const n = m.taille;
  const totalBits = sequence.length * 8;
  let i = 0;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let pas = 0; pas < n; pas++) {
      const y = montant ? n - 1 - pas : pas;
      for (let j = 0; j < 2; j++) {
        const x = droite - j;
        if (m.fonction[y]![x]) continue;
        // Remainder bits past the sequence stay light (then masked like every data module).
        if (i < totalBits) m.sombre[y]![x] = ((sequence[i >>> 3]! >>> (7 - (i & 7))) & 1) === 1;
        i++;
      }
    }
  }
  for (let y = 0; y < n; y++)
    for (let x = 0; x < n; x++) if (!m.fonction[y]![x] && (x + y) % 2 === 0) m.sombre[y]![x] = !m.sombre[y]![x];
}

export function symboleQr(texte: string): SymboleQr {
  const tout = new TextEncoder().encode(texte);
  const octets = tout.length > OCTETS_QR_MAX ? tout.slice(0, OCTETS_QR_MAX) : tout;
  const version = versionPour(octets.length);
  const matrice = new Matrice(17 + 4 * version);
  motifsFonction(matrice, version);
  placerDonnees(matrice, sequenceFinale(motsDonnees(octets, version), version));
  return { version, taille: matrice.taille, sombre: matrice.sombre, octets };
}

export function svgQr(symbole: SymboleQr, pixels: number = TAILLE_QR_PAR_DEFAUT): string {
  const cote = symbole.taille + 2 * MARGE_QR;
  let chemin = '';
  symbole.sombre.forEach((ligne, y) =>
    ligne.forEach((sombre, x) => {
      if (sombre) chemin += `M${x + MARGE_QR},${y + MARGE_QR}h1v1h-1z`;
    }),
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${pixels}" height="${pixels}" viewBox="0 0 ${cote} ${cote}">` +
    `<rect width="100%" height="100%" fill="#FFFFFF"/>` +
    // Crisp edges: scaled to a fractional module size, smoothed seams between modules blur the symbol.
    `<path fill="#111318" shape-rendering="crispEdges" d="${chemin}"/>` +
    `</svg>`
  );
}

/** The QR image of a text as a data address, ready for an img's src. */
export function imageQr(texte: string, pixels: number = TAILLE_QR_PAR_DEFAUT): string {
  return PREFIXE_DONNEES + encodeURIComponent(svgQr(symboleQr(texte), pixels));
}
