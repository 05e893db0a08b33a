// The settings card "Affichage des formulaires, sauvegardes chiffrées et exemples": the two form
// display sliders with their live preview, the reset, the encrypted backup's export and restore,
// and the sample-data buttons.
import { useRef } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { ACTIONS_SAUVEGARDE } from '../backup/actions';
import { ACCEPTE_SAUVEGARDE } from '../backup/contenu';
import { ACTIONS_PARAMETRES } from './actions';
import { Carte } from '../../ui/Carte';
import {
  BORNES_ESPACEMENT,
  BORNES_HAUTEUR,
  textesCarteAffichage,
  type ValeursAffichage,
} from './preferencesAffichage';
import './carteAffichage.css';

const { genererExemples: generer, effacerExemples: effacer } = ACTIONS_PARAMETRES;
const { exporter, restaurer } = ACTIONS_SAUVEGARDE;

export interface ProprietesCarteAffichage {
  valeurs: ValeursAffichage;
  telephone: boolean;
  occupe: boolean;
  surAffichage: (valeurs: ValeursAffichage) => void;
  surRetablir: () => void;
  surGenerer: () => void;
  surEffacer: () => void;
  surExporterSauvegarde: () => void;
  surChoisirSauvegarde: (fichier: File) => void;
}

export function CarteAffichage(p: ProprietesCarteAffichage) {
  const textes = textesCarteAffichage(p.valeurs, p.telephone);
  const selecteur = useRef<HTMLInputElement>(null);
  const reglages = [
    { cle: 'hauteurChampPx', libelle: textes.hauteur, bornes: BORNES_HAUTEUR },
    { cle: 'espacementLibellePx', libelle: textes.espacement, bornes: BORNES_ESPACEMENT },
  ] as const;

  return (
    <Carte classe="talvik-affichage">
      <h2 class="talvik-carte__titre">
        Affichage des formulaires, sauvegardes chiffrées et exemples
      </h2>
      <div class="talvik-affichage__reglages">
        {reglages.map(({ cle, libelle, bornes }) => (
          <label key={cle} class="talvik-affichage__reglage">
            <span>{libelle}</span>
            <input
              type="range"
              min={bornes.min}
              max={bornes.max}
              step={1}
              value={p.valeurs[cle]}
              // "input", not "change": the fields follow the thumb while it moves.
              onInput={(e) => p.surAffichage({ ...p.valeurs, [cle]: Number(e.currentTarget.value) })}
            />
          </label>
        ))}
      </div>
      <div class="talvik-affichage__apercu">
        <p class="talvik-affichage__apercu-titre">Aperçu immédiat (mémorisé pour votre compte)</p>
        <label class="talvik-affichage__champ">
          <span class="talvik-affichage__libelle">Exemple de libellé</span>
          <input class="talvik-saisie talvik-affichage__saisie" type="text" readOnly value={textes.exemple} />
        </label>
      </div>
      <div class="talvik-actions">
        <Bouton onClick={p.surRetablir} desactive={p.occupe}>
          {textes.retablir}
        </Bouton>
        <Bouton genre="principal" icone={exporter.icone} onClick={p.surExporterSauvegarde} desactive={p.occupe}>
          {exporter.libelle}
        </Bouton>
        <input
          ref={selecteur}
          class="talvik-affichage__fichier"
          type="file"
          accept={ACCEPTE_SAUVEGARDE}
          tabIndex={-1}
          aria-hidden="true"
          onChange={(e) => {
            const fichier = e.currentTarget.files?.[0];
            // Emptied at once, so choosing the same file again still opens the dialog.
            e.currentTarget.value = '';
            if (fichier) p.surChoisirSauvegarde(fichier);
          }}
        />
        <Bouton icone={restaurer.icone} onClick={() => selecteur.current?.click()} desactive={p.occupe}>
          {restaurer.libelle}
        </Bouton>
        <Bouton genre="principal" icone={generer.icone} onClick={p.surGenerer} desactive={p.occupe}>
          {generer.libelle}
        </Bouton>
        <Bouton genre="danger" icone={effacer.icone} onClick={p.surEffacer} desactive={p.occupe}>
          {effacer.libelle}
        </Bouton>
      </div>
    </Carte>
  );
}
