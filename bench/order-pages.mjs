// Browser benchmark of the purchase and receiving pages on the large-shop
// data (3,000 products, 200 suppliers, 5,000 orders): how long after the menu
// click each page is usable (its order and goods are shown and the add bar
// knows the products), how fast a scanned barcode becomes a goods row, how
// fast the supplier drop-down opens, how long a click on another order takes
// to show its goods, and how long a scanned parcel of another order takes to
// switch there and confirm. Runs the real front end from `vexa serve` in
// Debian's Chromium; the goal is one second for every figure.
//
//   node bench/order-pages.mjs --vexa build/vexa --dir /tmp/vexa-large-shop [--bench build/bench/vexa_bench] [--runs 5]
//
// The scans confirm parcels, so the pages run on a copy of the data folder;
// the large shop itself is left as the generator made it.
import { cpSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { benchOptions, chromium, ensureLargeShop, Figures, serve, timed } from './ui-bench.mjs';

const { vexa, dir, benchBin, runs } = benchOptions();
ensureLargeShop(dir, benchBin);
const copy = mkdtempSync(path.join(tmpdir(), 'vexa-order-pages-'));
for (const name of readdirSync(dir).filter((n) => n.startsWith('vexa.db'))) {
  cpSync(path.join(dir, name), path.join(copy, name));
}

const host = await serve(vexa, copy);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const figures = new Figures();

// Parcels still in transit, each with its order, newest orders first: one per run to scan.
const inTransit = [];
for (const order of (await host.call('get_inbound_batches')).slice(0, 2 * runs + 2)) {
  const parcel = (await host.call('get_tracking_numbers', { batchId: order.id })).find((t) => t.status === 'in_transit');
  if (parcel) inTransit.push(parcel.number);
}
const barcode = (await host.call('get_products')).find((p) => p.barcode)?.barcode;

/** The page shows an order with its goods rows and nothing spins. */
const shown = (page, pageClass) =>
  page.waitForFunction((cls) => {
    const root = document.querySelector(cls);
    return (
      root !== null &&
      root.querySelector('.goods-table .ant-table-row') !== null &&
      root.querySelector('.ant-spin-spinning') === null
    );
  }, pageClass);

try {
  for (let run = 0; run < runs; run++) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(host.url);
    // The window opens on 采购; each page is then timed from the other's menu
    // click, once the previous page's loads are over.
    await shown(page, '.purchase-page');
    await page.waitForLoadState('networkidle');
    await page.getByRole('menuitem', { name: '入库' }).click();
    await shown(page, '.receiving-page');
    await page.waitForLoadState('networkidle');

    figures.note('采购: page shown', await timed(async () => {
      await page.getByRole('menuitem', { name: '采购' }).click();
      await shown(page, '.purchase-page');
    }));
    await page.waitForLoadState('networkidle');
    const rows = () => page.locator('.purchase-page .goods-table .ant-table-row').count();
    const before = await rows();
    figures.note('采购: barcode scanned to row', await timed(async () => {
      const box = page.getByPlaceholder('扫码枪输入条形码');
      await box.fill(barcode);
      await box.press('Enter');
      await page.waitForFunction(
        (n) => document.querySelectorAll('.purchase-page .goods-table .ant-table-row').length !== n ||
          document.querySelector('.purchase-page .goods-table .ant-table-row') === null,
        before,
      );
    }));
    figures.note('采购: supplier list opened', await timed(async () => {
      await page.locator('.supplier-search input').fill('');
      await page.locator('.supplier-search input').click();
      await page.locator('.ant-select-dropdown:visible .ant-select-item-option').first().waitFor();
    }));
    await page.keyboard.press('Escape');

    figures.note('入库: page shown', await timed(async () => {
      await page.getByRole('menuitem', { name: '入库' }).click();
      await shown(page, '.receiving-page');
    }));
    await page.waitForLoadState('networkidle');
    figures.note('入库: other order clicked', await timed(async () => {
      const target = page.locator('.receiving-page .order-list .ant-table-row').nth(run + 1);
      const goods = () => document.querySelector('.receiving-page .goods-table tbody')?.textContent;
      const before = await page.evaluate(goods);
      await target.click();
      await page.waitForFunction((seen) => {
        const now = document.querySelector('.receiving-page .goods-table tbody')?.textContent;
        return now !== undefined && now !== seen;
      }, before);
    }));
    await page.waitForLoadState('networkidle');
    const number = inTransit[run];
    figures.note("入库: another order's parcel scanned", await timed(async () => {
      const box = page.getByPlaceholder('单号', { exact: true });
      await box.fill(number);
      await box.press('Enter');
      await page.locator('.receiving-page .status-success').getByText(`✓ ${number} 已到达`).waitFor();
    }));
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
  rmSync(copy, { recursive: true, force: true });
}

process.exitCode = figures.report(runs) > 0 ? 1 : 0;
