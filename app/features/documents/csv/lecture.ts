// Reading a CSV text into lines and cells, before anything is known of the module: a leading byte
// order mark, LF or CR LF line ends, ";" or "," between cells, double quotes around a cell that
// holds a separator, a double quote or a line break (a note typed over several lines).

const GUILLEMET = 34;
const LF = 10;
const CR = 13;

/**
 * The records of the file, one string each. A line break inside double quotes belongs to the cell,
 * so a record ends only at an LF outside quotes; the CR of a CR LF end is dropped with it. Every
 * quote flips the state: a doubled quote inside a quoted cell flips it twice, which is right.
 * Lines that are empty or hold only spaces are dropped, wherever they stand.
 */
export function lignesCsv(texte: string): string[] {
  const source = texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
  const lignes: string[] = [];
  let entreGuillemets = false;
  let debut = 0;
  for (let i = 0; i < source.length; i++) {
    const code = source.charCodeAt(i);
    if (code === GUILLEMET) entreGuillemets = !entreGuillemets;
    else if (code === LF && !entreGuillemets) {
      lignes.push(source.slice(debut, i > debut && source.charCodeAt(i - 1) === CR ? i - 1 : i));
      debut = i + 1;
    }
  }
  lignes.push(source.slice(debut));
  return lignes.filter((ligne) => ligne.trim() !== '');
}

/** ";" as soon as the heading line holds one: a French spreadsheet writes ";", most others ",". */
export function separateurCsv(premiereLigne: string): ';' | ',' {
  return premiereLigne.includes(';') ? ';' : ',';
}

const estEspace = (caractere: string | undefined): boolean => caractere !== undefined && /\s/.test(caractere);

/**
 * Spaces around a cell go, as a spreadsheet pads them; spaces typed inside the quotes stay, and so
 * does a quoted note's last line break. `debutCite`..`finCitee` is the quoted part of `valeur`.
 */
function rogner(valeur: string, debutCite: number, finCitee: number): string {
  const sansCitation = debutCite < 0;
  let debut = 0;
  const limiteDebut = sansCitation ? valeur.length : debutCite;
  while (debut < limiteDebut && estEspace(valeur[debut])) debut++;
  let fin = valeur.length;
  const limiteFin = sansCitation ? debut : finCitee;
  while (fin > limiteFin && estEspace(valeur[fin - 1])) fin--;
  return valeur.slice(debut, fin);
}

/**
 * The cells of one record. Outside quotes a double quote opens a quoted part and the separator
 * ends the cell; inside, two double quotes stand for one and a single one closes the part. A quote
 * left open at the end of the record runs to its end rather than failing the whole file.
 */
export function cellulesCsv(ligne: string, separateur: string): string[] {
  const cellules: string[] = [];
  let valeur = '';
  let entreGuillemets = false;
  let debutCite = -1;
  let finCitee = 0;
  let debutMorceau = 0;
  // Plain runs are copied by slices rather than character by character: a 10,000-line file is
  // several megabytes.
  for (let i = 0; i < ligne.length; i++) {
    const caractere = ligne[i];
    if (entreGuillemets) {
      if (caractere !== '"') continue;
      valeur += ligne.slice(debutMorceau, i);
      if (ligne[i + 1] === '"') {
        valeur += '"';
        i++;
      } else {
        entreGuillemets = false;
        finCitee = valeur.length;
      }
      debutMorceau = i + 1;
    } else if (caractere === '"' || caractere === separateur) {
      valeur += ligne.slice(debutMorceau, i);
      debutMorceau = i + 1;
      if (caractere === '"') {
        entreGuillemets = true;
        if (debutCite < 0) debutCite = valeur.length;
      } else {
        cellules.push(rogner(valeur, debutCite, finCitee));
        valeur = '';
        debutCite = -1;
        finCitee = 0;
      }
    }
  }
  valeur += ligne.slice(debutMorceau);
  if (entreGuillemets) finCitee = valeur.length;
  cellules.push(rogner(valeur, debutCite, finCitee));
  return cellules;
}
