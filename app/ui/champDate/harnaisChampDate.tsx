// Bench page for the browser tests of the date field, until a form screen carries it: mounts date
// fields with their own state in a form-like card on a bare page. Never imported by the app; the
// end-to-end support bundles it on its own (tests/e2e/support/harnais.ts).
import { render } from 'preact';
import { useState } from 'preact/hooks';
import '../theme.css';
import '../elements.css';
import '../composants.css';
import { ChampDate } from './ChampDate';
import { fermerSelecteurDate, selecteurDateOuvert } from './selecteurOuvert';

export interface ChampHarnais {
  cle: string;
  libelle: string;
  libelleCourt?: string;
  valeur?: string;
  obligatoire?: boolean;
  erreurFormulaire?: string;
  largeur?: number;
}

export interface HarnaisDate {
  /** Replaces the page's body with one form row holding these fields. */
  monter(champs: ChampHarnais[]): void;
  /** Every value reported by the fields, in order, as "<cle>=<valeur>". */
  rapports: string[];
  /** Escape key presses that reached the document. */
  echappementsVus: number;
  selecteurDateOuvert(): boolean;
  fermerSelecteurDate(): void;
}

declare global {
  interface Window {
    harnaisDate: HarnaisDate;
  }
}

function Champ({ champ, rapports }: { champ: ChampHarnais; rapports: string[] }) {
  const [valeur, setValeur] = useState(champ.valeur ?? '');
  return (
    <ChampDate
      cle={champ.cle}
      libelle={champ.libelle}
      libelleCourt={champ.libelleCourt}
      valeur={valeur}
      obligatoire={champ.obligatoire ?? false}
      erreurFormulaire={champ.erreurFormulaire}
      largeur={champ.largeur}
      surChangement={(v) => {
        rapports.push(`${champ.cle}=${v}`);
        setValeur(v);
      }}
    />
  );
}

const harnais: HarnaisDate = {
  rapports: [],
  echappementsVus: 0,
  selecteurDateOuvert,
  fermerSelecteurDate,
  monter(champs) {
    document.body.className = 'talvik-page';
    const racine = document.createElement('main');
    // The frame's content area, without the frame itself.
    racine.style.cssText =
      'width: 100%; max-width: var(--talvik-largeur-max); margin: 0 auto; padding: 20px var(--talvik-espace) 32px;';
    document.body.replaceChildren(racine);
    render(
      <section class="talvik-carte" aria-label="Fiche de test">
        <h1 class="talvik-carte__titre">Ordre de réparation</h1>
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: '12px' }}>
          {champs.map((c) => (
            <Champ key={c.cle} champ={c} rapports={harnais.rapports} />
          ))}
        </div>
        <p style={{ color: 'var(--talvik-text-muted)', margin: '16px 0 0' }}>Zone hors du champ</p>
      </section>,
      racine,
    );
  },
};

document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape') harnais.echappementsVus++;
});
window.harnaisDate = harnais;
