// Browser benchmark of the stock and records pages on the large-shop data
// (3,000 products, 5,000 orders, 52,000 bookings): how long after the click
// each page or tab is usable (its table shows rows and nothing spins), how
// fast the search and the stock sorting answer, and how long "展开" takes to
// show the first order's parcels while the numbers of every order are asked
// for. Each page figure is printed twice: whole, and less the time the page's
// list command took to answer (the page's own share); the host's time for
// each list, called directly through the same server, is printed too. Runs the real front end from `vexa
// serve` in Debian's Chromium; the goal is one second for every page figure.
//
//   node bench/ui-pages.mjs --vexa build/vexa --dir /tmp/vexa-large-shop [--bench build/bench/vexa_bench] [--runs 5]
//
// Nothing here changes the data, so the pages run on the large shop itself.
import { benchOptions, chromium, ensureLargeShop, Figures, serve, timed } from './ui-bench.mjs';

const { vexa, dir, benchBin, runs } = benchOptions();
ensureLargeShop(dir, benchBin);

const host = await serve(vexa, dir);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const figures = new Figures();

/** The table has rows and nothing in it spins. */
const usable = (page, table) =>
  page.waitForFunction((sel) => {
    const root = document.querySelector(sel);
    return root !== null && root.querySelector('.ant-table-row') !== null && root.querySelector('.ant-spin-spinning') === null;
  }, table);

/** Waits until the table's first row reads differently from `before`. */
const firstRowChanged = (page, table, before) =>
  page.waitForFunction(
    ([sel, seen]) => document.querySelector(`${sel} .ant-table-row`)?.textContent !== seen,
    [table, before],
  );

const firstRow = (page, table) => page.locator(`${table} .ant-table-row`).first().textContent();

/**
 * Times a page being shown, and the same less the time its list command took
 * to answer: the page's own share, apart from the host and the transfer.
 */
async function timedShown(label, page, cmd, action) {
  let hostMs = 0;
  const onDone = (request) => {
    if (request.postData()?.includes(`"cmd":"${cmd}"`)) hostMs = request.timing().responseEnd;
  };
  page.on('requestfinished', onDone);
  const total = await timed(action);
  page.off('requestfinished', onDone);
  figures.note(label, total);
  figures.note(`${label}, less ${cmd}`, total - hostMs);
}

try {
  for (let run = 0; run < runs; run++) {
    for (const name of ['get_stock', 'get_purchase_records', 'get_inbound_records']) {
      figures.note(`host: ${name}`, await timed(() => host.call(name)));
    }

    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(host.url);
    // The window opens on 采购; the pages are timed once its loads are over.
    await page.getByRole('menuitem', { name: '库存' }).waitFor();
    await page.waitForLoadState('networkidle');

    await timedShown('库存: page shown', page, 'get_stock', async () => {
      await page.getByRole('menuitem', { name: '库存' }).click();
      await usable(page, '.stock-table');
    });
    let before = await firstRow(page, '.stock-table');
    figures.note('库存: barcode fragment searched', await timed(async () => {
      await page.getByPlaceholder('搜索品名 / 条形码').fill('00012');
      await firstRowChanged(page, '.stock-table', before);
    }));
    await page.getByPlaceholder('搜索品名 / 条形码').fill('');
    await page.waitForLoadState('networkidle');
    before = await firstRow(page, '.stock-table');
    figures.note('库存: sorted by stock', await timed(async () => {
      await page.locator('.stock-table .ant-table-column-title', { hasText: '库存' }).click();
      await firstRowChanged(page, '.stock-table', before);
    }));

    await timedShown('记录: 采购记录 shown', page, 'get_purchase_records', async () => {
      await page.getByRole('menuitem', { name: '记录' }).click();
      await usable(page, '.purchase-records');
    });
    await timedShown('记录: 入库记录 shown', page, 'get_inbound_records', async () => {
      await page.getByRole('tab', { name: '入库记录' }).click();
      await usable(page, '.inbound-records');
    });
    before = await firstRow(page, '.inbound-records');
    figures.note('记录: 入库记录 searched', await timed(async () => {
      await page.getByPlaceholder('搜索', { exact: true }).fill('手动');
      await firstRowChanged(page, '.inbound-records', before);
    }));
    await page.getByPlaceholder('搜索', { exact: true }).fill('');
    await page.getByRole('tab', { name: '采购记录' }).click();
    figures.note('记录: 展开 all, first parcels shown', await timed(async () => {
      await page.getByRole('button', { name: '展开', exact: true }).click();
      await page.waitForFunction(() => {
        const row = document.querySelector('.purchase-records .ant-table-expanded-row');
        return row !== null && row.querySelector('.ant-spin') === null && row.textContent !== '';
      });
    }));
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
}

const slow = figures.report(runs);
process.exitCode = slow > 0 ? 1 : 0;
