// The team screen: its title, the cards other features put above (the Wi-Fi sharing) and the accounts
// card (creation form, what the shell puts under it: the invitation on display and the code check,
// account table), with the synchronisation package buttons under the table for those allowed to use
// them. Other features' views arrive composed by the shell, as slots.
import type { ComponentChildren } from 'preact';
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
  /** Cards above the accounts card, first on the screen (the Wi-Fi sharing on the main device). */
  avant?: ComponentChildren;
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

export function EcranEquipe({ comptes, paquetSync, avant, ...carte }: ProprietesEquipe) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-equipe-titre">
      <h1 id="talvik-equipe-titre" class="talvik-titre-page">
        Équipe &amp; Wi-Fi local
      </h1>
      {avant}
      <CarteComptesEquipe
        comptes={[...comptes]}
        {...carte}
        sousLaTable={paquetSync && <BoutonsPaquetSync paquetSync={paquetSync} occupe={carte.occupe} />}
      />
    </section>
  );
}
