// Renders assets/favicon.svg into the PNG application icons (256 and 512 px) with the system Chromium,
// so the PNGs are drawn by the same engine that shows the SVG. Run once after changing the favicon.
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..');
const svg = (await readFile(join(racine, 'assets', 'favicon.svg'))).toString('base64');

const navigateur = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  for (const taille of [256, 512]) {
    const page = await navigateur.newPage({ viewport: { width: taille, height: taille } });
    await page.setContent(
      `<body style="margin:0"><img style="display:block;width:${taille}px;height:${taille}px" ` +
        `src="data:image/svg+xml;base64,${svg}"></body>`,
    );
    await page.locator('img').evaluate((img) => img.decode());
    await page.screenshot({ path: join(racine, 'assets', `icon-${taille}.png`), omitBackground: true });
    await page.close();
  }
} finally {
  await navigateur.close();
}
console.log('assets/icon-256.png et assets/icon-512.png rendus');
