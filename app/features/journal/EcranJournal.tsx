// The journal screen: verify the chain, and the table of the newest entries.
import { Bouton } from '../../ui/Bouton';
import { ACTION_VERIFIER_JOURNAL } from './controleurJournal';
import {
  COLONNES_JOURNAL,
  TITRE_JOURNAL,
  ligneJournal,
} from './ecranJournal';
import type { EntreeJournal } from '../../domain/store/journal';

export interface ProprietesJournal {
  entrees: readonly EntreeJournal[];
  verification: string | null;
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
      {verification && (
        <p class="talvik-info" role="status">
          {verification}
        </p>
      )}
      <div class="talvik-table-defilante">
        <table class="talvik-table">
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
                <td>{l.horodatage}</td>
                <td>{l.utilisateur}</td>
                <td>{l.action}</td>
                <td>{l.cible}</td>
                <td class="talvik-mono">{l.empreinte}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
