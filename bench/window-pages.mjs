// Benchmark of the real window (vexa_selftest under a display, e.g. xvfb-run)
// on the large-shop data: how long after the menu click the sales history
// shows its rows and the count of all sales, and the stock page its rows. The
// browser benchmarks measure the page through `vexa serve`; this one the way
// a shop runs it, through the window's own bridge. Each run opens the window
// afresh; no record is changed.
//
//   xvfb-run -a node bench/window-pages.mjs --vexa build/vexa --dir /tmp/vexa-large-shop [--runs 3]
//
// --vexa names the build folder's `vexa`; `vexa_selftest` is taken from beside it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { benchOptions, ensureLargeShop, Figures } from './ui-bench.mjs';

const { vexa, dir, benchBin, runs } = benchOptions();
ensureLargeShop(dir, benchBin);
if (!process.env.DISPLAY) throw new Error('the window needs a display: run under xvfb-run');
const selfTest = path.join(path.dirname(vexa), 'vexa_selftest');

// Run in the page once it has loaded: clicks the menu item and resolves with
// the milliseconds until `ready()` holds.
const timeToShow = (menu, ready) => `
  const until = (test) => new Promise((ok) => { const t = setInterval(() => { if (test()) { clearInterval(t); ok(); } }, 5); });
  await until(() => document.querySelector('.ant-menu-item') !== null);
  const item = [...document.querySelectorAll('.ant-menu-item')].find((e) => e.textContent.includes('${menu}'));
  const start = performance.now();
  item.click();
  await until(${ready});
  return performance.now() - start;
`;

const PAGES = [
  ['销售: history shown', timeToShow('销售', `() => document.querySelector('.history-row') !== null &&
      !['', '订单数量：0'].includes(document.querySelector('.sales-history-totals span')?.textContent ?? '')`)],
  ['库存: page shown', timeToShow('库存', `() => document.querySelector('.stock-table .ant-table-row') !== null &&
      document.querySelector('.ant-spin-spinning') === null`)],
];

const scratch = mkdtempSync(path.join(tmpdir(), 'vexa-window-bench-'));
const figures = new Figures();
try {
  for (let run = 0; run < runs; run++) {
    for (const [label, script] of PAGES) {
      const file = path.join(scratch, 'script.js');
      writeFileSync(file, script);
      const out = execFileSync(selfTest, ['--data-dir', dir, '--self-test-script', file], { encoding: 'utf8' });
      figures.note(label, Number(out.trim().split('\n').at(-1)));
    }
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
process.exitCode = figures.report(runs) > 0 ? 1 : 0;
