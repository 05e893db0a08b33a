// What the in-page benchmarks answer; shared by the page sides and the runners.
export interface MesuresEnregistrements {
  n: number;
  ecriture: number;
  suppression: number;
  nSuppression: number;
  suppressionGroupee: number;
  nGroupe: number;
}

export interface MesuresChargement {
  n: number;
  premiereLecture: number;
  lecture: number;
  comptage: number;
}

export interface MesuresJournal {
  n: number;
  verification: number;
  lecture: number;
  hachage: number;
  resultat: unknown;
}

export interface BancMagasin {
  enregistrements(n: number): Promise<MesuresEnregistrements>;
  chargement(n: number): Promise<MesuresChargement>;
  journal(n: number): Promise<MesuresJournal>;
  remplirApplication(n: number): Promise<number>;
}

// What the in-page Wi-Fi exchange benchmark answers per case.
export interface MesuresCycle {
  n: number;
  cycles: number;
  /** Mean wall time of one cycle, ms. */
  moyenne: number;
  pire: number;
  /** Longest stretch the page's thread was held during the cycles, ms. */
  blocage: number;
  /** Bytes of snapshot text sent per cycle (mean). */
  octets: number;
  pont: boolean;
}

// The encrypted backup bench (sauvegardeBanc.ts): milliseconds per step, by step name.
export type Etapes = Record<string, number>;
export interface ResultatSauvegarde {
  octetsContenu: number;
  octetsFichier: number;
  livraison: string;
  export: Etapes;
  restauration: Etapes;
  /** Bare IndexedDB over the same records, and the Blob read alone: the engine's floor. */
  plancher: Etapes;
  lignesRestaurees: number;
}
