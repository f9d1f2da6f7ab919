// The purchase page against the real host: a draft from the supplier to
// "开始运输", tracking numbers typed and pasted (through real paste events),
// goods scanned and chosen, recent orders copied, and "直接入库".
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { buttonOf, focused, launchChromium, localDate, newPage, screenshot, startHost, toastOf } from './harness.mjs';

const monthDay = localDate().slice(5).replace('-', '');

let browser;
let page;
let host;

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser.close();
});
beforeEach(async () => {
  host = await startHost();
  page = await newPage(browser);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
});
afterEach(async () => {
  await page.close();
  await host.stop();
});

const supplierBox = () => page.locator('.purchase-page .supplier-search input');
const noteBox = () => page.getByPlaceholder('备注（可选）');
const trackingBox = () => page.getByPlaceholder('输入快递单号');
const barcodeBox = () => page.getByPlaceholder('扫码枪输入条形码');
const goodsRows = () => page.locator('.purchase-page .goods-table .ant-table-row');
const statusLine = () => page.locator('.purchase-page .status-line');
const button = (name) => buttonOf(page, name);

async function showPurchase() {
  await page.goto(host.url);
  await page.locator('.purchase-page').waitFor();
  await page.waitForLoadState('networkidle');
}

async function typeSupplier(text) {
  await supplierBox().click();
  await supplierBox().fill(text);
}

/** Waits for the current order card to name the order. */
async function currentOrderIs(label) {
  await page.locator('.order-card').getByText(label, { exact: true }).waitFor();
}

/**
 * Waits until the page has finished opening an order: it moves the focus to the
 * tracking number input a moment after the goods are shown, and text typed
 * elsewhere before that could land there.
 */
async function opened(label) {
  await currentOrderIs(label);
  await focused(trackingBox());
}

/** Pastes text into the focused element through the real clipboard (a trusted paste event). */
async function paste(target, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await target.focus();
  await page.keyboard.press('Control+V');
}

async function statusIs(kind, text) {
  const box = statusLine().locator(`.status-${kind}`);
  await box.getByText(text, { exact: true }).waitFor();
}

async function scan(code) {
  await barcodeBox().fill(code);
  await barcodeBox().press('Enter');
}

/** The goods table as [product, price, quantity, subtotal]. */
function goods() {
  return goodsRows().evaluateAll((rows) =>
    rows.map((r) => {
      const cells = [...r.querySelectorAll('.ant-table-cell')];
      return [
        cells[0].querySelector('.ant-select-content-has-value')?.textContent ?? '',
        cells[1].querySelector('input').value,
        cells[2].querySelector('input').value,
        cells[3].textContent,
      ];
    }),
  );
}

async function goodsAre(expected) {
  const deadline = Date.now() + 5000;
  let seen;
  while (Date.now() < deadline) {
    seen = await goods();
    if (JSON.stringify(seen) === JSON.stringify(expected)) return;
    await page.waitForTimeout(50);
  }
  assert.deepEqual(seen, expected);
}

