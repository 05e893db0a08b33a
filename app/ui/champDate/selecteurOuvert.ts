// Which date popups are open, for the shell's back request: an open popup is closed before the back
// request does anything else. Popups register their close function while they are open.

type Fermer = () => void;

export interface RegistreSelecteurs {
  enregistrerSelecteurOuvert(fermer: Fermer): () => void;
  selecteurDateOuvert(): boolean;
  fermerSelecteurDate(): void;
}

export function creerRegistreSelecteurs(): RegistreSelecteurs {
  const ouverts = new Set<Fermer>();
  return {
    enregistrerSelecteurOuvert(fermer) {
      // A wrapper per registration: the same function registered twice still needs two removals.
      const entree: Fermer = () => fermer();
      ouverts.add(entree);
      return () => {
        ouverts.delete(entree);
      };
    },
    selecteurDateOuvert: () => ouverts.size > 0,
    fermerSelecteurDate() {
      // One back press closes every open popup: the user sees one popup at a time, and a second one
      // left behind would make the next back press seem to do nothing.
      const aFermer = [...ouverts];
      ouverts.clear();
      for (const fermer of aFermer) fermer();
    },
  };
}

const registre = creerRegistreSelecteurs();

export const enregistrerSelecteurOuvert = registre.enregistrerSelecteurOuvert;
export const selecteurDateOuvert = registre.selecteurDateOuvert;
export const fermerSelecteurDate = registre.fermerSelecteurDate;
