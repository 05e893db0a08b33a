// The owner's cards on the dashboard: parts to buy again, vehicles due for service, amounts owed,
// then the charts (which the owner may hide). The figures come ready from the dashboard controller.
import { formaterMontant } from '../../domain/format/montants';
import { Bouton } from '../../ui/Bouton';
import { libelleAlerteStock } from '../alertes/reapprovisionnement';
import { TRANCHES_AGE } from '../creances/creances';
import { libelleEcart } from '../rappels/rappels';
import type { ResumeProprietaire } from './controleurTableau';
import { GraphiquesDuTableau } from './GraphiquesTableau';

export interface ProprietesCartesProprietaire {
  resume: ResumeProprietaire | null;
  devise: string;
  graphiquesMasques: boolean;
  occupe: boolean;
  surStocksBas: () => void;
  surListeReappro: () => void;
  surRappel: (id: string) => void;
  surCreances: () => void;
  surBasculerGraphiques: () => void;
}

export function CartesProprietaire(p: ProprietesCartesProprietaire) {
  const r = p.resume;
  if (!r) return null;
  const n = r.stocksBas.length;
  const { dus, aVerifier } = r.rappels;
  const c = r.creances;
  return (
    <>
      <div class="talvik-proprietaire">
        <article class={`talvik-carte-alerte${n > 0 ? ' talvik-carte-alerte--active' : ''}`} data-carte="stocks">
          <h2 class="talvik-carte-alerte__titre">Stock</h2>
          {n > 0 ? (
            <button type="button" class="talvik-lien-carte" onClick={p.surStocksBas} data-stocks-bas={n}>
              {libelleAlerteStock(n)}
            </button>
          ) : (
            <p class="talvik-carte-alerte__calme" data-stocks-bas={0}>Aucun article à réapprovisionner</p>
          )}
          {n > 0 && (
            <Bouton icone="document" onClick={p.surListeReappro} desactive={p.occupe}>
              Liste de réapprovisionnement
            </Bouton>
          )}
        </article>
        <article class={`talvik-carte-alerte${dus.length > 0 ? ' talvik-carte-alerte--active' : ''}`} data-carte="rappels">
          <h2 class="talvik-carte-alerte__titre">Rappels d’entretien</h2>
          {dus.length === 0 && <p class="talvik-carte-alerte__calme">Aucun entretien daté dans les 14 prochains jours</p>}
          {dus.length > 0 && (
            <ul class="talvik-rappels">
              {dus.map((v) => (
                <li key={v.id} class="talvik-rappel" data-rappel={v.id}>
                  <span class="talvik-rappel__texte">
                    <strong>{v.vehicule}</strong> — {v.client}
                    <span class={`talvik-rappel__ecart${v.ecartJours < 0 ? ' talvik-rappel__ecart--retard' : ''}`}>
                      {libelleEcart(v.ecartJours)} ({v.dateEcheance})
                    </span>
                  </span>
                  <Bouton icone="partage" onClick={() => p.surRappel(v.id)}>
                    Rappel WhatsApp
                  </Bouton>
                </li>
              ))}
            </ul>
          )}
          {aVerifier.length > 0 && (
            <>
              <h3 class="talvik-carte-alerte__sous-titre">À vérifier (kilométrage)</h3>
              <ul class="talvik-rappels talvik-rappels--verifier">
                {aVerifier.map((v) => (
                  <li key={v.id} data-verifier={v.id}>
                    {v.vehicule} — {v.client} : {v.echeance}
                  </li>
                ))}
              </ul>
            </>
          )}
        </article>
        <article class={`talvik-carte-alerte${c.total > 0 ? ' talvik-carte-alerte--active' : ''}`} data-carte="creances">
          <h2 class="talvik-carte-alerte__titre">Créances clients</h2>
          <p class="talvik-carte-alerte__montant" data-creances-total>
            {formaterMontant(c.total, p.devise)}
          </p>
          <p class="talvik-carte-alerte__detail">
            {c.clients.length} client{c.clients.length > 1 ? 's' : ''} à relancer
          </p>
          <dl class="talvik-tranches">
            {TRANCHES_AGE.map((t, i) => (
              <div key={t} data-tranche={i}>
                <dt>{t}</dt>
                <dd>{formaterMontant(c.parTranche[i], p.devise)}</dd>
              </div>
            ))}
          </dl>
          <Bouton icone="client" onClick={p.surCreances}>
            Voir les créances
          </Bouton>
        </article>
      </div>
      <div class="talvik-graphes__entete">
        <h2 class="talvik-sous-titre">Graphiques</h2>
        <Bouton onClick={p.surBasculerGraphiques}>{p.graphiquesMasques ? 'Afficher les graphiques' : 'Masquer les graphiques'}</Bouton>
      </div>
      {r.graphiques && !p.graphiquesMasques && <GraphiquesDuTableau g={r.graphiques} devise={p.devise} />}
    </>
  );
}
