// The backup file's text: the seven-key object written as two-space indented JSON, one byte of
// each array per line, straight into byte chunks (or one buffer of the exact size), each line copied
// from a table of the 256 byte values; and read back from bytes by a small JSON parser that puts the
// byte arrays into Uint8Arrays, with a fast loop for the written form. A 50,000-record backup is
// ~243 MB of text: neither direction ever builds that text as one string nor its bytes as an array
// of numbers, and a chunk boundary costs a copy of a few bytes, not of the next chunk.

export interface FichierSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: Uint8Array<ArrayBuffer>;
  iv: Uint8Array<ArrayBuffer>;
  donnees: Uint8Array<ArrayBuffer>;
}

/** Size of the chunks the writer fills; a Blob or a request body takes the list as it is. */
export const TAILLE_MORCEAU = 4 << 20;

const encodeur = new TextEncoder();

/** Bytes of one array element's line: "\n", four spaces, up to three digits, ",". */
const LARGEUR_LIGNE = 9;
/** For each byte value, its digits then "," (the rest of the 4 bytes unused). */
const LIGNES = new Uint8Array(256 * LARGEUR_LIGNE);
/** For each byte value, the length of "\n    ddd,". */
const LONGUEURS = new Uint8Array(256);
for (let v = 0; v < 256; v++) {
  const chiffres = encodeur.encode(`${v},`);
  LIGNES.set(chiffres, v * LARGEUR_LIGNE);
  LONGUEURS[v] = 5 + chiffres.length;
}

class Ecrivain {
  readonly morceaux: Uint8Array<ArrayBuffer>[] = [];
  private m_tampon: Uint8Array<ArrayBuffer>;
  private m_position = 0;

  private readonly m_taille: number;

  constructor(taille: number) {
    // Room for at least one byte's line.
    this.m_taille = Math.max(taille, 16);
    this.m_tampon = new Uint8Array(this.m_taille);
  }

  private vider(): void {
    if (this.m_position === 0) return;
    this.morceaux.push(this.m_tampon.subarray(0, this.m_position));
    this.m_tampon = new Uint8Array(this.m_taille);
    this.m_position = 0;
  }

  texte(texte: string): void {
    const octets = encodeur.encode(texte);
    if (this.m_position + octets.length > this.m_tampon.length) this.vider();
    if (octets.length > this.m_tampon.length) {
      this.morceaux.push(octets);
      return;
    }
    this.m_tampon.set(octets, this.m_position);
    this.m_position += octets.length;
  }

  /** `[`, then each byte as a decimal number on a line of its own at depth 2, then `  ]`. */
  tableau(octets: Uint8Array): void {
    if (octets.length === 0) {
      this.texte('[]');
      return;
    }
    this.texte('[');
    // Each element is "\n    ddd," taken whole from the table (LIGNES): 9 bytes always copied, the
    // position then moved by the line's true length, so the next line overwrites the spare ones.
    // The last element has no comma: its line is written from the table and the comma dropped.
    const lignes = LIGNES;
    const longueurs = LONGUEURS;
    const n = octets.length;
    let tampon = this.m_tampon;
    let p = this.m_position;
    let limite = tampon.length - LARGEUR_LIGNE;
    for (let i = 0; i < n; i++) {
      if (p > limite) {
        this.m_position = p;
        this.vider();
        tampon = this.m_tampon;
        p = 0;
        limite = tampon.length - LARGEUR_LIGNE;
      }
      const v = octets[i]!;
      const k = v * LARGEUR_LIGNE;
      tampon[p] = 10;
      tampon[p + 1] = 32;
      tampon[p + 2] = 32;
      tampon[p + 3] = 32;
      tampon[p + 4] = 32;
      tampon[p + 5] = lignes[k]!;
      tampon[p + 6] = lignes[k + 1]!;
      tampon[p + 7] = lignes[k + 2]!;
      tampon[p + 8] = lignes[k + 3]!;
      p += longueurs[v]!;
    }
    // The last comma goes: "\n  ]" instead.
    this.m_position = p - 1;
    this.texte('\n  ]');
  }

