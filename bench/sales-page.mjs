// Browser benchmark of the sales page on the large-shop data (150,000 sales):
// how long after the menu click the add bar takes a scan, and how long until
// the history shows its first rows and the count of all sales; how fast the
// history answers a date button and a typed goods filter, how long opening a
// sale takes, and how long a scroll to the far end of the history takes to
// draw. For comparison, how long `get_sales` alone takes through the same
// server without a page. Runs the real front end from `vexa serve` in
// Debian's Chromium; the goal is one second for every figure.
//
//   node bench/sales-page.mjs --vexa build/vexa --dir /tmp/vexa-large-shop [--bench build/bench/vexa_bench] [--runs 5]
//
// The data folder is made by the host benchmark's generator (`vexa_bench
// --dir DIR`, seed fixed) when it holds no database yet; --bench names that
// program. The page is only read: nothing is saved.
import { benchOptions, chromium, ensureLargeShop, Figures, serve, timed } from './ui-bench.mjs';

const { vexa, dir, benchBin, runs } = benchOptions();
ensureLargeShop(dir, benchBin);

const HISTORY = '.sales-history';
const countText = (page) => page.locator(`${HISTORY} .sales-history-totals span`).first().textContent();

/** Waits until the history's count reads other than `before`. */
const countChanged = (page, before) =>
  page.waitForFunction(
    ([sel, b]) => document.querySelector(sel)?.textContent !== b,
    [`${HISTORY} .sales-history-totals span`, before],
  );

const host = await serve(vexa, dir);
const barcode = (await host.call('get_products')).find((p) => p.barcode)?.barcode;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const figures = new Figures();
const note = (label, ms) => figures.note(label, ms);
let salesShown = 0;

try {
  for (let run = 0; run < runs; run++) {
    // The history can show no sooner than the host answers: its share, without a page.
    note('get_sales answered (no page)', await timed(() => host.call('get_sales')));

    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(host.url);
    await page.getByRole('menuitem', { name: '销售' }).waitFor();

    await page.getByRole('menuitem', { name: '销售' }).click();
    const clicked = performance.now();
    // Ready to scan: a scanned barcode chooses its product in the add bar.
    const scanBox = page.getByPlaceholder('条形码');
    for (;;) {
      await scanBox.fill(''); // the same text again would be no change
      await scanBox.fill(barcode);
      if ((await page.locator('.sale-add-product .ant-select-content-has-value').count()) > 0) break;
      await page.waitForTimeout(10);
    }
    note('ready to scan', performance.now() - clicked);
    // The history: rows drawn and every sale counted.
    await page.waitForFunction((sel) => {
      const root = document.querySelector(sel);
      const count = root?.querySelector('.sales-history-totals span')?.textContent ?? '';
      return root?.querySelector('.history-row') !== null && count !== '订单数量：0';
    }, HISTORY);
    note('history shown', performance.now() - clicked);
    salesShown = Number((await countText(page)).replace('订单数量：', ''));
    await scanBox.fill('');

    note('近30天 clicked', await timed(async () => {
      const before = await countText(page);
      await page.getByRole('button', { name: '近30天' }).click();
      await countChanged(page, before);
    }));
    await page.getByRole('button', { name: '近30天' }).click(); // off again

    note('goods filter typed', await timed(async () => {
      const before = await countText(page);
      await page.getByPlaceholder('货物筛选').fill('商品1234');
      await countChanged(page, before);
    }));
    await page.getByPlaceholder('货物筛选').fill('');

    note('sale opened', await timed(async () => {
      await page.locator(`${HISTORY} .history-row`).first().click();
      await page.getByRole('button', { name: '再来一单' }).waitFor();
    }));

    note('scrolled to the end', await timed(async () => {
      const table = page.locator(`${HISTORY} .history-table`);
      await table.evaluate((el) => el.scrollTo(0, el.scrollHeight));
      // Drawn when the last row drawn sits at the bottom of the view.
      await page.waitForFunction((sel) => {
        const rows = document.querySelectorAll(`${sel} .history-row`);
        const box = document.querySelector(`${sel} .history-table`).getBoundingClientRect();
        const last = rows[rows.length - 1]?.getBoundingClientRect();
        return last !== undefined && last.bottom <= box.bottom + 1 && last.bottom > box.bottom - last.height;
      }, HISTORY);
    }));
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
}

console.log(`\nthe history shows ${salesShown} sales`);
process.exitCode = figures.report(runs) > 0 ? 1 : 0;
