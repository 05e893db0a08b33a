// The accounts part of the Équipe screen: the collaborator creation form and the table of every
// account with its badges and the revoke / reactivate buttons. The caller stores and journals.
import type { ComponentChildren, TargetedEvent } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import {
  OPTIONS_ROLE_COLLABORATEUR,
  TEXTES_FORMULAIRE_COLLABORATEUR as TEXTES,
  changerChampCollaborateur,
  formulaireApresCreation,
  formulaireCollaborateurInitial,
  lignesTableComptes,
  validerCollaborateur,
  type FormulaireCollaborateur,
  type LigneCompte,
} from './collaborateurs';
import { filtrerPin, type Compte } from './comptes';
import './comptes.css';
import { estRole, type RoleCollaborateur } from '../../domain/droits';

export interface ProprietesCarteComptesEquipe {
  comptes: Compte[];
  paysCode: string;
  occupe: boolean;
  message: string | null;
  surCreer: (formulaire: FormulaireCollaborateur) => Promise<boolean>;
  surRevoquer: (compte: Compte) => void;
  surReactiver: (compte: Compte) => void;
  /** What the screen puts under the account table (the synchronisation package buttons). */
  sousLaTable?: ComponentChildren;
  /** What the screen puts between the form and the table (the invitation and the code check). */
  sousLeFormulaire?: ComponentChildren;
  /** "Inviter (15 min)" in an active collaborator's row; no button without it. */
  surInviter?: ((compte: Compte) => void) | undefined;
  /** The form's "Nom Wi-Fi", which the invitation message uses. */
  surNomWifi?: ((nomWifi: string) => void) | undefined;
}

type ChampTexte = Exclude<keyof FormulaireCollaborateur, 'role'>;

const CLASSE_PREMIER_ACCES: Readonly<Record<LigneCompte['premierAcces'], string | null>> = {
  '—': null,
  'À personnaliser': 'talvik-statut--orange',
  Personnalisé: 'talvik-statut--vert',
};

/** An unknown role is shown as the reader it reads as. */
const classeRole = (role: string) => `talvik-comptes__role talvik-comptes__role--${estRole(role) ? role : 'lecteur'}`;

