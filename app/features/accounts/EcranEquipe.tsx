// The team screen: its title and the accounts card (creation form and account table), with the
// synchronisation package buttons under the table for those allowed to use them.
import { useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { ACCEPTE_PAQUET, ACTION_EXPORTER_PAQUET, ACTION_IMPORTER_PAQUET } from '../sync/actionsSync';
import { CarteComptesEquipe, type ProprietesCarteComptesEquipe } from './CarteComptesEquipe';
import type { Compte } from './comptes';

export interface ProprietesPaquetSync {
  surExporter: () => void;
  surImporter: (fichier: File) => void;
}

export type ProprietesEquipe = Omit<ProprietesCarteComptesEquipe, 'comptes' | 'sousLaTable'> & {
  comptes: readonly Compte[];
  /** Absent without the right: no buttons. */
  paquetSync?: ProprietesPaquetSync | undefined;
};

function BoutonsPaquetSync({ paquetSync, occupe }: { paquetSync: ProprietesPaquetSync; occupe: boolean }) {
  const entree = useRef<HTMLInputElement>(null);
  const choisi = (champ: HTMLInputElement) => {
    const fichier = champ.files?.[0];
    // Emptied at once, so choosing the same file again imports it again.
    champ.value = '';
    if (fichier) paquetSync.surImporter(fichier);
  };
  return (
    <div class="talvik-actions talvik-sync__actions">
      <Bouton icone={ACTION_EXPORTER_PAQUET.icone} onClick={paquetSync.surExporter} desactive={occupe}>
        {ACTION_EXPORTER_PAQUET.libelle}
      </Bouton>
      <Bouton icone={ACTION_IMPORTER_PAQUET.icone} onClick={() => entree.current?.click()} desactive={occupe}>
        {ACTION_IMPORTER_PAQUET.libelle}
      </Bouton>
      <input ref={entree} type="file" accept={ACCEPTE_PAQUET} hidden onChange={(ev) => choisi(ev.currentTarget)} />
    </div>
  );
}

export function EcranEquipe({ comptes, paquetSync, ...carte }: ProprietesEquipe) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-equipe-titre">
      <h1 id="talvik-equipe-titre" class="talvik-titre-page">
        Équipe &amp; Wi-Fi local
      </h1>
      <CarteComptesEquipe
        comptes={[...comptes]}
        {...carte}
        sousLaTable={paquetSync && <BoutonsPaquetSync paquetSync={paquetSync} occupe={carte.occupe} />}
      />
    </section>
  );
}
