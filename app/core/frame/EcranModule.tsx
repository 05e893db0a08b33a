// A module's screen until its workspace lands: its name, what one record is and how many there are.
import { trouverModule } from '../catalogue/recherche';

export function EcranModule({ moduleId, compte }: { moduleId: string; compte: number }) {
  const module = trouverModule(moduleId);
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-module-titre">
      <h1 id="talvik-module-titre" class="talvik-titre-page">
        {module.nom}
      </h1>
      <p>
        {compte} fiche(s) « {module.objetCentral} » enregistrée(s).
      </p>
    </section>
  );
}
