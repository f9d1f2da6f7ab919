// Browser benchmark of the stock and records pages on the large-shop data:
// how long after a click each page (or tab) is usable, that is, its table
// shows rows and no loading indicator spins, and how fast the search and the
// sorting answer. Runs the real front end from `vexa serve` in Debian's
// Chromium; the goal is one second for every figure.
//
//   node bench/ui-pages.mjs --vexa build/vexa --dir /tmp/large-shop [--bench build/vexa_bench] [--runs 5]
//
// The data folder is made by the host benchmark's generator (`vexa_bench
// --dir DIR`, seed fixed) when it holds no database yet; --bench names that
// program.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(new URL('../ui/package.json', import.meta.url));
const { chromium } = require('playwright-core');

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const vexa = path.resolve(option('vexa', 'build/vexa'));
const dir = path.resolve(option('dir', '/tmp/vexa-large-shop'));
const benchBin = path.resolve(option('bench', path.join(path.dirname(vexa), 'vexa_bench')));
const runs = Number(option('runs', '5'));
const GOAL_MS = 1000;

if (!existsSync(path.join(dir, 'vexa.db'))) {
  console.log(`generating the large shop in ${dir} with ${benchBin} ...`);
  const made = spawnSync(benchBin, ['--dir', dir, '--runs', '1'], { stdio: 'inherit' });
  if (made.status !== 0) throw new Error(`${benchBin} failed`);
}

/** Starts `vexa serve` on the data folder; resolves with the process and the address it prints. */
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn(vexa, ['--data-dir', dir, 'serve'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve({ child, url: line.trim() });
    });
    child.on('exit', (code) => reject(new Error(`vexa serve ended (${code})`)));
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Usable: the visible table has rows and nothing spins.
async function usable(page, panel) {
  await page.waitForFunction((sel) => {
    const root = document.querySelector(sel);
    if (!root) return false;
    return root.querySelector('.ant-table-row') !== null && root.querySelector('.ant-spin-spinning') === null;
  }, panel);
}

async function timed(action) {
  const t0 = performance.now();
  await action();
  return performance.now() - t0;
}

const { child, url } = await serve();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const figures = new Map();
const note = (label, ms) => figures.set(label, [...(figures.get(label) ?? []), ms]);

try {
  for (let run = 0; run < runs; run++) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(url);
    await page.getByRole('menuitem', { name: '库存' }).waitFor();

    note('库存: page shown', await timed(async () => {
      await page.getByRole('menuitem', { name: '库存' }).click();
      await usable(page, '.app-content');
    }));
    const rowCount = () => page.locator('.app-content .ant-table-row').count();
    const before = await rowCount();
    note('库存: search typed', await timed(async () => {
      await page.getByPlaceholder('搜索品名 / 条形码').fill('00012');
      await page.waitForFunction((n) => document.querySelectorAll('.app-content .ant-table-row').length !== n, before);
    }));
    await page.getByPlaceholder('搜索品名 / 条形码').fill('');
    note('库存: sort by stock', await timed(async () => {
      const first = await page.locator('.app-content .ant-table-row').first().textContent();
      await page.locator('.ant-table-column-title', { hasText: '库存' }).click();
      await page.waitForFunction(
        (t) => document.querySelector('.app-content .ant-table-row')?.textContent !== t,
        first,
      );
    }));

    note('记录: 采购记录 shown', await timed(async () => {
      await page.getByRole('menuitem', { name: '记录' }).click();
      await usable(page, '.ant-tabs-tabpane-active');
    }));
    note('记录: 入库记录 shown', await timed(async () => {
      await page.getByRole('tab', { name: '入库记录' }).click();
      await usable(page, '.ant-tabs-tabpane-active');
    }));
    note('记录: search typed', await timed(async () => {
      const n = await page.locator('.ant-tabs-tabpane-active .ant-table-row').count();
      await page.getByPlaceholder('搜索', { exact: true }).fill('手动');
      await page.waitForFunction(
        (k) => document.querySelectorAll('.ant-tabs-tabpane-active .ant-table-row').length !== k,
        n,
      );
    }));
    await page.getByPlaceholder('搜索', { exact: true }).fill('');
    await page.getByRole('tab', { name: '采购记录' }).click();
    note('记录: 展开 all', await timed(async () => {
      await page.getByRole('button', { name: '展开' }).click();
      await page.getByRole('button', { name: '折叠' }).waitFor();
      // the first order's numbers are in
      await page.waitForFunction(() => {
        const cell = document.querySelector('.ant-tabs-tabpane-active .ant-table-expanded-row');
        return cell !== null && cell.querySelector('.ant-spin') === null && cell.textContent !== '';
      });
    }));
    await page.close();
  }
} finally {
  await browser.close();
  child.kill();
}

console.log(`\nmedians of ${runs} runs (goal: usable within ${GOAL_MS} ms)\n`);
for (const [label, ms] of figures) {
  const m = median(ms);
  console.log(`${label.padEnd(24)} ${m.toFixed(0).padStart(6)} ms  ${m <= GOAL_MS ? 'ok' : 'SLOW'}`);
}
