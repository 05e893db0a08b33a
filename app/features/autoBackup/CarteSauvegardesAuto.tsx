// The settings card of the automatic backups: on or off, when (at closing, every N hours), how many
// files are kept, the folder, and a run on demand. The phrase itself is typed in the dialog only.
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import type { EtatAuto } from './controleurSauvegardeAuto';
import { CONSERVER_MAX, CONSERVER_MIN, INTERVALLES_HEURES, dateLisible, type ReglagesAuto } from './regles';
import './sauvegardeAuto.css';

export interface ProprietesCarteSauvegardesAuto {
  etat: EtatAuto;
  occupe: boolean;
  surActiver: () => void;
  surDesactiver: () => void;
  surPhrase: () => void;
  surReglages: (changement: Partial<Pick<ReglagesAuto, 'aLaFermeture' | 'intervalleHeures' | 'conserver'>>) => void;
  surMaintenant: () => void;
}

const libelleIntervalle = (h: number, fermeture: boolean) =>
  h > 0 ? `Toutes les ${h} heures` : fermeture ? 'Jamais (seulement à la fermeture)' : 'Jamais';

export function CarteSauvegardesAuto({ etat, occupe, ...p }: ProprietesCarteSauvegardesAuto) {
  const r = etat.reglages;
  const inactif = occupe || etat.enCours || !r.activees;
  return (
    <Carte classe="talvik-docparam talvik-sauvegarde-auto">
      <h2 class="talvik-carte__titre">Sauvegardes automatiques chiffrées</h2>
      <p class="talvik-docparam__texte">
        Une sauvegarde chiffrée (AES-256-GCM), identique à celle de « Exporter sauvegarde », est écrite dans un dossier
        dédié puis relue et déchiffrée pour la vérifier. La phrase secrète est demandée une fois par session et n’est
        jamais enregistrée : sans elle, aucune sauvegarde ne peut être restaurée.
      </p>
      {!etat.disponible ? (
        <p class="talvik-docparam__texte">Disponible dans l’application de bureau, sur l’appareil principal.</p>
      ) : (
        <>
          <div class="talvik-sauvegarde-auto__reglages">
            {etat.fermetureGeree ? (
              <label class="talvik-sauvegarde-auto__coche">
                <input
                  type="checkbox"
                  name="aLaFermeture"
                  checked={r.aLaFermeture}
                  disabled={inactif}
                  onChange={(e) => p.surReglages({ aLaFermeture: e.currentTarget.checked })}
                />
                <span>À la fermeture de l’application</span>
              </label>
            ) : (
              <p class="talvik-sauvegarde-auto__note">
                Dans le navigateur, la fermeture de l’onglet ne peut pas attendre une sauvegarde : elles se font pendant
                l’utilisation.
              </p>
            )}
            <label class="talvik-sauvegarde-auto__champ">
              <span>Pendant l’utilisation</span>
              <select
                class="talvik-saisie"
                name="intervalleHeures"
                value={String(r.intervalleHeures)}
                disabled={inactif}
                onChange={(e) => p.surReglages({ intervalleHeures: Number(e.currentTarget.value) })}
              >
                {INTERVALLES_HEURES.map((h) => (
                  <option key={h} value={String(h)}>
                    {libelleIntervalle(h, etat.fermetureGeree)}
                  </option>
                ))}
              </select>
            </label>
            <label class="talvik-sauvegarde-auto__champ">
              <span>Fichiers conservés</span>
              <input
                class="talvik-saisie"
                type="number"
                name="conserver"
                min={CONSERVER_MIN}
                max={CONSERVER_MAX}
                step={1}
                value={r.conserver}
                disabled={inactif}
                onChange={(e) => p.surReglages({ conserver: Number(e.currentTarget.value) })}
              />
            </label>
          </div>
          {etat.dossier && (
            <p class="talvik-sauvegarde-auto__dossier">
              Dossier : <span class="talvik-mono">{etat.dossier}</span>
            </p>
          )}
          {etat.verifiee && (
            <p class="talvik-sauvegarde-auto__dossier">
              Dernière vérifiée : {dateLisible(etat.verifiee.date)} — <span class="talvik-mono">{etat.verifiee.nom}</span>
            </p>
          )}
          <div class="talvik-actions">
            {r.activees ? (
              <>
                {etat.phrasePrete ? (
                  <Bouton genre="principal" onClick={p.surMaintenant} desactive={occupe || etat.enCours}>
                    Sauvegarder maintenant
                  </Bouton>
                ) : (
                  <Bouton genre="principal" onClick={p.surPhrase} desactive={occupe}>
                    Saisir la phrase secrète
                  </Bouton>
                )}
                <Bouton onClick={p.surDesactiver} desactive={occupe || etat.enCours}>
                  Désactiver
                </Bouton>
              </>
            ) : (
              <Bouton genre="principal" onClick={p.surActiver} desactive={occupe}>
                Activer les sauvegardes automatiques
              </Bouton>
            )}
          </div>
        </>
      )}
    </Carte>
  );
}
