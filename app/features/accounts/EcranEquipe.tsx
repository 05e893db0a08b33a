// The team screen: its title and the accounts card (creation form and account table).
import { CarteComptesEquipe, type ProprietesCarteComptesEquipe } from './CarteComptesEquipe';
import type { Compte } from './comptes';

export type ProprietesEquipe = Omit<ProprietesCarteComptesEquipe, 'comptes'> & { comptes: readonly Compte[] };

export function EcranEquipe({ comptes, ...carte }: ProprietesEquipe) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-equipe-titre">
      <h1 id="talvik-equipe-titre" class="talvik-titre-page">
        Équipe &amp; Wi-Fi local
      </h1>
      <CarteComptesEquipe comptes={[...comptes]} {...carte} />
    </section>
  );
}
