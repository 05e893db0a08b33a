// The offline help screen: the "Prise en main" tab, one tab per module built from the catalogue,
// "Ouvrir la Formation" and each module's "Ouvrir <module>".
import { useState } from 'preact/hooks';
import { CATALOGUE } from '../../domain/catalogue/modules';
import type { NomIcone } from '../../domain/icones/nomsIcones';
import { NOM_APPLICATION, NUMERO_SUPPORT } from '../../domain/identite';
import { Bouton } from '../../ui/Bouton';
import { Carte } from '../../ui/Carte';
import { Icone } from '../../ui/Icone';
import { CARTES_PRISE_EN_MAIN, documentAssocie, etapesModule, ONGLET_PRISE_EN_MAIN, type Texte } from './aide';

export interface ProprietesEcranAide {
  surOuvrirFormation: () => void;
  surOuvrirModule: (moduleId: string) => void;
}

function Rendu({ texte }: { texte: Texte }) {
  return <>{texte.map((s, i) => (typeof s === 'string' ? s : <strong key={i}>{s.gras}</strong>))}</>;
}

export function EcranAide(p: ProprietesEcranAide) {
  const [onglet, setOnglet] = useState<string>(ONGLET_PRISE_EN_MAIN);
  const module = CATALOGUE.find((m) => m.id === onglet);
  return (
    <section class="talvik-ecran" aria-labelledby="talvik-aide-titre">
      <Carte classe="talvik-aide">
        <div class="talvik-aide__tete">
          <div>
            <h1 id="talvik-aide-titre" class="talvik-titre-page">
              Aide interactive hors ligne — {NOM_APPLICATION}
            </h1>
            <p class="talvik-aide__sous-titre">
              Guide pas-à-pas disponible sans Internet · Assistance WhatsApp : <strong>{NUMERO_SUPPORT}</strong>
            </p>
          </div>
          <Bouton genre="principal" icone="formation" onClick={p.surOuvrirFormation}>
            Ouvrir la Formation
          </Bouton>
        </div>
        <div class="talvik-aide__onglets" role="tablist">
          {[{ id: ONGLET_PRISE_EN_MAIN, libelle: 'Prise en main', icone: undefined }, ...CATALOGUE.map((m) => ({ id: m.id, libelle: m.nomCourt || m.nom, icone: m.icone as NomIcone }))].map(
            (o) => (
              <button
                key={o.id}
                type="button"
                role="tab"
                aria-selected={onglet === o.id}
                class={`talvik-aide__onglet${onglet === o.id ? ' talvik-aide__onglet--actif' : ''}`}
                onClick={() => setOnglet(o.id)}
              >
                {o.icone && <Icone nom={o.icone} />}
                <span>{o.libelle}</span>
              </button>
            ),
          )}
        </div>
        <div role="tabpanel">
          {module ? (
            <div class="talvik-aide__carte">
              <h2 class="talvik-carte__titre">Module : {module.nom}</h2>
              <p>
                Objet géré : <strong>{module.objetCentral}</strong> · Document associé : <strong>{documentAssocie(module)}</strong>.
              </p>
              <ol class="talvik-aide__etapes">
                {etapesModule(module).map((etape, i) => (
                  <li key={i}>
                    <Rendu texte={etape} />
                  </li>
                ))}
              </ol>
              <Bouton genre="principal" icone={module.icone as NomIcone} onClick={() => p.surOuvrirModule(module.id)}>
                Ouvrir {module.nom}
              </Bouton>
            </div>
          ) : (
            CARTES_PRISE_EN_MAIN.map((c, i) => (
              <div key={c.titre} class="talvik-aide__carte">
                <h2 class="talvik-carte__titre">
                  {i + 1}. {c.titre}
                </h2>
                <p>
                  <Rendu texte={c.texte} />
                </p>
              </div>
            ))
          )}
        </div>
      </Carte>
    </section>
  );
}
