// The record view: heading with reference and version, the status badge, every field of the
// catalogue read-only, and the actions on the record.
import { couleurStatut } from '../../domain/catalogue/regles';
import { Bouton } from '../../ui/Bouton';
import { SelecteurOrientation } from '../../ui/SelecteurOrientation';
import { champsFiche, titreFiche, texteVersion } from './formulaire/fiche';
import type { EspaceTravail, EtatEspace } from './espace';

export interface ProprietesFiche {
  espace: EspaceTravail;
  etat: EtatEspace;
  devise: string;
  telephone: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
}

export function Fiche({ espace, etat, devise, telephone, peutEcrire, peutSupprimer }: ProprietesFiche) {
  const e = etat.ficheAffichee;
  if (!e) return null;
  const module = espace.module;
  const statut = typeof e.statut === 'string' && e.statut !== '' ? e.statut : null;
  return (
    <article class="talvik-fiche" aria-labelledby="talvik-fiche-titre">
      <header class="talvik-fiche__tete">
        <h2 id="talvik-fiche-titre" class="talvik-formulaire__titre">
          {titreFiche(module, e)}
        </h2>
        <span class="talvik-fiche__version">{texteVersion(e)}</span>
        {statut && <span class={`talvik-statut talvik-statut--${couleurStatut(statut)}`}>{statut}</span>}
      </header>
      <dl class="talvik-fiche__champs">
        {champsFiche(module, e, devise).map((c) => (
          <div key={c.cle} class={`talvik-fiche__champ${c.pleine ? ' talvik-fiche__champ--pleine' : ''}`}>
            <dt>{c.libelle}</dt>
            <dd>
              {c.statut && c.valeur !== '' ? (
                <span class={`talvik-statut talvik-statut--${couleurStatut(c.valeur)}`}>{c.valeur}</span>
              ) : (
                c.valeur
              )}
            </dd>
          </div>
        ))}
      </dl>
      <div class="talvik-actions talvik-fiche__actions">
        {peutSupprimer && (
          <Bouton genre="danger" icone="corbeille" onClick={() => espace.demanderSuppressionFiche()}>
            Supprimer
          </Bouton>
        )}
        {peutEcrire && (
          <Bouton icone="crayon" onClick={() => espace.modifierEnregistrement(e)}>
            Modifier
          </Bouton>
        )}
        <Bouton icone="partage" onClick={() => void espace.partagerFiche(e)}>
          WhatsApp
        </Bouton>
        <SelecteurOrientation genre="fiche" valeur={etat.orientationFiche} surChoisir={(o) => espace.choisirOrientationFiche(o)} compact />
        <Bouton icone="apercu" onClick={() => espace.apercuFiche(e)}>
          Aperçu
        </Bouton>
        <Bouton icone="imprimer" onClick={() => void espace.imprimerFiche(e)}>
          Imprimer
        </Bouton>
        {telephone ? (
          <Bouton genre="principal" icone="exporter" onClick={() => espace.apercuFiche(e)}>
            PDF interne
          </Bouton>
        ) : (
          <Bouton genre="principal" icone="exporter" onClick={() => void espace.exporterFiche(e)}>
            Exporter PDF
          </Bouton>
        )}
        <Bouton onClick={() => espace.quitterVue()}>Fermer</Bouton>
      </div>
    </article>
  );
}