export function CarteComptesEquipe(p: ProprietesCarteComptesEquipe) {
  const [formulaire, setFormulaire] = useState(() => formulaireCollaborateurInitial(p.paysCode));
  const [erreur, setErreur] = useState<string | null>(null);
  const [creation, setCreation] = useState(false);
  // A message from the caller replaces the form's own refusal: one line, the latest wins.
  useEffect(() => setErreur(null), [p.message]);

  const monte = useRef(true);
  useEffect(
    () => () => {
      monte.current = false;
    },
    [],
  );

  const changer = (champ: ChampTexte) => (e: TargetedEvent<HTMLInputElement>) => {
    const saisi = e.currentTarget;
    if (champ === 'pin') {
      // A dropped character leaves the state as it was, so no render would take it off the field.
      const filtre = filtrerPin(saisi.value);
      if (saisi.value !== filtre) saisi.value = filtre;
    }
    const valeur = saisi.value;
    setFormulaire((f) => changerChampCollaborateur(f, champ, valeur));
    if (champ === 'nomWifi') p.surNomWifi?.(valeur);
  };

  const creer = async () => {
    if (creation || p.occupe) return;
    const refus = validerCollaborateur(formulaire, p.comptes);
    setErreur(refus);
    if (refus !== null) return;
    setCreation(true);
    let cree = false;
    try {
      cree = await p.surCreer(formulaire);
    } catch {
      cree = false;
    }
    if (!monte.current) return;
    setCreation(false);
    if (cree) setFormulaire((f) => formulaireApresCreation(f));
  };

  const compteDe = (id: string) => p.comptes.find((c) => c.id === id);
  const bloque = creation || p.occupe;
  const ligneMessage = erreur ?? p.message;

  const champTexte = (champ: ChampTexte, libelle: string, attributs: Record<string, string | number | boolean>) => (
    <label class="talvik-comptes__champ">
      <span class="talvik-comptes__libelle">{libelle}</span>
      <input class="talvik-champ" name={champ} value={formulaire[champ]} onInput={changer(champ)} {...attributs} />
    </label>
  );

  return (
    <Carte classe="talvik-comptes">
      <form
        class="talvik-comptes__formulaire"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          void creer();
        }}
      >
        <h2 class="talvik-carte__titre">{TEXTES.titre}</h2>
        {ligneMessage !== null && ligneMessage !== '' && (
          <p class={erreur !== null ? 'talvik-notice talvik-notice--erreur' : 'talvik-notice'} role={erreur !== null ? 'alert' : 'status'}>
            {ligneMessage}
          </p>
        )}
        <div class="talvik-comptes__grille">
          {champTexte('nomComplet', TEXTES.nomComplet, { type: 'text', autocomplete: 'off' })}
          {champTexte('identifiant', TEXTES.identifiant, {
            type: 'text',
            autocomplete: 'off',
            autocapitalize: 'none',
            spellcheck: false,
          })}
          {champTexte('motDePasse', TEXTES.motDePasse, {
            type: 'password',
            autocomplete: 'new-password',
            placeholder: TEXTES.placeholderMotDePasse,
          })}
          {champTexte('pin', TEXTES.pin, {
            type: 'password',
            autocomplete: 'off',
            inputMode: 'numeric',
            pattern: '[0-9]*',
            maxLength: 6,
          })}
          <label class="talvik-comptes__champ">
            <span class="talvik-comptes__libelle">{TEXTES.role}</span>
            <select
              class="talvik-champ"
              name="role"
              value={formulaire.role}
              onChange={(e) => {
                const role = e.currentTarget.value as RoleCollaborateur;
                setFormulaire((f) => changerChampCollaborateur(f, 'role', role));
              }}
            >
              {OPTIONS_ROLE_COLLABORATEUR.map((o) => (
                <option key={o.valeur} value={o.valeur}>
                  {o.libelle}
                </option>
              ))}
            </select>
          </label>
          {champTexte('telephone', TEXTES.telephone, { type: 'tel', autocomplete: 'off', inputMode: 'tel' })}
          {champTexte('nomWifi', TEXTES.nomWifi, { type: 'text', autocomplete: 'off' })}
        </div>
        <div class="talvik-actions talvik-comptes__actions">
          {/* A real submit button, so Enter in any field creates the account too. */}
          <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={bloque}>
            <Icone nom="ajouter" />
            <span>{TEXTES.bouton}</span>
          </button>
        </div>
      </form>

      {p.sousLeFormulaire}

      <div class="talvik-comptes__table">
        <table class="talvik-table">
          <thead>
            <tr>
              <th scope="col">Identifiant</th>
              <th scope="col">Nom</th>
              <th scope="col">Rôle</th>
              <th scope="col">Premier accès</th>
              <th scope="col">Statut</th>
              <th scope="col">Actions</th>
            </tr>
          </thead>
          <tbody>
            {lignesTableComptes(p.comptes).map((ligne) => {
              const compte = compteDe(ligne.id);
              const classePremierAcces = CLASSE_PREMIER_ACCES[ligne.premierAcces];
              return (
                <tr key={ligne.id} class={ligne.statut === 'Révoqué' ? 'talvik-comptes__ligne--revoquee' : undefined}>
                  <td data-libelle="Identifiant" class="talvik-mono">
                    {ligne.identifiant}
                  </td>
                  <td data-libelle="Nom">{ligne.nom}</td>
                  <td data-libelle="Rôle">
                    <span class={classeRole(compte?.role ?? '')}>{ligne.role}</span>
                  </td>
                  <td data-libelle="Premier accès">
                    {classePremierAcces === null ? (
                      ligne.premierAcces
                    ) : (
                      <span class={`talvik-statut ${classePremierAcces}`}>{ligne.premierAcces}</span>
                    )}
                  </td>
                  <td data-libelle="Statut">
                    <span class={`talvik-statut ${ligne.statut === 'Actif' ? 'talvik-statut--vert' : 'talvik-statut--rouge'}`}>
                      {ligne.statut}
                    </span>
                  </td>
                  <td data-libelle="Actions" class="talvik-comptes__cellule-actions">
                    {ligne.actions === 'Maître' ? (
                      <span class="talvik-comptes__maitre">{ligne.actions}</span>
                    ) : (
                      compte !== undefined && (
                        <span class="talvik-comptes__boutons">
                          {ligne.actions.includes('inviter') && p.surInviter && (
                            <Bouton icone="qr" onClick={() => p.surInviter?.(compte)} desactive={p.occupe}>
                              Inviter (15 min)
                            </Bouton>
                          )}
                          {ligne.actions.includes('revoquer') && (
                            <Bouton genre="danger" icone="fermer" onClick={() => p.surRevoquer(compte)} desactive={p.occupe}>
                              Révoquer
                            </Bouton>
                          )}
                          {ligne.actions.includes('reactiver') && (
                            <Bouton icone="valider" onClick={() => p.surReactiver(compte)} desactive={p.occupe}>
                              Réactiver
                            </Bouton>
                          )}
                        </span>
                      )
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {p.sousLaTable}
    </Carte>
  );
}
