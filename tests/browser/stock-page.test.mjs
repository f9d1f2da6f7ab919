// The stock page against the real host: adding and changing products, the
// row colours and the figures row, search, the workbook export read back from
// the downloaded file, and the printed list.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { uiRequire } from '../support/vexa.mjs';
import { launchChromium, newPage, screenshot, startHost, toastOf } from './harness.mjs';

const ExcelJS = uiRequire('exceljs');

const MARKUP_NAME = '<b>粗体</b><img src=x onerror="window.__injected=1">';

/**
 * Five products: 苹果 covered (stock 4, 8 in transit, threshold 10), 香蕉
 * short (stock 4, 5 in transit), 梨 out of stock with a threshold, 桃 without
 * threshold, and one whose name holds markup.
 */
async function seedShop(call) {
  const product = (name, barcode, purchasePrice, defaultSellPrice, alertThreshold) =>
    call('create_product', { name, barcode, purchasePrice, defaultSellPrice, alertThreshold });
  const apple = await product('苹果', '6901234567890', 3.5, 6, 10);
  const banana = await product('香蕉', '6909876543210', 2, 4, 10);
  await product('梨', null, 1.5, null, 3);
  const peach = await product('桃', 'PEACH-1', null, 5, null);
  await product(MARKUP_NAME, 'X1', 9, null, null);
  await call('add_manual_stock', { productId: apple, quantity: 4, purchasePrice: 3 });
  await call('add_manual_stock', { productId: banana, quantity: 4, purchasePrice: 2 });
  await call('add_manual_stock', { productId: peach, quantity: 2.25, purchasePrice: 1 });
  const order = await call('create_batch', {});
  await call('upsert_expected_item', { batchId: order, productId: apple, expectedQty: 8, purchasePrice: 3.5 });
  await call('upsert_expected_item', { batchId: order, productId: banana, expectedQty: 5, purchasePrice: 2 });
  await call('start_transport', { id: order });
}

async function openStockPage(page, url) {
  await page.goto(url);
  await page.getByRole('menuitem', { name: '库存' }).click();
  await page.locator('.ant-table-row').first().waitFor();
}

/** The shown rows as [name, row class] in table order. */
function tableRows(page) {
  return page.locator('.ant-table-row').evaluateAll((rows) =>
    rows.map((r) => [
      r.querySelectorAll('.ant-table-cell')[1].textContent,
      ['row-low-stock', 'row-warning'].find((c) => r.classList.contains(c)) ?? '',
    ]),
  );
}

/** The figures row as { title: value text }. */
function figures(page) {
  return page.locator('[data-figure]').evaluateAll((boxes) =>
    Object.fromEntries(boxes.map((b) => [b.dataset.figure, b.lastElementChild.textContent])),
  );
}

