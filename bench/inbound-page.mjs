// Browser benchmark of the simplified inbound page on the large-shop data
// (3,000 products, 200 suppliers, 5,000 orders of which the open ones are
// listed): how long after the menu click the page is usable (the newest
// order is highlighted with its parcels and goods, the add bar knows the
// products), how long a click on another order takes to show it, how fast a
// scanned parcel of the order is confirmed, how fast a scanned barcode
// reaches the goods table, and how fast "新增订单" opens a new order. Runs the
// real front end from `vexa serve` in Debian's Chromium; the goal is one
// second for every figure.
//
//   node bench/inbound-page.mjs --vexa build/vexa --dir /tmp/vexa-large-shop [--bench build/bench/vexa_bench] [--runs 5]
//
// The runs confirm parcels and make orders, so the page runs on a copy of the
// data folder; the large shop itself is left as the generator made it.
import { cpSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { benchOptions, chromium, ensureLargeShop, Figures, serve, timed } from './ui-bench.mjs';

const { vexa, dir, benchBin, runs } = benchOptions();
ensureLargeShop(dir, benchBin);
const copy = mkdtempSync(path.join(tmpdir(), 'vexa-inbound-page-'));
for (const name of readdirSync(dir).filter((n) => n.startsWith('vexa.db'))) {
  cpSync(path.join(dir, name), path.join(copy, name));
}

const host = await serve(vexa, copy);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const figures = new Figures();
const barcode = (await host.call('get_products')).find((p) => p.barcode)?.barcode;

/** The page highlights an order, shows its goods table, and nothing spins or loads. */
async function shown(page) {
  await page.waitForFunction(() => {
    const root = document.querySelector('.inbound-page');
    return (
      root !== null &&
      root.querySelector('.order-list .row-selected') !== null &&
      root.querySelector('.goods-table') !== null &&
      root.querySelector('.ant-spin-spinning') === null
    );
  });
  await page.waitForLoadState('networkidle');
}

/** The number of the first parcel in transit of the highlighted order, as its list shows it. */
const parcelInTransit = (page) =>
  page.evaluate(() => {
    const row = [...document.querySelectorAll('.inbound-page .tracking-list .ant-table-row')].find(
      (r) => r.querySelector('[aria-pressed="false"]') !== null,
    );
    return row?.querySelector('.ant-table-cell')?.textContent ?? null;
  });

try {
  for (let run = 0; run < runs; run++) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript(() => localStorage.setItem('appMode', 'simplified'));
    await page.goto(host.url);
    await page.getByRole('menuitem', { name: '库存' }).click();

    figures.note('进货: page shown', await timed(async () => {
      await page.getByRole('menuitem', { name: '进货' }).click();
      await shown(page);
    }));

    // Another order among the ones the list draws.
    figures.note('进货: other order clicked', await timed(async () => {
      const target = page.locator('.inbound-page .order-list .ant-table-row').nth(3 + run);
      const id = (await target.locator('.ant-table-cell').first().textContent()).trim();
      await target.click();
      await page.waitForFunction(
        (wanted) => document.querySelector('.inbound-page .order-list .row-selected .ant-table-cell')?.textContent === wanted,
        id,
      );
      await page.locator('.inbound-page .goods-table .ant-table-row').first().waitFor();
      await page.waitForLoadState('networkidle');
    }));

    const number = await parcelInTransit(page);
    if (number) {
      figures.note('进货: parcel scanned', await timed(async () => {
        const box = page.getByPlaceholder('单号（支持粘贴多行批量处理）');
        await box.fill(number);
        await box.press('Enter');
        await page.locator('.inbound-page .status-success').getByText(`✓ ${number} 已到达`).waitFor();
      }));
    }

    const rows = await page.locator('.inbound-page .goods-table .ant-table-row').count();
    figures.note('进货: barcode scanned to row', await timed(async () => {
      const box = page.getByPlaceholder('扫码枪输入条形码');
      await box.fill(barcode);
      await box.press('Enter');
      // A product already listed counts one into "收货" instead of adding a row.
      await page.waitForFunction(
        (n) =>
          document.querySelectorAll('.inbound-page .goods-table .ant-table-row').length !== n ||
          [...document.querySelectorAll('.inbound-page .goods-table input')].some((i) => i.value === '1.0' && i.closest('td')?.cellIndex === 3),
        rows,
      );
    }));

    // The new order has no parcels yet, so it heads the list with the highest id.
    const newest = Math.max(...(await host.call('get_batches')).map((o) => o.id));
    figures.note('进货: new order opened', await timed(async () => {
      await page.getByRole('button', { name: '新增订单' }).click();
      await page.waitForFunction(
        (old) => Number(document.querySelector('.inbound-page .order-list .row-selected .ant-table-cell')?.textContent) > old,
        newest,
      );
      await page.waitForLoadState('networkidle');
    }));
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
  rmSync(copy, { recursive: true, force: true });
}

process.exitCode = figures.report(runs) > 0 ? 1 : 0;
