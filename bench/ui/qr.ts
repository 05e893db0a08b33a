// QR image of an invitation-sized text in Node: a 192-byte text (the longest kept, version 8) and a
// 60-byte link (version 4), from text to the SVG data address, beside SHA-256 of the same 192 bytes
// by Node's crypto, timed the same way in the same run as the yardstick. Goal: ≤ 5 ms for 192 bytes.
// Prints figures, never fails on them; it fails only when no image comes back.
// node --import tsx bench/ui/qr.ts [--fumee]
import { createHash } from 'node:crypto';
import { taille } from '../fumee.ts';

// The UI code is typed under its own configuration; tsx loads it at run time.
interface ModuleQr {
  imageQr(texte: string, pixels?: number): string;
}
const { imageQr } = (await import(new URL('../../app/features/team/qr.ts', import.meta.url).href)) as ModuleQr;

const REPETITIONS = taille(2000, 5);
const textes: [string, string][] = [
  ['192 octets (version 8)', 'http://192.168.100.200:47820/rejoindre-equipe?invite=004217&'.padEnd(192, 'x')],
  ['lien de 60 octets (version 4)', 'http://192.168.100.200:47820/rejoindre-equipe?invite=004217'],
];

function mesurer(action: () => unknown): number {
  for (let i = 0; i < Math.min(50, REPETITIONS); i++) action();
  const debut = process.hrtime.bigint();
  for (let i = 0; i < REPETITIONS; i++) action();
  return Number(process.hrtime.bigint() - debut) / 1e6 / REPETITIONS;
}

const octets192 = Buffer.from(textes[0]![1]);
const etalon = mesurer(() => createHash('sha256').update(octets192).digest());
console.log(`QR en SVG (${REPETITIONS} répétitions, moyenne par image) ; étalon : SHA-256 de 192 octets par Node ${(etalon * 1000).toFixed(2)} µs`);
for (const [libelle, texte] of textes) {
  const image = imageQr(texte, 200);
  if (!image.startsWith('data:image/svg+xml')) throw new Error(`pas d'image pour ${libelle}`);
  const ms = mesurer(() => imageQr(texte, 200));
  const objectif = texte.length >= 192 ? `objectif ≤ 5 ms : ${ms <= 5 ? 'atteint' : 'manqué'}` : '';
  console.log(`  ${libelle.padEnd(30)} ${ms.toFixed(3).padStart(7)} ms  ${(ms / etalon).toFixed(0).padStart(5)} × l'étalon  ${objectif}`);
}
