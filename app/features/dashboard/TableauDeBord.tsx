// The home dashboard: title with the organisation, session line (chips on a phone), the sample
// button for an empty store, the three figure cards, the owner's cards and charts, and quick access
// to the five modules.
import './tableauDeBord.css';
import { CATALOGUE } from '../../domain/catalogue/modules';
import { totalComptes, type ComptesModules } from '../../domain/store/comptesModules';
import { paysDe, type Structure } from '../../domain/structure/structure';
import { Bouton } from '../../ui/Bouton';
import { ACTIONS_PARAMETRES } from '../settings/actions';
import { Icone } from '../../ui/Icone';
import { estNomIcone } from '../../domain/icones/icones';
import { CartesProprietaire, type ProprietesCartesProprietaire } from './CartesProprietaire';
import type { ComponentChildren } from 'preact';

const CHARGER = ACTIONS_PARAMETRES.chargerExemples;

export interface SessionAffichee {
  nomComplet: string;
  libelleRole: string;
}

export interface ProprietesTableau {
  structure: Structure;
  session: SessionAffichee | null;
  comptes: ComptesModules;
  identifiantAppareil: string;
  telephone: boolean;
  peutChargerExemples: boolean;
  occupe: boolean;
  surModule: (id: string) => void;
  surChargerExemples: () => void;
  /** "Guide interactif": the help screen. */
  surGuide: () => void;
  /** Stock, service reminders, amounts owed and charts. */
  proprietaire?: ProprietesCartesProprietaire;
  /** The automatic backups' line (composed by the shell), on the main device. */
  ligneSauvegarde?: ComponentChildren;
}

export function TableauDeBord(p: ProprietesTableau) {
  const pays = paysDe(p.structure.paysCode).nom;
  const total = totalComptes(p.comptes);
  const session = p.session ? `${p.session.nomComplet} (${p.session.libelleRole})` : null;
  return (
    <section class="talvik-tableau" aria-labelledby="talvik-tableau-titre">
      <h1 id="talvik-tableau-titre" class="talvik-titre-page">
        Tableau de bord — {p.structure.nomOrganisme}
      </h1>
      {p.telephone ? (
        <p class="talvik-puces">
          <span class="talvik-puce">
            {pays} · {p.structure.devise}
          </span>
          {session && <span class="talvik-puce">{session}</span>}
        </p>
      ) : (
        <p class="talvik-tableau__session">
          {pays} · {p.structure.devise}
          {p.session && (
            <>
              {' · Session : '}
              <strong>{p.session.nomComplet}</strong> ({p.session.libelleRole})
            </>
          )}
        </p>
      )}
      <div class="talvik-actions talvik-tableau__actions">
        {p.peutChargerExemples && total === 0 && (
          <Bouton genre="principal" icone={CHARGER.icone} onClick={p.surChargerExemples} desactive={p.occupe}>
            {CHARGER.libelle}
          </Bouton>
        )}
        <Bouton icone="aide" onClick={p.surGuide}>
          Guide interactif
        </Bouton>
      </div>
      <div class="talvik-chiffres">
        <div class="talvik-chiffre">
          <span class="talvik-chiffre__libelle">Total enregistrements</span>
          <span class="talvik-chiffre__valeur" data-total>
            {total}
          </span>
        </div>
        <div class="talvik-chiffre">
          <span class="talvik-chiffre__libelle">Modules intégrés</span>
          <span class="talvik-chiffre__valeur">{CATALOGUE.length}</span>
        </div>
        <div class="talvik-chiffre">
          <span class="talvik-chiffre__libelle">ID court appareil</span>
          <span class="talvik-chiffre__valeur talvik-mono" data-appareil>
            {p.identifiantAppareil}
          </span>
        </div>
      </div>
      {p.ligneSauvegarde}
      {p.proprietaire && <CartesProprietaire {...p.proprietaire} />}
      <h2 class="talvik-sous-titre">Accès rapide aux cinq modules</h2>
      <ul class="talvik-acces-rapide">
        {CATALOGUE.map((module) => (
          <li key={module.id}>
            <button type="button" class="talvik-acces" onClick={() => p.surModule(module.id)}>
              <span class="talvik-pastille">{estNomIcone(module.icone) && <Icone nom={module.icone} />}</span>
              <span class="talvik-acces__nom">{p.telephone ? module.nomCourt : module.nom}</span>
              <span class="talvik-badge" data-module={module.id}>
                {p.comptes[module.id] ?? 0}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
