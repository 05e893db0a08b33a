// Page model of the date field and its calendar popup, mounted by the bench entry
// app/ui/champDate/harnaisChampDate.tsx.
import type { Locator, Page } from 'playwright-core';
import { ouvrirHarnais, paquetHarnais } from '../support/harnais.ts';

export interface ChampBanc {
  cle: string;
  libelle: string;
  libelleCourt?: string;
  valeur?: string;
  obligatoire?: boolean;
  erreurFormulaire?: string;
  largeur?: number;
}

export type Theme = 'clair' | 'sombre';

/** What the bench entry puts on window (its own declaration lives with the browser code). */
interface BancDate {
  monter(champs: ChampBanc[]): void;
  rapports: string[];
  echappementsVus: number;
  selecteurDateOuvert(): boolean;
  fermerSelecteurDate(): void;
}

declare global {
  interface Window {
    harnaisDate: BancDate;
  }
}

export class PageDate {
  constructor(readonly page: Page) {}

  async ouvrir(urlApplication: string, champs: ChampBanc[], theme: Theme = 'clair'): Promise<void> {
    await ouvrirHarnais(this.page, urlApplication, await paquetHarnais('app/ui/champDate/harnaisChampDate.tsx'));
    await this.page.evaluate(
      ([c, t]) => {
        if (t === 'sombre') document.documentElement.dataset.talvikTheme = 'sombre';
        window.harnaisDate.monter(c);
      },
      [champs, theme] as const,
    );
  }

  champ(libelle: string): ChampDateModele {
    return new ChampDateModele(this.page, libelle);
  }

  async rapports(): Promise<string[]> {
    return this.page.evaluate(() => [...window.harnaisDate.rapports]);
  }

  async echappementsVus(): Promise<number> {
    return this.page.evaluate(() => window.harnaisDate.echappementsVus);
  }

  async selecteurDateOuvert(): Promise<boolean> {
    return this.page.evaluate(() => window.harnaisDate.selecteurDateOuvert());
  }

  async demandeRetour(): Promise<void> {
    await this.page.evaluate(() => window.harnaisDate.fermerSelecteurDate());
  }

  horsDuChamp(): Locator {
    return this.page.getByText('Zone hors du champ');
  }
}

/** One date field, found by its full label (the calendar button's and the popup's name). */
export class ChampDateModele {
  constructor(
    readonly page: Page,
    readonly libelle: string,
  ) {}

  racine(): Locator {
    return this.page.locator('.talvik-date').filter({ has: this.boutonCalendrier() });
  }

  entree(): Locator {
    return this.racine().locator('input.talvik-date__entree');
  }

  erreur(): Locator {
    return this.racine().locator('.talvik-date__erreur');
  }

  boutonCalendrier(): Locator {
    return this.page.getByRole('button', { name: `Ouvrir le calendrier pour ${this.libelle}`, exact: true });
  }

  popup(): Locator {
    return this.page.getByRole('dialog', { name: `Calendrier ${this.libelle}`, exact: true });
  }

  listeMois(): Locator {
    return this.popup().getByRole('combobox', { name: 'Mois' });
  }

  listeAnnee(): Locator {
    return this.popup().getByRole('combobox', { name: 'Année' });
  }

  cellulesVides(): Locator {
    return this.popup().locator('.talvik-calendrier__vide');
  }

  jours(): Locator {
    return this.popup().locator('.talvik-calendrier__jour');
  }

  jourActif(): Locator {
    return this.popup().locator('.talvik-calendrier__jour[aria-current="true"]');
  }

  /** A day button by its spoken name, e.g. "5 novembre 2026". */
  jour(nom: string): Locator {
    return this.popup().getByRole('button', { name: nom, exact: true });
  }

  bouton(texte: string): Locator {
    return this.popup().getByRole('button', { name: texte, exact: true });
  }

  async ouvrirCalendrier(): Promise<void> {
    await this.boutonCalendrier().click();
    await this.popup().waitFor({ state: 'visible' });
  }

  async valeur(): Promise<string> {
    return this.entree().inputValue();
  }

  async selection(): Promise<[number | null, number | null]> {
    return this.entree().evaluate((e: HTMLInputElement) => [e.selectionStart, e.selectionEnd] as [number | null, number | null]);
  }
}
