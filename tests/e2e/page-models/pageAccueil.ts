// Page model of the start of the app: loading notice, header, dashboard and footer.
import type { Locator, Page } from 'playwright-core';
import { installerSiNecessaire } from '../../support/installation.ts';

export const TEXTE_CHARGEMENT = 'Chargement de TALVIK Garolan Pro...';

export class PageAccueil {
  constructor(
    readonly page: Page,
    private readonly base: string,
  ) {}

  url(chemin = '/'): string {
    return new URL(chemin, this.base).href;
  }

  async ouvrir(chemin = '/'): Promise<void> {
    await this.page.goto(this.url(chemin));
    await installerSiNecessaire(this.page);
    await this.attendreTableau();
  }

  chargement(): Locator {
    return this.page.getByRole('status').filter({ hasText: TEXTE_CHARGEMENT });
  }

  titreTableau(): Locator {
    return this.page.getByRole('heading', { level: 1, name: /^Tableau de bord/ });
  }

  titreEntete(): Locator {
    return this.page.locator('header.talvik-entete');
  }

  logoEntete(): Locator {
    return this.page.locator('header.talvik-entete .talvik-entete__logo');
  }

  accesModules(): Locator {
    return this.page.locator('.talvik-acces-rapide .talvik-acces__nom');
  }

  async attendreTableau(): Promise<void> {
    await this.titreTableau().waitFor({ state: 'visible', timeout: 10_000 });
  }

  async libellesModules(): Promise<string[]> {
    return (await this.accesModules().allTextContents()).map((t) => t.trim());
  }

  /** True when the page is wider than the window, i.e. the layout forces a horizontal scroll. */
  async deborde(): Promise<boolean> {
    return this.page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
  }
}
