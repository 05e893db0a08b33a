// Page model of the shell once started: menu, header, dashboard counts, settings and journal.
import type { Locator, Page } from 'playwright-core';

export class PageCoquille {
  constructor(readonly page: Page) {}

  titreEntete(): Locator {
    return this.page.locator('.talvik-entete__titre');
  }

  /** An entry of the side bar (tablet and wide layouts). */
  entreeMenu(libelle: string): Locator {
    return this.page.locator('nav.talvik-laterale').getByRole('button', { name: libelle, exact: true });
  }

  bouton(libelle: string): Locator {
    return this.page.getByRole('button', { name: libelle, exact: true });
  }

  notice(): Locator {
    // The settings screen shows its notice in a closable card; other screens above the screen.
    return this.page.locator('.talvik-info--fermable, .talvik-notice');
  }

  async comptesModules(): Promise<Record<string, string>> {
    return this.page.locator('.talvik-badge[data-module]').evaluateAll((noeuds) =>
      Object.fromEntries(noeuds.map((n) => [n.getAttribute('data-module') ?? '', n.textContent ?? ''])),
    );
  }

  total(): Locator {
    return this.page.locator('[data-total]');
  }

  lignesJournal(): Locator {
    return this.page.locator('table.talvik-table tbody tr');
  }

  infoVerification(): Locator {
    return this.page.locator('.talvik-info');
  }
}