  terminer(): Uint8Array<ArrayBuffer>[] {
    if (this.m_position > 0) this.morceaux.push(this.m_tampon.subarray(0, this.m_position));
    return this.morceaux;
  }
}

/** Bytes of the text ecrireFichier writes for this file object, computed without writing it. */
export function tailleFichier(fichier: FichierSauvegarde): number {
  const tableau = (octets: Uint8Array) => {
    if (octets.length === 0) return 2;
    // "[", the lines, the last one's comma dropped, "\n  ]".
    let n = 4;
    for (let i = 0; i < octets.length; i++) n += LONGUEURS[octets[i]!]!;
    return n;
  };
  let tete = 0;
  ecrireTete(fichier, (texte) => (tete += encodeur.encode(texte).length));
  return tete + tableau(fichier.sel) + tableau(fichier.iv) + tableau(fichier.donnees) + '\n}'.length + ',\n  "iv": '.length + ',\n  "donnees": '.length;
}

/** The text before the first array: "{", the four scalar keys, `  "sel": `. */
function ecrireTete(fichier: FichierSauvegarde, texte: (t: string) => void): void {
  const scalaire = (cle: string, valeur: unknown) => texte(`  ${JSON.stringify(cle)}: ${JSON.stringify(valeur)},\n`);
  texte('{\n');
  scalaire('version', fichier.version);
  scalaire('algorithme', fichier.algorithme);
  scalaire('kdf', fichier.kdf);
  scalaire('iterations', fichier.iterations);
  texte('  "sel": ');
}

/**
 * The whole text in one buffer of its exact size: one allocation, and a body the window's bridge
 * sends as it is (no Blob made and read back).
 */
export function ecrireFichierEntier(fichier: FichierSauvegarde): Uint8Array<ArrayBuffer> {
  const taille = tailleFichier(fichier);
  // The element loop always writes a whole line's room past its position.
  const [entier] = ecrireFichier(fichier, taille + LARGEUR_LIGNE + 1);
  if (!entier || entier.length !== taille) throw new Error('taille du fichier de sauvegarde inattendue');
  return entier;
}

/** The same bytes as JSON.stringify of the object (arrays of numbers) with an indentation of 2. */
export function ecrireFichier(fichier: FichierSauvegarde, taille = TAILLE_MORCEAU): Uint8Array<ArrayBuffer>[] {
  const e = new Ecrivain(taille);
  ecrireTete(fichier, (texte) => e.texte(texte));
  e.tableau(fichier.sel);
  e.texte(',\n  "iv": ');
  e.tableau(fichier.iv);
  e.texte(',\n  "donnees": ');
  e.tableau(fichier.donnees);
  e.texte('\n}');
  return e.terminer();
}

// --- reading ---

/** Keys of the file object whose arrays are byte arrays. */
const CLES_OCTETS: ReadonlySet<string> = new Set(['sel', 'iv', 'donnees']);

type EtatCadre = 'debut' | 'valeur' | 'apres' | 'deuxPoints';

interface CadreObjet {
  genre: 'objet';
  valeur: Record<string, unknown>;
  cle: string | null;
  etat: EtatCadre;
}
interface CadreTableau {
  genre: 'tableau';
  valeur: unknown[];
  etat: EtatCadre;
}
interface CadreOctets {
  genre: 'octets';
  octets: Uint8Array<ArrayBuffer>;
  longueur: number;
  etat: EtatCadre;
}
type Cadre = CadreObjet | CadreTableau | CadreOctets;

export class ErreurFichier extends Error {}

const decodeurStrict = new TextDecoder('utf-8', { fatal: true });
const NOMBRE_JSON = /^-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?$/;
const LITTERAUX: Readonly<Record<string, unknown>> = { true: true, false: false, null: null };

