// Shared by the browser and window tests: where the built programs are, a
// fresh data folder, and `vexa serve` started on it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

export const root = resolve(import.meta.dirname, '../..');
const buildDir = process.env.VEXA_BUILD_DIR ? resolve(process.env.VEXA_BUILD_DIR) : join(root, 'build');
export const vexaBinary = join(buildDir, 'vexa');
export const selfTestBinary = join(buildDir, 'vexa_selftest');

// The tests use the front end's own tool chain (ui/node_modules).
export const uiRequire = createRequire(join(root, 'ui', 'package.json'));

/** Collects clean-up steps and runs them, last first. */
export class Cleanup {
  #steps = [];
  add(step) {
    this.#steps.push(step);
  }
  async run() {
    while (this.#steps.length > 0) await this.#steps.pop()();
  }
}

export function tempDir(cleanup, prefix = 'vexa-test-') {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  cleanup.add(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

/**
 * Starts `vexa serve` on a fresh data folder; resolves {url, origin, token, port}.
 * `binary` picks the program (the test build, vexa_selftest, for what only it
 * takes from the environment) and `env` adds to the inherited environment.
 */
export async function startServe(cleanup, { binary = vexaBinary, env = {} } = {}) {
  const data = tempDir(cleanup, 'vexa-serve-');
  const child = spawn(binary, ['--data-dir', data, 'serve'], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, ...env },
  });
  const ended = new Promise((ok) => child.once('exit', ok));
  cleanup.add(async () => {
    child.kill('SIGTERM');
    await ended;
  });
  const firstLine = await new Promise((ok, fail) => {
    child.once('error', fail);
    child.once('exit', (code) => fail(new Error(`vexa serve ended early with ${code}`)));
    createInterface({ input: child.stdout }).once('line', ok);
  });
  const match = /^http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]{32})$/.exec(firstLine);
  if (!match) throw new Error(`unexpected address line: ${firstLine}`);
  const port = Number(match[1]);
  return { url: firstLine, origin: `http://127.0.0.1:${port}`, port, token: match[2], data };
}
