// Text fingerprints: SHA-256 of the UTF-8 bytes as lower-case hexadecimal. Synchronous, so it runs
// inside store transactions (an awaited WebCrypto digest would let the transaction close).
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, utf8ToBytes } from '@noble/hashes/utils.js';

export function sha256Hex(texte: string): string {
  return bytesToHex(sha256(utf8ToBytes(texte)));
}