const estBlanc = (c: number) => c === 32 || c === 10 || c === 13 || c === 9;
const estCaractereNombre = (c: number) => (c >= 48 && c <= 57) || c === 45 || c === 43 || c === 46 || c === 101 || c === 69;
const estLettre = (c: number) => c >= 97 && c <= 122;

/** Bytes of the next chunk read with a token cut at the end of the previous one. */
const TETE_REPRISE = 256;

function joindre(a: Uint8Array, b: Uint8Array): Uint8Array {
  const joint = new Uint8Array(a.length + b.length);
  joint.set(a);
  joint.set(b, a.length);
  return joint;
}

function poser(objet: Record<string, unknown>, cle: string, valeur: unknown): void {
  // A key "__proto__" is an own property, as JSON.parse makes it, never the prototype.
  Object.defineProperty(objet, cle, { value: valeur, writable: true, enumerable: true, configurable: true });
}

/**
 * Any JSON text, read chunk by chunk. Arrays under `sel`, `iv` and `donnees` of the top object must
 * hold integers 0 to 255 and become Uint8Arrays; everything else is read as JSON.parse would. A token
 * cut by the end of a chunk is kept and read again with the next one.
 */
export class LecteurFichier {
  private readonly m_pile: Cadre[] = [];
  private m_racine: { fini: boolean; valeur: unknown } = { fini: false, valeur: undefined };
  private m_reste: Uint8Array | null = null;
  private m_debut = true;

  ajouter(morceau: Uint8Array): void {
    let octets = morceau;
    if (this.m_reste) {
      const reste = this.m_reste;
      this.m_reste = null;
      if (this.m_debut) {
        octets = joindre(reste, morceau);
      } else {
        // The cut token (a few bytes in a byte array) is read again with the start of the next
        // chunk only: joining whole chunks would copy the file once more. A token longer than that
        // start (a long string) takes the whole join.
        const tete = Math.min(morceau.length, TETE_REPRISE);
        const joint = joindre(reste, morceau.subarray(0, tete));
        const arret = this.lire(joint, false);
        if (arret >= reste.length) octets = morceau.subarray(arret - reste.length);
        else octets = joindre(joint.subarray(arret), morceau.subarray(tete));
      }
    }
    if (this.m_debut) {
      if (octets.length < 3 && octets.every((o, i) => o === [0xef, 0xbb, 0xbf][i])) {
        this.m_reste = octets.slice();
        return;
      }
      this.m_debut = false;
      // A byte order mark, as File.text() would drop it.
      if (octets[0] === 0xef && octets[1] === 0xbb && octets[2] === 0xbf) octets = octets.subarray(3);
    }
    const arret = this.lire(octets, false);
    if (arret < octets.length) this.m_reste = octets.slice(arret);
  }

  /** The whole value; throws when the text is not one complete JSON value. */
  terminer(): unknown {
    if (this.m_reste) {
      const reste = this.m_reste;
      this.m_reste = null;
      if (this.lire(reste, true) < reste.length) throw new ErreurFichier('texte JSON incomplet');
    }
    if (!this.m_racine.fini) throw new ErreurFichier('texte JSON incomplet');
    return this.m_racine.valeur;
  }

  /** Reads from the start; answers where it stopped (the start of a token cut by the end). */
  private lire(b: Uint8Array, fin: boolean): number {
    let i = 0;
    const n = b.length;
    while (i < n) {
      const c = b[i]!;
      if (estBlanc(c)) {
        i++;
        continue;
      }
      const cadre = this.m_pile.at(-1);
      if (cadre === undefined) {
        if (this.m_racine.fini) throw new ErreurFichier('texte après la valeur JSON');
        const suite = this.valeur(b, i, fin);
        if (suite < 0) return i;
        i = suite;
        continue;
      }
      if (cadre.genre === 'octets') {
        const suite = this.octets(cadre, b, i, fin);
        if (suite < 0) return -1 - suite;
        i = suite;
        continue;
      }
      if (cadre.etat === 'apres') {
        if (c === 44) {
          cadre.etat = cadre.genre === 'objet' ? 'deuxPoints' : 'valeur';
          if (cadre.genre === 'objet') cadre.cle = null;
          i++;
          continue;
        }
        if ((c === 125 && cadre.genre === 'objet') || (c === 93 && cadre.genre === 'tableau')) {
          this.m_pile.pop();
          this.terminerValeur(cadre.valeur);
          i++;
          continue;
        }
        throw new ErreurFichier(`caractère inattendu en position ${i}`);
      }
      if (cadre.genre === 'objet') {
        const suite = this.dansObjet(cadre, b, i, fin);
        if (suite < 0) return i;
        i = suite;
        continue;
      }
      if (c === 93 && cadre.etat === 'debut') {
        this.m_pile.pop();
        this.terminerValeur(cadre.valeur);
        i++;
        continue;
      }
      const suite = this.valeur(b, i, fin);
      if (suite < 0) return i;
      i = suite;
    }
    return n;
  }

