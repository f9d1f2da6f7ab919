import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The page icon lives with the other icon files in icons/; this serves it at
// "/vexa_icon.svg" in development and writes it beside index.html in the build.
const iconFile = fileURLToPath(new URL('../icons/vexa_icon.svg', import.meta.url));
function appIcon(): Plugin {
  return {
    name: 'vexa-app-icon',
    configureServer(server) {
      server.middlewares.use('/vexa_icon.svg', (_req, res) => {
        res.setHeader('Content-Type', 'image/svg+xml');
        res.end(readFileSync(iconFile));
      });
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'vexa_icon.svg', source: readFileSync(iconFile) });
    },
  };
}

// The bundle is served from the root of the host's own origin (the window's
// custom scheme or `vexa serve`), so every asset path is absolute under "/".
export default defineConfig({
  plugins: [react(), appIcon()],
  base: '/',
  publicDir: false,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // One module script and one style sheet: the host embeds every file.
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
  test: {
    include: ['shell/**/*.test.ts', 'pages/**/*.test.ts', 'shared/**/*.test.ts'],
    environment: 'node',
  },
});
