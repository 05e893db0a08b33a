// The journal screen: verify the chain, and the table of the newest entries (a block per entry on a
// phone, where five columns cannot fit).
import { Bouton } from '../../ui/Bouton';
import './journal.css';
import { ACTION_VERIFIER_JOURNAL } from './controleurJournal';
import {
  COLONNES_JOURNAL,
  TITRE_JOURNAL,
  ligneJournal,
  type IssueVerification,
} from './ecranJournal';
import type { EntreeJournal } from '../../domain/store/journal';

export interface ProprietesJournal {
  entrees: readonly EntreeJournal[];
  verification: IssueVerification | null;
  occupe: boolean;
  surVerifier: () => void;
}

export function EcranJournal({ entrees, verification, occupe, surVerifier }: ProprietesJournal) {
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-journal-titre">
      <div class="talvik-ecran__tete">
        <h1 id="talvik-journal-titre" class="talvik-titre-page">
          {TITRE_JOURNAL}
        </h1>
        <Bouton genre="principal" icone={ACTION_VERIFIER_JOURNAL.icone} onClick={surVerifier} desactive={occupe}>
          {ACTION_VERIFIER_JOURNAL.libelle}
        </Bouton>
      </div>
      {verification &&
        (verification.anomalie ? (
          <p class="talvik-info talvik-info--erreur" role="alert">
            {verification.texte}
          </p>
        ) : (
          <p class="talvik-info" role="status">
            {verification.texte}
          </p>
        ))}
      <div class="talvik-table-defilante">
        <table class="talvik-table talvik-table--journal">
          <thead>
            <tr>
              {COLONNES_JOURNAL.map((c) => (
                <th key={c} scope="col">
                  {c}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {entrees.map(ligneJournal).map((l) => (
              <tr key={l.id}>
                <td class="talvik-journal__horodatage">{l.horodatage}</td>
                <td class="talvik-journal__utilisateur" data-libelle={COLONNES_JOURNAL[1]}>
                  {l.utilisateur}
                </td>
                <td class="talvik-journal__action">{l.action}</td>
                <td class="talvik-journal__cible" data-libelle={COLONNES_JOURNAL[3]}>
                  {l.cible}
                </td>
                <td class="talvik-mono talvik-journal__empreinte">{l.empreinte}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