  /** In an object: a key (state debut or after a comma) or the colon then its value. */
  private dansObjet(cadre: CadreObjet, b: Uint8Array, i: number, fin: boolean): number {
    const c = b[i]!;
    if (cadre.cle === null) {
      if (c === 125 && cadre.etat === 'debut') {
        this.m_pile.pop();
        this.terminerValeur(cadre.valeur);
        return i + 1;
      }
      if (c !== 34) throw new ErreurFichier(`clé attendue en position ${i}`);
      const finChaine = this.finChaine(b, i);
      if (finChaine < 0) return fin ? this.incomplet() : -1;
      cadre.cle = this.chaine(b, i, finChaine);
      cadre.etat = 'deuxPoints';
      return finChaine;
    }
    if (cadre.etat === 'deuxPoints') {
      if (c !== 58) throw new ErreurFichier(`« : » attendu en position ${i}`);
      cadre.etat = 'valeur';
      return i + 1;
    }
    if (c === 91 && this.m_pile.length === 1 && CLES_OCTETS.has(cadre.cle)) {
      this.m_pile.push({ genre: 'octets', octets: new Uint8Array(1024), longueur: 0, etat: 'debut' });
      return i + 1;
    }
    return this.valeur(b, i, fin);
  }

  /** One value starting at i; -1 when its token is cut by the end of the chunk. */
  private valeur(b: Uint8Array, i: number, fin: boolean): number {
    const c = b[i]!;
    if (c === 123) {
      this.m_pile.push({ genre: 'objet', valeur: {}, cle: null, etat: 'debut' });
      return i + 1;
    }
    if (c === 91) {
      this.m_pile.push({ genre: 'tableau', valeur: [], etat: 'debut' });
      return i + 1;
    }
    if (c === 34) {
      const finChaine = this.finChaine(b, i);
      if (finChaine < 0) return fin ? this.incomplet() : -1;
      this.terminerValeur(this.chaine(b, i, finChaine));
      return finChaine;
    }
    if (estCaractereNombre(c)) {
      let j = i;
      while (j < b.length && estCaractereNombre(b[j]!)) j++;
      if (j === b.length && !fin) return -1;
      this.terminerValeur(this.nombre(b, i, j));
      return j;
    }
    if (estLettre(c)) {
      let j = i;
      while (j < b.length && estLettre(b[j]!)) j++;
      if (j === b.length && !fin) return -1;
      const mot = String.fromCharCode(...b.subarray(i, j));
      if (!Object.hasOwn(LITTERAUX, mot)) throw new ErreurFichier(`mot inconnu « ${mot} »`);
      this.terminerValeur(LITTERAUX[mot]);
      return j;
    }
    throw new ErreurFichier(`caractère inattendu en position ${i}`);
  }

