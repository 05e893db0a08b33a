// The team screen: its title and the accounts card (creation form and account table).
import type { Compte } from './comptes';
import { CarteComptesEquipe } from './CarteComptesEquipe';
import type { FormulaireCollaborateur } from './collaborateurs';

export interface ProprietesEquipe {
  comptes: readonly Compte[];
  paysCode: string;
  occupe: boolean;
  message: string | null;
  surCreer: (formulaire: FormulaireCollaborateur) => Promise<boolean>;
  surRevoquer: (compte: Compte) => void;
  surReactiver: (compte: Compte) => void;
}

export function EcranEquipe(p: ProprietesEquipe) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-equipe-titre">
      <h1 id="talvik-equipe-titre" class="talvik-titre-page">
        Équipe &amp; Wi-Fi local
      </h1>
      <CarteComptesEquipe
        comptes={[...p.comptes]}
        paysCode={p.paysCode}
        occupe={p.occupe}
        message={p.message}
        surCreer={p.surCreer}
        surRevoquer={p.surRevoquer}
        surReactiver={p.surReactiver}
      />
    </section>
  );
}
