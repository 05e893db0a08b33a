// The settings card "Identité de votre entreprise et documents A4": the organisation's name,
// country, signatory and header mentions. Typing edits the running copy; the button stores it.
import type { TargetedEvent } from 'preact';
import { Bouton } from '../../ui/Bouton';
import { ACTIONS_PARAMETRES } from './actions';
import { Carte } from '../../ui/Carte';
import { choisirPays, libellePays } from '../../domain/structure/parametresStructure';
import { PAYS, paysDe, type Structure } from '../../domain/structure/structure';
import './parametres.css';

export interface ProprietesCarteIdentite {
  structure: Structure;
  surModifier: (structure: Structure) => void;
  surEnregistrer: (structure: Structure, message?: string) => void;
  occupe?: boolean;
}

type ChampTexte = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom';

const CHAMPS_TEXTE: readonly { cle: ChampTexte; libelle: string; autocomplete: string }[] = [
  { cle: 'villeSignature', libelle: 'Ville signature', autocomplete: 'address-level2' },
  { cle: 'signataireFonction', libelle: 'Fonction', autocomplete: 'organization-title' },
  { cle: 'signataireNom', libelle: 'Signataire', autocomplete: 'name' },
];

export function CarteIdentite(p: ProprietesCarteIdentite) {
  const s = p.structure;
  const modifier = (cle: ChampTexte | 'mentionsDroite') => (e: TargetedEvent<HTMLInputElement | HTMLTextAreaElement>) =>
    p.surModifier({ ...s, [cle]: e.currentTarget.value });
  const enregistrer = () => p.surEnregistrer(s);

  return (
    <Carte classe="talvik-docparam talvik-identite">
      <h2 class="talvik-carte__titre">Identité de votre entreprise et documents A4</h2>
      <form
        class="talvik-docparam__grille"
        onSubmit={(e) => {
          e.preventDefault();
          enregistrer();
        }}
      >
        <label class="talvik-docparam__champ">
          <span class="talvik-docparam__libelle">Entreprise *</span>
          <input
            class="talvik-saisie talvik-docparam__saisie"
            type="text"
            name="nomOrganisme"
            autocomplete="organization"
            value={s.nomOrganisme}
            onInput={modifier('nomOrganisme')}
          />
        </label>
        <label class="talvik-docparam__champ">
          <span class="talvik-docparam__libelle">Pays &amp; devise</span>
          {/* An unknown stored code shows as the row it reads as. */}
          <select
            class="talvik-saisie talvik-docparam__saisie"
            name="paysCode"
            value={paysDe(s.paysCode).code}
            onChange={(e) => p.surModifier(choisirPays(s, e.currentTarget.value))}
          >
            {PAYS.map((pays) => (
              <option key={pays.code} value={pays.code}>
                {libellePays(pays.code)}
              </option>
            ))}
          </select>
        </label>
        {CHAMPS_TEXTE.map(({ cle, libelle, autocomplete }) => (
          <label key={cle} class="talvik-docparam__champ">
            <span class="talvik-docparam__libelle">{libelle}</span>
            <input
              class="talvik-saisie talvik-docparam__saisie"
              type="text"
              name={cle}
              autocomplete={autocomplete}
              value={s[cle]}
              onInput={modifier(cle)}
            />
          </label>
        ))}
        <label class="talvik-docparam__champ talvik-docparam__champ--large">
          <span class="talvik-docparam__libelle">Mentions en-tête A4</span>
          <textarea
            class="talvik-saisie talvik-docparam__saisie talvik-docparam__saisie--texte"
            name="mentionsDroite"
            rows={3}
            value={s.mentionsDroite}
            onInput={modifier('mentionsDroite')}
          />
        </label>
        <div class="talvik-actions talvik-docparam__champ--large">
          <Bouton
            genre="principal"
            icone={ACTIONS_PARAMETRES.enregistrerStructure.icone}
            onClick={enregistrer}
            desactive={p.occupe ?? false}
          >
            {ACTIONS_PARAMETRES.enregistrerStructure.libelle}
          </Bouton>
        </div>
      </form>
    </Carte>
  );
}
