// The WhatsApp share of a record: its summary text (organisation and object in bold, then one line
// per filled field) and the click-to-chat link, opened through the host or a new browser window.
import type { DefinitionModule, EnregistrementMetier } from '../../domain/catalogue/types';
import { NUMERO_SUPPORT } from '../../domain/identite';
import type { Structure } from '../../domain/structure/structure';
import { valeurDocument } from './construction';

/** WhatsApp's public click-to-chat address (the host opens nothing else of it). */
export const ADRESSE_WHATSAPP = 'https://wa.me';
export const MESSAGE_WHATSAPP_OUVERT = 'WhatsApp ouvert avec le récapitulatif de la fiche.';

export function recapitulatif(module: DefinitionModule, e: Readonly<EnregistrementMetier>, structure: Structure): string {
  const lignes = [`*${structure.nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = e[champ.cle];
    if (valeur === undefined || valeur === null || String(valeur).trim() === '') continue;
    lignes.push(`- ${champ.libelle} : ${valeurDocument(champ, valeur, structure.devise)}`);
  }
  return lignes.join('\n');
}

/** The recipient's digits, else the support number's. */
export function lienWhatsApp(texte: string, telephone?: string): string {
  const chiffres = (telephone ?? '').replace(/\D/g, '');
  const numero = chiffres === '' ? NUMERO_SUPPORT.replace(/\D/g, '') : chiffres;
  return `${ADRESSE_WHATSAPP}/${numero}?text=${encodeURIComponent(texte)}`;
}

export interface OuvertureLien {
  /** The host's `ouvrir_url_externe`; absent in a collaborator's browser. */
  parHote?: ((url: string) => Promise<unknown>) | undefined;
  /** A new browser window without opener or referrer. */
  parNavigateur(url: string): void;
}

/** The host opens the link with the system; without a host, or when it fails, a new window does. */
export async function ouvrirLienExterne(url: string, ouverture: OuvertureLien): Promise<void> {
  if (ouverture.parHote) {
    try {
      await ouverture.parHote(url);
      return;
    } catch {
      // Falls back to the browser below.
    }
  }
  ouverture.parNavigateur(url);
}
