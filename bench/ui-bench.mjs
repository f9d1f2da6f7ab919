// What the browser benchmarks share: their command-line options, the
// large-shop data folder (made by the host benchmark's generator when it is
// missing), `vexa serve` on a folder, host calls through it, and the report
// of medians against the one-second goal.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { createInterface } from 'node:readline';

const require = createRequire(new URL('../ui/package.json', import.meta.url));
export const { chromium } = require('playwright-core');

export const GOAL_MS = 1000;

/** The value of `--name VALUE`, else the fallback. */
export function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

/** --vexa, --dir, --bench and --runs, resolved. */
export function benchOptions() {
  const vexa = path.resolve(option('vexa', 'build/vexa'));
  return {
    vexa,
    dir: path.resolve(option('dir', '/tmp/vexa-large-shop')),
    benchBin: path.resolve(option('bench', path.join(path.dirname(vexa), 'bench', 'vexa_bench'))),
    runs: Number(option('runs', '5')),
  };
}

/** Makes the large shop in `dir` with the generator (fixed seed) unless it is there already. */
export function ensureLargeShop(dir, benchBin) {
  if (existsSync(path.join(dir, 'vexa.db'))) return;
  console.log(`generating the large shop in ${dir} with ${benchBin} ...`);
  // The generator also times the host's commands and fails when those miss
  // their goals; the data folder is what counts here.
  spawnSync(benchBin, ['--dir', dir, '--runs', '1'], { stdio: 'inherit' });
  if (!existsSync(path.join(dir, 'vexa.db'))) throw new Error(`${benchBin} made no database in ${dir}`);
}

/**
 * Starts `vexa serve` on a data folder. Resolves with the address to open,
 * `call` (a command through the same server; rejects with the host's text)
 * and `stop`.
 */
export async function serve(vexa, dir) {
  const child = spawn(vexa, ['--data-dir', dir, 'serve'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const ended = new Promise((ok) => child.once('exit', ok));
  const url = await new Promise((ok, fail) => {
    child.once('exit', (code) => fail(new Error(`vexa serve ended (${code})`)));
    createInterface({ input: child.stdout }).once('line', (line) => ok(line.trim()));
  });
  const address = new URL(url);
  async function call(cmd, args = {}) {
    const response = await fetch(`${address.origin}/api/call`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Vexa-Token': address.searchParams.get('token') },
      body: JSON.stringify({ cmd, args }),
    });
    const answer = await response.json();
    if ('error' in answer) throw answer.error;
    return answer.ok;
  }
  return {
    url,
    call,
    stop: async () => {
      child.kill('SIGTERM');
      await ended;
    },
  };
}

/** Milliseconds an async action takes. */
export async function timed(action) {
  const t0 = performance.now();
  await action();
  return performance.now() - t0;
}

/** Collects the figures of repeated runs and prints their medians against the goal. */
export class Figures {
  #figures = new Map();

  note(label, ms) {
    this.#figures.set(label, [...(this.#figures.get(label) ?? []), ms]);
  }

  report(runs) {
    console.log(`\nmedians of ${runs} runs (goal: usable within ${GOAL_MS} ms)\n`);
    let slow = 0;
    for (const [label, ms] of this.#figures) {
      const m = [...ms].sort((a, b) => a - b)[Math.floor(ms.length / 2)];
      if (m > GOAL_MS) slow += 1;
      console.log(`${label.padEnd(32)} ${m.toFixed(0).padStart(6)} ms  ${m <= GOAL_MS ? 'ok' : 'SLOW'}`);
    }
    return slow;
  }
}
