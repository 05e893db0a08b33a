// UI build and unit-test set-up. assets/ is the Vite root: its index.html is the page, and every
// other file in it is copied into dist/ unchanged, at the same path, because the host and the
// Wi-Fi server serve fixed URLs (/favicon.svg, /icones/*.svg, /medias/...).
import { execFile } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import { join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import preact from '@preact/preset-vite';
import { defineConfig, type Plugin } from 'vitest/config';

const racine = fileURLToPath(new URL('.', import.meta.url));
const dossierAssets = join(racine, 'assets');

async function fichiersSous(dossier: string): Promise<string[]> {
  const entrees = await readdir(dossier, { withFileTypes: true, recursive: true });
  return entrees.filter((e) => e.isFile()).map((e) => join(e.parentPath, e.name));
}

// index.html names its entry /app/shell/main.tsx; the UI sources sit beside assets/, not inside the root.
function sourcesApplication(): Plugin {
  return {
    name: 'talvik-sources-application',
    enforce: 'pre',
    resolveId(id) {
      return id.startsWith('/app/') ? join(racine, id) : null;
    },
  };
}

// The PDF generator's four Roboto files, from the system's font package, served under /polices/.
const DOSSIER_ROBOTO = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF';
const POLICES_ROBOTO = ['Roboto-Regular.ttf', 'Roboto-Medium.ttf', 'Roboto-Italic.ttf', 'Roboto-MediumItalic.ttf'];

function copierPolices(): Plugin {
  return {
    name: 'talvik-polices-pdf',
    apply: 'build',
    async generateBundle() {
      for (const nom of POLICES_ROBOTO) {
        this.emitFile({ type: 'asset', fileName: `polices/${nom}`, source: await readFile(join(DOSSIER_ROBOTO, nom)) });
      }
    },
  };
}

function copierAssetsStatiques(): Plugin {
  return {
    name: 'talvik-assets-statiques',
    apply: 'build',
    async generateBundle() {
      for (const chemin of await fichiersSous(dossierAssets)) {
        const nom = relative(dossierAssets, chemin).split(sep).join('/');
        if (nom === 'index.html') continue;
        this.emitFile({ type: 'asset', fileName: nom, source: await readFile(chemin) });
      }
    },
  };
}

// The issuer's logo, signature and stamp are drawn as SVG and rasterised here to the PNG files the
// certificates embed (the PDF generator draws PNG and JPEG), by librsvg's rsvg-convert.
const DOSSIER_EMETTEUR = 'medias/emetteur';

function rasteriserEmetteur(): Plugin {
  return {
    name: 'talvik-visuels-emetteur',
    apply: 'build',
    async generateBundle() {
      for (const chemin of await fichiersSous(join(dossierAssets, DOSSIER_EMETTEUR))) {
        if (!chemin.endsWith('.svg')) continue;
        let png: Buffer;
        try {
          ({ stdout: png } = await promisify(execFile)('rsvg-convert', ['--format', 'png', chemin], {
            encoding: 'buffer',
            maxBuffer: 16 << 20,
          }));
        } catch (raison) {
          throw new Error(`rsvg-convert (paquet librsvg2-bin) n'a pas converti ${chemin} : ${String(raison)}`);
        }
        const nom = relative(dossierAssets, chemin).split(sep).join('/').replace(/\.svg$/, '.png');
        this.emitFile({ type: 'asset', fileName: nom, source: png });
      }
    },
  };
}

export default defineConfig({
  root: dossierAssets,
  // Absolute URLs: the same build answers at talvik://app/ and at deep links such as /rejoindre-equipe/x.
  base: '/',
  publicDir: false,
  plugins: [sourcesApplication(), preact(), copierAssetsStatiques(), copierPolices(), rasteriserEmetteur()],
  worker: { format: 'es' },
  build: {
    outDir: join(racine, 'dist'),
    emptyOutDir: true,
    assetsDir: 'app',
    // Both engines that show the UI know modulepreload; the polyfill would only add code.
    modulePreload: { polyfill: false },
    // Inlined assets would need data: URLs in more places than the page policy allows.
    assetsInlineLimit: 0,
    reportCompressedSize: false,
  },
  test: {
    root: racine,
    include: ['app/**/*.test.{ts,tsx}'],
    environment: 'node',
  },
});