describe('a draft order', () => {
  test('goes from supplier and parcels to scanned goods and into transport', async () => {
    await host.call('create_supplier', { name: '华强' });
    const cola = await host.call('create_product', { name: '可乐', barcode: '6901', purchasePrice: 2.5 });
    await host.call('create_batch_with_tracking', { number: 'YT-OLD' });
    await showPurchase();
    await page.getByText('点击「新增订单」开始采购').waitFor();

    // Enter on the exact name chooses the supplier and makes the draft.
    await typeSupplier('华强');
    await supplierBox().press('Enter');
    await opened(`华强${monthDay}`);
    const draft = await host.call('get_draft_batch');
    assert.equal(draft.supplier_name, '华强');

    // One number typed (through the scan filter), then three pasted of which one exists.
    await trackingBox().pressSequentially('SF 001');
    assert.equal(await trackingBox().inputValue(), 'SF001');
    await trackingBox().press('Enter');
    await statusIs('success', '已添加：SF001');
    await paste(trackingBox(), 'SF002\r\nYT-OLD\n\n SF003 \n');
    await statusIs('success', '添加 2 个单号，重复 1 个已跳过');
    assert.equal(await trackingBox().inputValue(), '');
    await page.getByText('单号（3）', { exact: true }).waitFor();

    // Three scans of one barcode, each after the previous one was added: one row of 3.
    await scan('6901');
    await goodsAre([['可乐', '2.5', '1.0', '¥2.50']]);
    await scan('6901');
    await goodsAre([['可乐', '2.5', '2.0', '¥5.00']]);
    await scan('6901');
    await goodsAre([['可乐', '2.5', '3.0', '¥7.50']]);
    await page.getByText('合计数量：3', { exact: true }).waitFor();
    await screenshot(page, 'purchase-page-draft');

    assert.equal(await toastOf(page, () => button('开始运输').click()), '已开始运输，请前往入库页收货');
    await page.getByText('点击「新增订单」开始采购').waitFor();
    assert.equal(await supplierBox().inputValue(), '');
    assert.equal(await goodsRows().count(), 0);

    assert.equal(await host.call('get_draft_batch'), null);
    const [inTransit] = (await host.call('get_inbound_batches')).filter((b) => b.id === draft.id);
    assert.equal(inTransit.total_tracking, 3);
    assert.deepEqual(
      (await host.call('get_tracking_numbers', { batchId: draft.id })).map((t) => t.number),
      ['SF001', 'SF002', 'SF003'],
    );
    assert.deepEqual(
      (await host.call('get_expected_items', { batchId: draft.id })).map((i) => [i.product_id, i.expected_qty, i.purchase_price]),
      [[cola, 3, 2.5]],
    );
  });

  test('supplier box: exact names choose, other names create, and the order keeps its id', async () => {
    await host.call('create_supplier', { name: 'Acme' });
    await showPurchase();

    // A name differing only in letter case is a new supplier, created with its note.
    await typeSupplier('ACME');
    await page.getByText('↵ 回车新增').waitFor();
    await noteBox().fill(' 周三送货 ');
    await noteBox().press('Enter');
    await opened(`ACME${monthDay}`);
    const suppliers = await host.call('get_suppliers');
    assert.deepEqual(
      suppliers.map((s) => [s.name, s.notes]),
      [
        ['Acme', null],
        ['ACME', '周三送货'],
      ],
    );
    const draft = await host.call('get_draft_batch');

    // Picking from the drop-down ("{n}. {name}") re-labels the same draft.
    await typeSupplier('cm');
    await page.locator('.ant-select-dropdown:visible').getByText('1. Acme', { exact: true }).click();
    await currentOrderIs(`Acme${monthDay}`);
    const batches = await host.call('get_batches');
    assert.deepEqual(batches.map((b) => [b.id, b.supplier_name]), [[draft.id, 'Acme']]);
  });
});

describe('tracking numbers', () => {
  test('a single pasted line is typed; pasted numbers that all exist are a warning', async () => {
    await host.call('create_supplier', { name: '华强' });
    await host.call('create_batch_with_tracking', { number: 'A-1' });
    await host.call('create_batch_with_tracking', { number: 'A-2' });
    await showPurchase();
    await typeSupplier('华强');
    await supplierBox().press('Enter');
    await opened(`华强${monthDay}`);

    await paste(trackingBox(), ' SF 9/9 \n');
    assert.equal(await trackingBox().inputValue(), 'SF99');
    assert.equal(await statusLine().textContent(), '单号输入结果');

    await trackingBox().fill('');
    await paste(trackingBox(), 'A-1\nA-2');
    await statusIs('warning', '添加 0 个单号，重复 2 个已跳过');
    await page.getByText('单号（0）', { exact: true }).waitFor();

    // A number another order holds is refused on its own too; the dialog removes one.
    await trackingBox().fill('A-1');
    await page.locator('.purchase-page .page-column').nth(1).getByRole('button', { name: '添加' }).click();
    await statusIs('warning', '单号已存在：A-1');
    await trackingBox().fill('B-7');
    await trackingBox().press('Enter');
    await statusIs('success', '已添加：B-7');
    await page.getByRole('button', { name: '单号管理' }).click();
    const dialog = page.locator('.ant-modal');
    await dialog.getByText('单号管理（1）').waitFor();
    await dialog.getByRole('button', { name: '删除' }).click();
    await dialog.getByText('单号管理（0）').waitFor();
    const draft = await host.call('get_draft_batch');
    assert.deepEqual(await host.call('get_tracking_numbers', { batchId: draft.id }), []);
  });
});

