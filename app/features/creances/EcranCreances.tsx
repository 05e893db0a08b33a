// The "Créances clients" view: the totals by age, then each client owing money (longest owing
// first) with the unpaid orders, oldest first, the statement PDF and the WhatsApp reminder.
import { formaterMontant } from '../../domain/format/montants';
import { Bouton } from '../../ui/Bouton';
import { TRANCHES_AGE, type ResumeCreances } from './creances';

export interface ProprietesEcranCreances {
  resume: ResumeCreances | null;
  devise: string;
  occupe: boolean;
  surReleve: (cle: string) => void;
  surRelance: (cle: string) => void;
}

export function EcranCreances({ resume, devise, occupe, surReleve, surRelance }: ProprietesEcranCreances) {
  const m = (n: number) => formaterMontant(n, devise);
  return (
    <section class="talvik-creances" aria-labelledby="talvik-creances-titre">
      <h1 id="talvik-creances-titre" class="talvik-titre-page">
        Créances clients
      </h1>
      {!resume ? (
        <p class="talvik-creances__vide">Chargement…</p>
      ) : (
        <>
          <div class="talvik-creances__totaux">
            <div class="talvik-chiffre">
              <span class="talvik-chiffre__libelle">Total dû</span>
              <span class="talvik-chiffre__valeur" data-creances-total>
                {m(resume.total)}
              </span>
            </div>
            {TRANCHES_AGE.map((t, i) => (
              <div key={t} class="talvik-chiffre" data-tranche={i}>
                <span class="talvik-chiffre__libelle">{t}</span>
                <span class="talvik-chiffre__valeur">{m(resume.parTranche[i as 0 | 1 | 2 | 3])}</span>
              </div>
            ))}
          </div>
          {resume.clients.length === 0 && <p class="talvik-creances__vide">Aucune somme due : toutes les factures sont réglées.</p>}
          <ul class="talvik-creances__clients">
            {resume.clients.map((c) => (
              <li key={c.cle} class="talvik-creance" data-client={c.cle}>
                <div class="talvik-creance__entete">
                  <h2 class="talvik-creance__nom">{c.nom}</h2>
                  <strong class="talvik-creance__total" data-client-total>
                    {m(c.total)}
                  </strong>
                </div>
                <p class="talvik-creance__detail">
                  {c.telephone || 'Pas de téléphone sur la fiche client'} · plus ancienne : {c.ageMaxJours} j
                </p>
                <table class="talvik-table talvik-creance__factures">
                  <thead>
                    <tr>
                      <th scope="col">N° fiche</th>
                      <th scope="col">Date (âge)</th>
                      <th scope="col" class="talvik-cellule--droite">Reste dû</th>
                    </tr>
                  </thead>
                  <tbody>
                    {c.factures.map((f) => (
                      <tr key={f.id}>
                        <td class="talvik-cellule--insecable">{f.numero}</td>
                        <td class="talvik-cellule--insecable">
                          {f.date} ({f.ageJours} j)
                        </td>
                        <td class="talvik-cellule--droite talvik-cellule--insecable">{m(f.reste)}</td>
                      </tr>
                    ))}
                  </tbody>
                </table>
                <div class="talvik-actions">
                  <Bouton icone="document" onClick={() => surReleve(c.cle)} desactive={occupe}>
                    Relevé PDF
                  </Bouton>
                  <Bouton icone="partage" onClick={() => surRelance(c.cle)}>
                    Relance WhatsApp
                  </Bouton>
                </div>
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
