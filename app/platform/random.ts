// Random bytes and v4 UUIDs from the platform's secure generator. Our own UUID because
// crypto.randomUUID exists only in secure contexts, and a collaborator's page is served over plain http.

/** Fills the array with random bytes; injectable so tests get known values. */
export type SourceAleatoire = (octets: Uint8Array) => void;

// getRandomValues refuses more than 65 536 bytes per call.
const MAX_PAR_APPEL = 65_536;

export const sourceCrypto: SourceAleatoire = (octets) => {
  for (let debut = 0; debut < octets.length; debut += MAX_PAR_APPEL) {
    globalThis.crypto.getRandomValues(octets.subarray(debut, debut + MAX_PAR_APPEL));
  }
};

export function octetsAleatoires(n: number, source: SourceAleatoire = sourceCrypto): Uint8Array {
  if (!Number.isInteger(n) || n < 0) throw new RangeError(`Nombre d'octets invalide : ${n}`);
  const octets = new Uint8Array(n);
  source(octets);
  return octets;
}

export function uuidV4(source: SourceAleatoire = sourceCrypto): string {
  const o = octetsAleatoires(16, source);
  o[6] = (o[6]! & 0x0f) | 0x40; // version 4
  o[8] = (o[8]! & 0x3f) | 0x80; // RFC 4122 variant
  const hex = Array.from(o, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
