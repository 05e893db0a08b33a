// The collaborator's join screen: the invitation-code tab and the direct login tab, with the
// first-access block when the account must choose its own password and PIN. The rules and the
// requests live in the controller; the fields live here until they are sent.
import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';
import { NOM_APPLICATION } from '../../domain/identite';
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import { SAISIE_VIDE, TEXTES_REJOINDRE as T, type EtatRejoindre, type Onglet, type SaisieConnexion } from './connexion';
import { chiffresCode, type Detection } from './detection';

export interface ProprietesEcranRejoindre {
  etat: EtatRejoindre;
  detection: Detection | null;
  surOnglet(onglet: Onglet): void;
  surCode(code: string): void;
  surConnexion(saisie: SaisieConnexion): void;
  surIdentifiantModifie(): void;
}

const URL_LOGOS = `${import.meta.env.BASE_URL}medias/logos/`;

/** Keeps the field showing exactly what is kept, when a typed character is dropped. */
function filtrer(e: TargetedEvent<HTMLInputElement>, filtre: (t: string) => string): string {
  const champ = e.currentTarget;
  const valeur = filtre(champ.value);
  if (champ.value !== valeur) champ.value = valeur;
  return valeur;
}

export function EcranRejoindre(p: ProprietesEcranRejoindre) {
  const { etat } = p;
  const [code, setCode] = useState(() => chiffresCode(p.detection?.inviteParam ?? ''));
  const [saisie, setSaisie] = useState<SaisieConnexion>(SAISIE_VIDE);
  const identifiant = etat.codeRejoint !== '' ? etat.identifiant : saisie.identifiant;
  const info = p.detection?.info;
  const sousTitre = info ? `${info.app_nom || NOM_APPLICATION} · ${info.structure_nom}` : T.reseauParDefaut;

  const champ = (cle: keyof SaisieConnexion, filtre?: (t: string) => string) => (e: TargetedEvent<HTMLInputElement>) => {
    const valeur = filtre ? filtrer(e, filtre) : e.currentTarget.value;
    setSaisie((s) => ({ ...s, [cle]: valeur }));
    if (cle === 'identifiant') p.surIdentifiantModifie();
  };

  const soumettreCode = (e: Event) => {
    e.preventDefault();
    p.surCode(code);
  };
  const soumettreConnexion = (e: Event) => {
    e.preventDefault();
    p.surConnexion({ ...saisie, identifiant });
  };

  const ligne = (libelle: string, entree: preact.JSX.Element) => (
    <label class="talvik-acces-compte__champ">
      <span class="talvik-acces-compte__libelle">{libelle}</span>
      {entree}
    </label>
  );
  const pin = (cle: keyof SaisieConnexion, libelle: string) =>
    ligne(
      libelle,
      <input
        class="talvik-champ talvik-acces-compte__pin"
        name={cle}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        maxLength={6}
        placeholder="••••••"
        value={saisie[cle]}
        onInput={champ(cle, chiffresCode)}
      />,
    );
  const motDePasse = (cle: keyof SaisieConnexion, libelle: string) =>
    ligne(
      libelle,
      <input class="talvik-champ" name={cle} type="password" autoComplete="off" value={saisie[cle]} onInput={champ(cle)} />,
    );

  return (
    <div class="talvik-acces-compte">
      <Carte classe="talvik-acces-compte__carte talvik-rejoindre">
        <header class="talvik-acces-compte__tete">
          <div class="talvik-acces-compte__logos">
            <img class="talvik-acces-compte__logo" src={`${URL_LOGOS}talvik-garolan-pro-marque.svg`} alt={`Logo ${NOM_APPLICATION}`} width={56} height={56} />
            <span class="talvik-acces-compte__marque">
              <img src={`${URL_LOGOS}talvik-editeur.svg`} alt="Logo officiel TALVIK" height={28} />
            </span>
          </div>
          <h1 class="talvik-acces-compte__titre">{etat.onglet === 'code' ? T.titreCode : T.titreConnexion}</h1>
          <p class="talvik-acces-compte__sous-titre">{sousTitre}</p>
        </header>
        <div class="talvik-rejoindre__onglets" role="tablist">
          {(
            [
              ['code', T.ongletCode, 'equipe'],
              ['connexion', T.ongletConnexion, 'cadenas'],
            ] as const
          ).map(([id, libelle, icone]) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={etat.onglet === id}
              class={`talvik-rejoindre__onglet${etat.onglet === id ? ' talvik-rejoindre__onglet--actif' : ''}`}
              onClick={() => p.surOnglet(id)}
            >
              <Icone nom={icone} />
              <span>{libelle}</span>
            </button>
          ))}
        </div>
        {etat.info && (
          <p class="talvik-rejoindre__info" role="status">
            {etat.info}
          </p>
        )}
        {etat.erreur && (
          <p class="talvik-rejoindre__erreur" role="alert">
            {etat.erreur}
          </p>
        )}
        {etat.onglet === 'code' ? (
          // Keyed: reusing the code field's element for the identifier would carry its maxlength over.
          <form key="code" class="talvik-acces-compte__formulaire" onSubmit={soumettreCode} noValidate>
            <p class="talvik-rejoindre__consigne">{T.consigneCode}</p>
            {ligne(
              T.champCode,
              <input
                class="talvik-champ talvik-acces-compte__pin"
                name="code"
                inputMode="numeric"
                autoComplete="one-time-code"
                maxLength={6}
                placeholder="000000"
                value={code}
                onInput={(e) => setCode(filtrer(e, chiffresCode))}
              />,
            )}
            <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={etat.occupe}>
              <span>{etat.occupe ? T.verification : T.boutonCode}</span>
            </button>
          </form>
        ) : (
          <form key="connexion" class="talvik-acces-compte__formulaire" onSubmit={soumettreConnexion} noValidate>
            {etat.nom !== '' && (
              <p class="talvik-rejoindre__consigne">
                Collaborateur : <strong>{etat.nom}</strong>
              </p>
            )}
            {ligne(
              T.champIdentifiant,
              <input
                class="talvik-champ"
                name="identifiant"
                autoComplete="username"
                autoCapitalize="none"
                readOnly={etat.codeRejoint !== ''}
                value={identifiant}
                onInput={champ('identifiant')}
              />,
            )}
            {etat.aMotDePasse && motDePasse('motDePasse', etat.premierAcces ? T.mdpInitial : T.mdpPersonnel)}
            {pin('pin', etat.premierAcces ? T.pinInitial : T.pinPersonnel)}
            {etat.premierAcces && (
              <fieldset class="talvik-rejoindre__premier-acces">
                <legend>{T.blocPremierAcces}</legend>
                {motDePasse('nouveauMotDePasse', T.nouveauMdp)}
                {motDePasse('confirmationMotDePasse', T.confirmerMdp)}
                {pin('nouveauPin', T.nouveauPin)}
                {pin('confirmationPin', T.confirmerPin)}
              </fieldset>
            )}
            <button type="submit" class="talvik-bouton talvik-bouton--principal" disabled={etat.occupe}>
              <Icone nom="cadenas" />
              <span>{etat.occupe ? T.authentification : etat.premierAcces ? T.boutonPremierAcces : T.boutonConnexion}</span>
            </button>
          </form>
        )}
      </Carte>
    </div>
  );
}
