// What the in-page store benchmark answers; shared by the page side and the runner.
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
