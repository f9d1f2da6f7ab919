import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The bundle is served from the root of the host's own origin (the window's
// custom scheme or `vexa serve`), so every asset path is absolute under "/".
export default defineConfig({
  plugins: [react()],
  base: '/',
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