  /**
   * The hot loop of the file: bytes written as "    123,\n". Runs until the array closes, the chunk
   * ends in the middle of a number (then answers -1 - the number's start), or the text breaks the rules.
   */
  private octets(cadre: CadreOctets, b: Uint8Array, i: number, fin: boolean): number {
    // The frame's fields live in locals through the loop: 150 MB of text pass here byte by byte.
    const n = b.length;
    let tampon = cadre.octets;
    let longueur = cadre.longueur;
    let attendValeur = cadre.etat !== 'apres';
    const vide = cadre.etat === 'debut';
    const rendre = (position: number) => {
      cadre.octets = tampon;
      cadre.longueur = longueur;
      cadre.etat = attendValeur ? (longueur === 0 && vide ? 'debut' : 'valeur') : 'apres';
      return position;
    };
    // Whatever stops the fast loop (the last element, another spacing, a chunk's end, a fault) is
    // read again by the general loop below, which then hands back to the fast one.
    const rapideJusqua = n - 16;
    while (i < n) {
      if (attendValeur && i <= rapideJusqua) {
        // Run in a function of its own: the locals here are shared with `rendre`, so engines keep
        // them in a heap scope, not in registers.
        cadre.octets = tampon;
        cadre.longueur = longueur;
        i = octetsRapides(cadre, b, i, rapideJusqua);
        tampon = cadre.octets;
        longueur = cadre.longueur;
        if (i >= n) break;
      }
      const c = b[i]!;
      if (c === 32 || c === 10 || c === 13 || c === 9) {
        i++;
        continue;
      }
      if (!attendValeur) {
        if (c === 44) {
          attendValeur = true;
          i++;
          continue;
        }
        if (c === 93) {
          rendre(i);
          return this.fermerOctets(cadre, i);
        }
        throw new ErreurFichier(`caractère inattendu en position ${i}`);
      }
      if (c === 93 && vide && longueur === 0) {
        rendre(i);
        return this.fermerOctets(cadre, i);
      }
      let j = i;
      let v = 0;
      let d = c;
      while (d >= 48 && d <= 57) {
        v = v * 10 + (d - 48);
        if (++j === n) break;
        d = b[j]!;
      }
      let chiffres = j > i;
      while (j < n && estCaractereNombre(b[j]!)) {
        chiffres = false;
        j++;
      }
      if (j === i) throw new ErreurFichier(`octet attendu en position ${i}`);
      if (j === n && !fin) return -1 - rendre(i);
      // Digits only is the written form; "1.0e2" is still a valid way to write 100.
      if (!chiffres || (c === 48 && j - i > 1) || j - i > 3) v = this.nombre(b, i, j);
      if (!Number.isInteger(v) || v < 0 || v > 255) throw new ErreurFichier(`octet hors de 0 à 255 en position ${i}`);
      if (longueur === tampon.length) {
        const plus = new Uint8Array(tampon.length * 2);
        plus.set(tampon);
        tampon = plus;
      }
      tampon[longueur++] = v;
      attendValeur = false;
      i = j;
    }
    return rendre(n);
  }

  private fermerOctets(cadre: CadreOctets, i: number): number {
    this.m_pile.pop();
    this.terminerValeur(cadre.octets.subarray(0, cadre.longueur));
    return i + 1;
  }

  private incomplet(): never {
    throw new ErreurFichier('texte JSON incomplet');
  }

  /** Index after the closing quote of the string opening at i, or -1 when the chunk ends first. */
  private finChaine(b: Uint8Array, i: number): number {
    let j = i + 1;
    while (j < b.length) {
      const c = b[j]!;
      if (c === 92) j += 2;
      else if (c === 34) return j + 1;
      else j++;
    }
    return -1;
  }

  private chaine(b: Uint8Array, debut: number, fin: number): string {
    try {
      const texte = decodeurStrict.decode(b.subarray(debut, fin));
      return JSON.parse(texte) as string;
    } catch {
      throw new ErreurFichier(`texte invalide en position ${debut}`);
    }
  }

  private nombre(b: Uint8Array, debut: number, fin: number): number {
    const texte = String.fromCharCode(...b.subarray(debut, fin));
    if (!NOMBRE_JSON.test(texte)) throw new ErreurFichier(`nombre invalide « ${texte} »`);
    return Number(texte);
  }