describe('goods', () => {
  test('an unknown barcode adds nothing; a new product in a row drops the old one on the host', async () => {
    const supplier = await host.call('create_supplier', { name: '华强' });
    const cola = await host.call('create_product', { name: '可乐', barcode: '6901', purchasePrice: 2.5 });
    await host.call('create_product', { name: '雪碧', barcode: null, purchasePrice: 3 });
    const draftId = await host.call('create_batch', { supplierId: supplier });
    await host.call('upsert_expected_item', { batchId: draftId, productId: cola, expectedQty: 4, purchasePrice: 2 });
    await showPurchase();
    await opened(`华强${monthDay}`);
    await goodsAre([['可乐', '2', '4.0', '¥8.00']]);

    assert.equal(await toastOf(page, () => scan('999')), '未找到条形码：999');
    assert.equal(await barcodeBox().inputValue(), '');
    await goodsAre([['可乐', '2', '4.0', '¥8.00']]);

    // Another product in the row: the stored line goes at once, price from the catalogue.
    await goodsRows().first().locator('.ant-select').click();
    await page.keyboard.type('雪');
    await page.locator('.ant-select-dropdown:visible').getByText('雪碧', { exact: true }).click();
    await goodsAre([['雪碧', '3', '4.0', '¥12.00']]);
    assert.deepEqual(await host.call('get_expected_items', { batchId: draftId }), []);
  });

  test('a recent order is copied onto the rows on screen', async () => {
    const supplier = await host.call('create_supplier', { name: '华强' });
    const cola = await host.call('create_product', { name: '可乐', barcode: '6901', purchasePrice: 2.5 });
    const tea = await host.call('create_product', { name: '绿茶', barcode: '6903', purchasePrice: 4 });
    const old = await host.call('create_batch', { supplierId: supplier });
    await host.call('upsert_expected_item', { batchId: old, productId: cola, expectedQty: 2, purchasePrice: 2.2 });
    await host.call('upsert_expected_item', { batchId: old, productId: tea, expectedQty: 5, purchasePrice: 3.8 });
    await host.call('start_transport', { id: old });
    await showPurchase();

    await typeSupplier('华强');
    await supplierBox().press('Enter');
    await opened(`华强${monthDay}`);
    await page.locator('.recent-order').getByText('可乐×2，绿茶×5').waitFor();

    await scan('6901'); // an unsaved row: 可乐 1 at the last price 2.2
    await goodsAre([['可乐', '2.2', '1.0', '¥2.20']]);
    assert.equal(await toastOf(page, () => page.locator('.recent-order').click()), '已添加货物内容');
    await goodsAre([
      ['可乐', '2.2', '3.0', '¥6.60'],
      ['绿茶', '3.8', '5.0', '¥19.00'],
    ]);
  });

  test('"直接入库" books only rows with a quantity and archives the draft', async () => {
    const supplier = await host.call('create_supplier', { name: '华强' });
    const cola = await host.call('create_product', { name: '可乐', barcode: '6901', purchasePrice: 2.5 });
    await host.call('create_product', { name: '雪碧', barcode: '6902', purchasePrice: 3 });
    const draftId = await host.call('create_batch', { supplierId: supplier });
    await showPurchase();
    await opened(`华强${monthDay}`);

    await scan('6901');
    await scan('6902');
    await goodsAre([
      ['可乐', '2.5', '1.0', '¥2.50'],
      ['雪碧', '3', '1.0', '¥3.00'],
    ]);
    const qty = goodsRows().nth(1).locator('.ant-input-number input');
    await qty.nth(1).fill('');
    await qty.nth(1).press('Tab');
    await goodsAre([
      ['可乐', '2.5', '1.0', '¥2.50'],
      ['雪碧', '3', '', ''],
    ]);

    assert.equal(await toastOf(page, () => button('直接入库').click()), '直接入库完成，货物已入库');
    await page.getByText('点击「新增订单」开始采购').waitFor();
    assert.deepEqual(
      (await host.call('get_manual_entries')).map((e) => [e.product_id, e.quantity, e.purchase_price, e.notes]),
      [[cola, 1, 2.5, null]],
    );
    assert.equal(await host.call('get_draft_batch'), null);
    const record = (await host.call('get_purchase_records')).find((r) => r.id === draftId);
    assert.equal(record.archived, true);
  });
});
