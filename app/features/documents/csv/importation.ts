// Import of a CSV file into a module: reads it, then hands each record to the caller's save (the
// workspace's, which stamps a new id and the journal entry) and words the outcome. The right to
// write is the caller's to check, before calling; see MESSAGE_IMPORT_REFUSE_LECTEUR.
import type { DefinitionModule, EnregistrementMetier } from '../../../domain/catalogue/types';
import { enregistrementsDepuisCsv } from './conversion';
import { MESSAGE_IMPORT_ILLISIBLE, messageImport } from './textes';

/** Saves one record as a new one; false when it was not saved. */
export type SauverEnregistrement = (enregistrement: EnregistrementMetier) => Promise<boolean>;

export interface OptionsImportCsv {
  /** Dates automatic values (numbers, today) of records the file leaves them empty. */
  readonly horloge?: () => Date;
}

export interface ResultatImportCsv {
  /** The file was read; some of its records may still have failed to save. */
  readonly ok: boolean;
  readonly importees: number;
  readonly message: string;
}

/** The file's text, or null when its bytes are not UTF-8: guessing another encoding would garble the accents. */
export function texteUtf8(octets: ArrayBuffer | Uint8Array): string | null {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(octets);
  } catch {
    return null;
  }
}

// One record refused (or a save that throws) must not cost the others: it is only left out of the count.
async function sauverUn(sauver: SauverEnregistrement, enregistrement: EnregistrementMetier): Promise<boolean> {
  try {
    return await sauver(enregistrement);
  } catch {
    return false;
  }
}

/**
 * Saves the file's records one after the other, in file order. A file that cannot be read, or
 * names no field of the module, saves nothing; records saved before a failure stay saved.
 */
export async function importerCsv(
  module: DefinitionModule,
  texte: string,
  sauver: SauverEnregistrement,
  options: OptionsImportCsv = {},
): Promise<ResultatImportCsv> {
  let importees = 0;
  try {
    const lecture = enregistrementsDepuisCsv(module, texte, options.horloge ?? (() => new Date()));
    if (!lecture.ok) return { ok: false, importees: 0, message: lecture.message };
    for (const enregistrement of lecture.enregistrements) {
      if (await sauverUn(sauver, enregistrement)) importees += 1;
    }
    return { ok: true, importees, message: messageImport(importees) };
  } catch {
    return { ok: false, importees, message: MESSAGE_IMPORT_ILLISIBLE };
  }
}

/** The same from the file's bytes (File.arrayBuffer()), refusing bytes that are not UTF-8. */
export async function importerCsvOctets(
  module: DefinitionModule,
  octets: ArrayBuffer | Uint8Array,
  sauver: SauverEnregistrement,
  options: OptionsImportCsv = {},
): Promise<ResultatImportCsv> {
  const texte = texteUtf8(octets);
  if (texte === null) return { ok: false, importees: 0, message: MESSAGE_IMPORT_ILLISIBLE };
  return importerCsv(module, texte, sauver, options);
}
