// Whether this page runs on a collaborator's device: read from the page's address, the host marker
// tag the Wi-Fi server puts in the page, and the server's info route when those leave it open.
import { lireJson, type ReponseHttp } from './client';

export interface PageObservee {
  /** location.pathname and location.search */
  chemin: string;
  recherche: string;
  /** The page holds <meta name="talvik-wifi-host" content="1">. */
  marquee: boolean;
  /** The desktop window's bridge is present. */
  sousHote: boolean;
}

export interface InfoMaitre {
  app_nom: string;
  app_version: string;
  structure_nom: string;
  revision: number;
}

export interface Detection {
  estSecondaire: boolean;
  inviteParam: string;
  info: InfoMaitre | null;
}

export const CHEMIN_REJOINDRE = '/rejoindre-equipe';

export function parametreInvite(recherche: string): string {
  return (new URLSearchParams(recherche).get('invite') ?? '').trim();
}

/** The code field takes the invitation's digits only, at most six ("12a345b6" gives "123456"). */
export const chiffresCode = (texte: string): string => texte.replace(/[^0-9]/g, '').slice(0, 6);

export async function detecter(page: PageObservee, info: () => Promise<ReponseHttp | null>): Promise<Detection> {
  const inviteParam = parametreInvite(page.recherche);
  const cheminRejoindre = page.chemin.includes(CHEMIN_REJOINDRE);
  const parAdresse = cheminRejoindre || inviteParam !== '';
  const non: Detection = { estSecondaire: false, inviteParam, info: null };
  if (!parAdresse && (page.sousHote || !page.marquee)) return non;
  const selonAdresse: Detection = { estSecondaire: parAdresse, inviteParam, info: null };
  const reponse = await info();
  if (reponse === null) return selonAdresse;
  if (reponse.status < 200 || reponse.status > 299) return selonAdresse;
  if (!reponse.typeContenu.toLowerCase().includes('application/json')) return non;
  const corps = lireJson(reponse.texte);
  if (corps?.mode_principal !== true) return selonAdresse;
  const texte = (v: unknown) => (typeof v === 'string' ? v : '');
  return {
    estSecondaire: true,
    inviteParam,
    info: {
      app_nom: texte(corps.app_nom),
      app_version: texte(corps.app_version),
      structure_nom: texte(corps.structure_nom),
      revision: typeof corps.revision === 'number' ? corps.revision : 0,
    },
  };
}

/** The browser's identification text gives the label the owner sees in the session list. */
export function libelleAppareil(agent: string): string {
  const bas = agent.toLowerCase();
  if (bas.includes('android')) return 'Téléphone / Tablette Android';
  if (agent.includes('iPhone') || agent.includes('iPad') || agent.includes('iOS')) return 'iPhone / iPad';
  if (agent.includes('Windows')) return 'Ordinateur Windows';
  if (agent.includes('Mac')) return 'Ordinateur Mac';
  return 'Navigateur collaborateur';
}