describe('stock page', () => {
  let host;
  let browser;
  let ui; // a fresh page per case, so no case inherits another's page scripts
  before(async () => {
    host = await startHost();
    await seedShop(host.call);
    browser = await launchChromium();
  });
  beforeEach(async () => {
    const page = await newPage(browser);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    ui = { page, errors };
  });
  afterEach(async () => {
    await ui.page.close();
  });
  after(async () => {
    await browser?.close();
    await host?.stop();
  });

  it('orders and colours the lines and sums the figures; a search leaves the figures as they were', async () => {
    const { page } = ui;
    await openStockPage(page, host.url);
    assert.deepEqual(await tableRows(page), [
      ['梨', 'row-low-stock'],
      ['香蕉', 'row-low-stock'],
      ['苹果', 'row-warning'],
      [MARKUP_NAME, ''],
      ['桃', ''],
    ]);
    const all = await figures(page);
    // 桃's 2.25 arrives from the host as 2.3.
    assert.deepEqual(all, {
      品类总数: '5',
      总件数: '10.3',
      断货品类: '2', // 梨 and the unstocked markup product, never 低库存品类
      低库存品类: '2',
      库存总价: '22.30', // 4 × 3 + 4 × 2 + 2.3 × 1
      在途总价: '38.00', // 8 × 3.5 + 5 × 2
      进货总价: '60.30',
      预计销售额: '119.50', // 12 × 6 + 9 × 4 + 2.3 × 5
      总利润估算: '59.20',
    });
    await screenshot(page, 'stock-page');

    await page.getByPlaceholder('搜索品名 / 条形码').fill('98765');
    await page.waitForFunction(() => document.querySelectorAll('.ant-table-row').length === 1);
    assert.deepEqual(await tableRows(page), [['香蕉', 'row-low-stock']]);
    assert.deepEqual(await figures(page), all);
    await page.getByPlaceholder('搜索品名 / 条形码').fill('peach');
    await page.waitForFunction(() => document.querySelector('.ant-table-row')?.textContent.includes('桃'));
    assert.deepEqual(await figures(page), all);
  });

  it('sorts by stock on a click and back to the load order on the third', async () => {
    const { page } = ui;
    await openStockPage(page, host.url);
    const names = async () => (await tableRows(page)).map(([name]) => name);
    const loadOrder = await names();
    const stockTitle = page.locator('.ant-table-column-title', { hasText: '库存' });
    await stockTitle.click();
    assert.deepEqual((await names()).slice(0, 2).sort(), ['梨', MARKUP_NAME].sort()); // stock 0 first
    await stockTitle.click();
    assert.deepEqual((await names()).slice(0, 2).sort(), ['苹果', '香蕉'].sort()); // both 4
    await stockTitle.click();
    assert.deepEqual(await names(), loadOrder);
  });

  it('adds a product, refuses a duplicate name with the host text, and saves an edit that clears the note', async () => {
    const { page } = ui;
    await openStockPage(page, host.url);
    const fill = async (placeholder, value) => page.getByPlaceholder(placeholder, { exact: true }).fill(value);
    await fill('品名（必填）', '葡萄');
    await fill('条形码', 'GRAPE-9');
    await fill('进价', '7.5');
    await fill('售价', '12');
    await fill('提醒阈值', '6');
    assert.equal(await toastOf(page, () => page.getByRole('button', { name: '新增商品' }).click()), '品名已添加');
    assert.equal(await page.getByPlaceholder('品名（必填）').inputValue(), ''); // the form was emptied
    await page.locator('.ant-table-row', { hasText: '葡萄' }).waitFor();
    const grape = (await host.call('get_products')).find((p) => p.name === '葡萄');
    assert.deepEqual(
      [grape.barcode, grape.purchase_price, grape.default_sell_price, grape.alert_threshold, grape.notes],
      ['GRAPE-9', 7.5, 12, 6, null],
    );

    // A name already taken: the host's text, the form keeps what was typed.
    await fill('品名（必填）', '葡萄');
    assert.equal(
      await toastOf(page, () => page.getByRole('button', { name: '新增商品' }).click()),
      'UNIQUE constraint failed: products.name',
    );
    assert.equal(await page.getByPlaceholder('品名（必填）').inputValue(), '葡萄');
    assert.equal((await host.call('get_products')).filter((p) => p.name === '葡萄').length, 1);

    // The name is required.
    await fill('品名（必填）', '');
    await page.getByRole('button', { name: '新增商品' }).click();
    await page.getByText('请输入品名').waitFor();

    // Edit: the dialog opens filled; saving clears a note the product had.
    await host.call('update_product', { ...productArgs(grape), notes: '旧备注' });
    await page.locator('.ant-table-row', { hasText: '葡萄' }).getByRole('button', { name: '编辑' }).click();
    const dialog = page.getByRole('dialog', { name: '编辑品名' });
    assert.equal(await dialog.getByLabel('品名').inputValue(), '葡萄');
    assert.equal(await dialog.getByLabel('条形码').inputValue(), 'GRAPE-9');
    assert.equal(await dialog.getByLabel('库存提醒阈值').inputValue(), '6');
    await dialog.getByLabel('品名').fill('苹果'); // taken
    assert.equal(
      await toastOf(page, () => dialog.getByRole('button', { name: '保存' }).click()),
      'UNIQUE constraint failed: products.name',
    );
    assert.ok(await dialog.isVisible()); // stays open
    await dialog.getByLabel('品名').fill('青葡萄');
    await dialog.getByLabel('售价').fill('');
    assert.equal(await toastOf(page, () => dialog.getByRole('button', { name: '保存' }).click()), '已保存');
    await dialog.waitFor({ state: 'hidden' });
    await page.locator('.ant-table-row', { hasText: '青葡萄' }).waitFor();
    const edited = (await host.call('get_products')).find((p) => p.id === grape.id);
    assert.deepEqual(
      [edited.name, edited.barcode, edited.purchase_price, edited.default_sell_price, edited.alert_threshold, edited.notes],
      ['青葡萄', 'GRAPE-9', 7.5, null, 6, null],
    );
  });

  it('exports the shown lines with the default fields into a downloaded workbook', async () => {
    const { page } = ui;
    // The download path: a browser without a save-file dialog, like the window.
    await page.addInitScript(() => delete window.showSaveFilePicker);
    await openStockPage(page, host.url);
    await page.getByPlaceholder('搜索品名 / 条形码').fill('690');
    await page.waitForFunction(() => document.querySelectorAll('.ant-table-row').length === 2);
    await page.getByRole('button', { name: '导出 / 打印' }).click();
    const dialog = page.getByRole('dialog', { name: '选择导出 / 打印字段' });
    let download;
    const shown = await toastOf(page, async () => {
      [download] = await Promise.all([
        page.waitForEvent('download'),
        dialog.getByRole('button', { name: '导出 Excel' }).click(),
      ]);
    });
    const today = new Date();
    assert.equal(
      download.suggestedFilename(),
      `库存_${today.getFullYear()}${today.getMonth() + 1}${today.getDate()}.xlsx`,
    );
    assert.equal(shown, '已导出到下载文件夹');
    await dialog.waitFor({ state: 'hidden' });

    const book = new ExcelJS.Workbook();
    await book.xlsx.readFile(await download.path());
    assert.deepEqual(
      book.worksheets.map((s) => s.name),
      ['库存'],
    );
    const rows = [];
    book.worksheets[0].eachRow((row) => rows.push(row.values.slice(1)));
    // Load order (short before covered), numbers as numeric cells.
    assert.deepEqual(rows, [
      ['品名', '库存', '进价'],
      ['香蕉', 4, 2],
      ['苹果', 4, 3.5],
    ]);
  });

  it('saves into the file of the save-file dialog, in the ticked order, and stays open when it is cancelled', async () => {
    const { page } = ui;
    // A save-file dialog that records what is written; a name "cancel" stands for closing it.
    await page.addInitScript(() => {
      window.__saved = [];
      window.showSaveFilePicker = async (options) => {
        window.__pickerOptions = options;
        if (window.__cancelNext) throw new DOMException('closed', 'AbortError');
        const parts = [];
        return {
          createWritable: async () => ({
            write: async (data) => parts.push(new Uint8Array(data)),
            close: async () => window.__saved.push(Array.from(new Uint8Array(await new Blob(parts).arrayBuffer()))),
          }),
        };
      };
    });
    await openStockPage(page, host.url);
    await page.getByRole('button', { name: '导出 / 打印' }).click();
    const dialog = page.getByRole('dialog', { name: '选择导出 / 打印字段' });

    await page.evaluate(() => (window.__cancelNext = true));
    await dialog.getByRole('button', { name: '导出 Excel' }).click();
    await page.waitForFunction(() => window.__pickerOptions !== undefined);
    await page.waitForTimeout(300);
    assert.ok(await dialog.isVisible());
    assert.equal(await page.locator('.ant-message').getByText('已导出', { exact: true }).count(), 0);

    // Untick 品名 and tick it again: it moves to the end. Add 小计.
    await dialog.getByLabel('品名').uncheck();
    await dialog.getByLabel('品名').check();
    await dialog.getByLabel('小计').check();
    await page.evaluate(() => (window.__cancelNext = false));
    assert.equal(await toastOf(page, () => dialog.getByRole('button', { name: '导出 Excel' }).click()), '已导出');
    await dialog.waitFor({ state: 'hidden' });

    const options = await page.evaluate(() => window.__pickerOptions);
    const today = new Date();
    assert.deepEqual(options, {
      suggestedName: `库存_${today.getFullYear()}${today.getMonth() + 1}${today.getDate()}.xlsx`,
      types: [
        {
          description: 'Excel 文件',
          accept: { 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet': ['.xlsx'] },
        },
      ],
    });
    const [bytes] = await page.evaluate(() => window.__saved);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(Buffer.from(bytes));
    const rows = [];
    book.getWorksheet('库存').eachRow((row) => rows.push([1, 2, 3, 4].map((i) => row.getCell(i).value)));
    assert.deepEqual(rows[0], ['库存', '进价', '品名', '小计']);
    const byName = new Map(rows.slice(1).map((r) => [r[2], r]));
    assert.deepEqual(byName.get('梨'), [0, 1.5, '梨', 0]);
    assert.deepEqual(byName.get('桃'), [2.3, '', '桃', 0]); // no price: an empty text cell
  });

  it('prints the chosen columns with a markup-bearing name as text', async () => {
    const { page, errors } = ui;
    await openStockPage(page, host.url);
    await page.getByPlaceholder('搜索品名 / 条形码').fill('x1');
    await page.waitForFunction(() => document.querySelectorAll('.ant-table-row').length === 1);
    // The frame lives a second after printing, which a busy machine can miss:
    // its document is read the moment it is added.
    await page.evaluate(() => {
      new MutationObserver((changes, observer) => {
        const frame = changes.flatMap((c) => [...c.addedNodes]).find((n) => n.title === '库存表');
        if (!frame) return;
        observer.disconnect();
        const doc = frame.contentDocument;
        window.__printed = {
          title: doc.title,
          heading: doc.querySelector('h2').textContent,
          widths: [...doc.querySelectorAll('col')].map((c) => c.style.width),
          header: [...doc.querySelectorAll('th')].map((c) => c.textContent),
          cells: [...doc.querySelectorAll('tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)),
          elements: doc.querySelectorAll('tbody b, tbody img').length,
        };
      }).observe(document.body, { childList: true });
    });
    await page.getByRole('button', { name: '导出 / 打印' }).click();
    const dialog = page.getByRole('dialog', { name: '选择导出 / 打印字段' });
    await dialog.getByRole('button', { name: '打印' }).click();
    await dialog.waitFor({ state: 'hidden' });

    await page.waitForFunction(() => window.__printed !== undefined);
    const printed = await page.evaluate(() => window.__printed);
    assert.deepEqual(printed, {
      title: '库存表',
      heading: '库存表',
      widths: ['50%', '25%', '25%'],
      header: ['品名', '库存', '进价'],
      cells: [[MARKUP_NAME, '0', '9']],
      elements: 0,
    });
    assert.equal(await page.evaluate(() => window.__injected), undefined);
    // The frame is gone a second later.
    await page.waitForSelector('iframe[title="库存表"]', { state: 'detached', timeout: 10_000 });
    assert.deepEqual(errors, []);
  });
});

function productArgs(p) {
  return {
    id: p.id,
    name: p.name,
    barcode: p.barcode,
    purchasePrice: p.purchase_price,
    defaultSellPrice: p.default_sell_price,
    alertThreshold: p.alert_threshold,
  };
}