  private terminerValeur(valeur: unknown): void {
    const parent = this.m_pile.at(-1);
    if (parent === undefined) {
      this.m_racine = { fini: true, valeur };
      return;
    }
    if (parent.genre === 'objet') poser(parent.valeur, parent.cle!, valeur);
    else if (parent.genre === 'tableau') parent.valeur.push(valeur);
    parent.etat = 'apres';
  }
}

/**
 * The written form, element after element: "\n    ddd," with 1 to 3 digits and no leading 0, from i
 * while at least 16 bytes remain before `jusqua`. Stops, without reading it, at the first element
 * written otherwise (the last one, another spacing, a fault), which the general loop then reads.
 * Answers where it stopped; the array's bytes are added to the frame.
 */
function octetsRapides(cadre: CadreOctets, b: Uint8Array, debut: number, jusqua: number): number {
  let tampon = cadre.octets;
  let longueur = cadre.longueur;
  let i = debut;
  while (i <= jusqua) {
    if (b[i] !== 10 || b[i + 1] !== 32 || b[i + 2] !== 32 || b[i + 3] !== 32 || b[i + 4] !== 32) break;
    let j = i + 5;
    let v = b[j]! - 48;
    if (v < 0 || v > 9) break;
    let d = b[++j]! - 48;
    if (d >= 0 && d <= 9) {
      if (v === 0) break;
      v = v * 10 + d;
      d = b[++j]! - 48;
      if (d >= 0 && d <= 9) {
        v = v * 10 + d;
        if (v > 255) break;
        ++j;
      }
    }
    if (b[j] !== 44) break;
    if (longueur === tampon.length) {
      const plus = new Uint8Array(tampon.length * 2);
      plus.set(tampon);
      tampon = plus;
    }
    tampon[longueur++] = v;
    i = j + 1;
  }
  cadre.octets = tampon;
  cadre.longueur = longueur;
  return i;
}

/** One value from bytes given whole or in chunks. */
export function lireJson(morceaux: Iterable<Uint8Array>): unknown {
  const lecteur = new LecteurFichier();
  for (const morceau of morceaux) lecteur.ajouter(morceau);
  return lecteur.terminer();
}

/** Iterations when the file names none (or 0), as the first files did. */
export const ITERATIONS_PAR_DEFAUT = 600_000;
/**
 * A file may ask for more work than the default; past this it could hold the window for minutes,
 * so such a file is refused as invalid.
 */
export const ITERATIONS_MAX = 10 * ITERATIONS_PAR_DEFAUT;

const estObjet = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The file object from the parsed value; version, algorithme and kdf are not examined. */
export function fichierDepuis(valeur: unknown): FichierSauvegarde {
  if (!estObjet(valeur)) throw new ErreurFichier("le fichier n'est pas un objet JSON");
  const { sel, iv, donnees } = valeur;
  if (!(sel instanceof Uint8Array) || !(iv instanceof Uint8Array) || !(donnees instanceof Uint8Array)) {
    throw new ErreurFichier('sel, iv ou donnees manquant');
  }
  const brut = valeur['iterations'];
  const iterations = brut === undefined || brut === 0 ? ITERATIONS_PAR_DEFAUT : brut;
  if (typeof iterations !== 'number' || !Number.isSafeInteger(iterations) || iterations < 1 || iterations > ITERATIONS_MAX) {
    throw new ErreurFichier("nombre d'itérations invalide");
  }
  // AES-GCM needs an iv and a whole tag.
  if (iv.length === 0 || donnees.length < 16) throw new ErreurFichier('iv ou donnees trop courts');
  return {
    version: typeof valeur['version'] === 'number' ? valeur['version'] : 1,
    algorithme: String(valeur['algorithme'] ?? ''),
    kdf: String(valeur['kdf'] ?? ''),
    iterations,
    sel: sel as Uint8Array<ArrayBuffer>,
    iv: iv as Uint8Array<ArrayBuffer>,
    donnees: donnees as Uint8Array<ArrayBuffer>,
  };
}
