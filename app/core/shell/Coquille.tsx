// The shell: shows the loading notice while the start sequence runs, then the frame and its screen.
import { useEffect, useState } from 'preact/hooks';
import { Cadre } from '../frame/Cadre';
import { MODULES_ACCUEIL } from '../frame/modulesAccueil';
import { TableauDeBord } from '../frame/TableauDeBord';
import { ETAT_CHARGEMENT, TEXTE_CHARGEMENT, type EtatCoquille } from './demarrage';

export function VueChargement() {
  return (
    <div class="talvik-chargement" role="status" aria-live="polite">
      <p class="talvik-chargement__texte">{TEXTE_CHARGEMENT}</p>
    </div>
  );
}

export function Coquille({ demarrer }: { demarrer: () => Promise<EtatCoquille> }) {
  const [etat, setEtat] = useState<EtatCoquille>(ETAT_CHARGEMENT);

  useEffect(() => {
    let actif = true;
    void demarrer().then(
      (suivant) => actif && setEtat(suivant),
      (raison: unknown) => actif && setEtat({ etape: 'echec', message: String(raison) }),
    );
    return () => {
      actif = false;
    };
  }, [demarrer]);

  switch (etat.etape) {
    case 'chargement':
      return <VueChargement />;
    case 'echec':
      return (
        <div class="talvik-chargement talvik-chargement--echec" role="alert">
          <p class="talvik-chargement__texte">{etat.message}</p>
        </div>
      );
    case 'prete':
      return (
        <Cadre>
          <TableauDeBord modules={MODULES_ACCUEIL} />
        </Cadre>
      );
  }
}
