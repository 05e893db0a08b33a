// The workspace's messages after printing: the print's own message and the orientation.
import type { Orientation } from '../../domain/documents/orientation';
import { libelleOrientationDocument } from './description';

export function messageImpression(resultat: { ok: boolean; message: string }, orientation: Orientation): string {
  const libelle = libelleOrientationDocument(orientation);
  if (resultat.message !== '') return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Impression prête (${libelle}).` : 'Impression impossible.';
}

export const messageErreurImpression = (raison: unknown): string =>
  `Erreur impression : ${raison instanceof Error ? raison.message : String(raison)}`;
