// The simplified inbound page against the real host: one scan input that adds
// a number and confirms it after the 15 s wait (under a controlled clock), a
// multi-line paste through the same outcome, new supplier and order from the
// form, saving with its completeness check and the lock it leaves, "一键全收",
// and archiving by hand with and without "一键到齐并归档".
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { buttonOf, focused, launchChromium, localDate, newPage, screenshot, startHost, toastOf, toastsOf } from './harness.mjs';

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
  await page.addInitScript(() => localStorage.setItem('appMode', 'simplified'));
});
afterEach(async () => {
  await page.close();
  await host.stop();
});

const scanBox = () => page.getByPlaceholder('单号（支持粘贴多行批量处理）');
const barcodeBox = () => page.getByPlaceholder('扫码枪输入条形码');
const goodsRows = () => page.locator('.inbound-page .goods-table .ant-table-row');
const button = (name) => buttonOf(page, name);

async function catalogue() {
  const supplier = await host.call('create_supplier', { name: '华强' });
  const cola = await host.call('create_product', { name: '可乐', barcode: '6901' });
  const sprite = await host.call('create_product', { name: '雪碧', barcode: '6902' });
  return { supplier, cola, sprite };
}

/** A draft order with its parcels [number, arrived?] and lines [productId, quantity, price, received]. */
async function draftOrder(supplierId, parcels, lines) {
  const id = await host.call('create_batch', { supplierId });
  if (parcels.length > 0) await host.call('add_tracking_numbers', { batchId: id, numbers: parcels.map(([n]) => n) });
  for (const t of await host.call('get_tracking_numbers', { batchId: id })) {
    if (parcels.find(([n]) => n === t.number)[1]) await host.call('mark_tracking_arrived', { trackingId: t.id });
  }
  for (const [productId, expectedQty, purchasePrice, received = 0] of lines) {
    await host.call('upsert_expected_item', { batchId: id, productId, expectedQty, purchasePrice });
    if (received !== 0) {
      await host.call('receive_batch_items', { batchId: id, items: [{ product_id: productId, quantity: received }] });
    }
  }
  return id;
}

async function showInbound() {
  await page.goto(host.url);
  await page.locator('.inbound-page').waitFor();
  await page.waitForLoadState('networkidle');
}

async function currentOrderIs(id) {
  await page.locator('.inbound-page .order-list .row-selected').getByText(String(id), { exact: true }).waitFor();
}

/**
 * Waits until the page has finished opening an order: it moves the focus to the
 * scan input a moment after the goods are shown, and text typed elsewhere
 * before that could land there.
 */
async function opened(id) {
  await currentOrderIs(id);
  await focused(scanBox());
}

async function scan(number) {
  await scanBox().fill(number);
  await scanBox().press('Enter');
}

/** Pastes text into an element through the real clipboard (a trusted paste event). */
async function paste(target, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await target.focus();
  await page.keyboard.press('Control+V');
}

/** Waits for the saved mark beside "保存" to read `text` ("已保存" or "未保存"). */
async function savedMark(text) {
  await page.locator('.inbound-page .goods-actions').getByText(text, { exact: true }).waitFor();
}

async function statusIs(kind, text) {
  await page.locator(`.inbound-page .status-line .status-${kind}`).getByText(text, { exact: true }).waitFor();
}

/** The goods table as [name, price, ordered, receive, arrived, difference]; inputs give their value. */
function goods() {
  return goodsRows().evaluateAll((rows) =>
    rows.map((r) =>
      [...r.querySelectorAll('.ant-table-cell')].slice(0, 6).map((cell) => {
        const choice = cell.querySelector('.ant-select-content');
        if (choice) return choice.getAttribute('title') ?? '';
        return cell.querySelector('input')?.value ?? cell.textContent;
      }),
    ),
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

const editable = () => goodsRows().first().locator('input').count();

async function arrived(batchId) {
  return (await host.call('get_batch_inbound_items', { batchId })).map((l) => [l.product_id, l.arrived_qty]);
}

async function statuses(batchId) {
  return (await host.call('get_tracking_numbers', { batchId })).map((t) => [t.number, t.status]);
}

describe('the scan input', () => {
  test('a new number is added, then counts down for 15 s, then a scan confirms it', async () => {
    const { supplier } = await catalogue();
    const order = await draftOrder(supplier, [], []);
    await page.clock.install();
    await showInbound();
    await currentOrderIs(order);
    // Time stands still unless the test moves it.
    await page.clock.pauseAt(Date.now() + 60_000);

    await scan('N-1');
    await statusIs('success', '已添加：N-1');
    assert.equal(await scanBox().inputValue(), '');
    await page.getByText('单号（1）', { exact: true }).waitFor();

    await scanBox().fill('N-1');
    assert.equal(await button('确认到达').isDisabled(), true);
    for (const [wait, left] of [
      [0, 15],
      [6_000, 9],
      [8_500, 1],
    ]) {
      await page.clock.fastForward(wait);
      await scan('N-1');
      await statusIs('warning', `刚刚添加，${left} 秒后可确认到达`);
    }
    // The button enables itself once the wait is over.
    await scanBox().fill('N-1');
    await page.clock.fastForward(1_000);
    await page.waitForFunction(() =>
      [...document.querySelectorAll('.inbound-page button')].some((b) => b.textContent === '确认到达' && !b.disabled),
    );
    await scan('N-1');
    await statusIs('success', '✓ N-1 已到达');
    assert.deepEqual(await statuses(order), [['N-1', 'arrived']]);
    await scan('N-1');
    await statusIs('warning', 'N-1 已到达');
    // A draft made here never reaches the receiving page.
    assert.deepEqual(await host.call('get_inbound_batches'), []);
  });

  test('a five-line paste adds, confirms and skips each number in turn', async () => {
    const { supplier } = await catalogue();
    const order = await draftOrder(supplier, [['T-1', false], ['A-1', true]], []);
    await showInbound();
    await currentOrderIs(order);

    await paste(scanBox(), 'P-1\r\nP-2\n\nT-1\n A-1 \nP-1\n');
    await statusIs('success', '添加 2 个，确认到达 1 个，跳过 2 个');
    assert.equal(await scanBox().inputValue(), '');
    assert.deepEqual(await statuses(order), [
      ['T-1', 'arrived'],
      ['A-1', 'arrived'],
      ['P-1', 'in_transit'],
      ['P-2', 'in_transit'],
    ]);
    await page.getByText('单号（4）', { exact: true }).waitFor();
    await screenshot(page, 'inbound-page-pasted');
  });
});

describe('orders', () => {
  test('a supplier added in the drop-down, then "新增订单" opens the new order', async () => {
    await catalogue();
    await showInbound();
    await page.locator('.new-order-form .ant-select').click();
    await page.getByPlaceholder('供应商名称').fill(' 新源 ');
    await page.getByPlaceholder('备注', { exact: true }).fill('周二送货');
    await page.getByPlaceholder('供应商名称').press('Enter');
    await page.locator('.new-order-form .ant-select').getByText('新源', { exact: true }).waitFor();
    await page.locator('.inbound-page .status-line').click(); // closes the drop-down
    const created = (await host.call('get_suppliers')).find((s) => s.name === '新源');
    assert.equal(created.notes, '周二送货');

    await page.getByRole('button', { name: '新增订单' }).click();
    await page.locator('.inbound-page .order-list .row-selected').getByText(`新源${monthDay}`, { exact: true }).waitFor();
    const [order] = await host.call('get_batches');
    assert.equal(order.supplier_id, created.id);
    assert.equal(await page.locator('.new-order-form .ant-select').getByText('新源').count(), 0);
  });
});

describe('goods', () => {
  test('saving refuses an empty price, then locks; a new product from the add bar unlocks', async () => {
    const { supplier, cola, sprite } = await catalogue();
    const order = await draftOrder(supplier, [], [[cola, 2, null]]);
    await showInbound();
    await opened(order);
    await savedMark('已保存');

    const priceBox = goodsRows().first().locator('input').nth(1);
    await priceBox.fill('0');
    await priceBox.press('Tab');
    await savedMark('未保存');
    assert.equal(await toastOf(page, () => button('保存').click()), '数据不全，请修改后保存');

    await priceBox.fill('2.5');
    await priceBox.press('Tab');
    assert.equal(await toastOf(page, () => button('保存').click()), '已保存');
    await goodsAre([['可乐', '¥2.5', '2', '', '', '2']]);
    assert.equal(await editable(), 1); // only the "收货" input is left
    assert.deepEqual(
      (await host.call('get_batch_inbound_items', { batchId: order })).map((l) => [l.product_id, l.expected_qty, l.purchase_price]),
      [[cola, 2, 2.5]],
    );
    await screenshot(page, 'inbound-page-locked');

    // The product already listed only counts one more into "收货"; the table stays locked.
    await barcodeBox().fill('6901');
    await barcodeBox().press('Enter');
    await goodsAre([['可乐', '¥2.5', '2', '1.0', '', '2']]);
    await barcodeBox().fill('6902');
    await barcodeBox().press('Enter');
    await goodsAre([
      ['可乐', '2.5', '2.0', '1.0', '', '2'],
      ['雪碧', '', '1.0', '', '', '1'],
    ]);
    await savedMark('未保存');

    // Saving with a "收货" quantity asks to receive first.
    for (const [input, value] of [
      [1, '3'],
      [3, '3'],
    ]) {
      await goodsRows().nth(1).locator('input').nth(input).fill(value);
      await goodsRows().nth(1).locator('input').nth(input).press('Tab');
    }
    await button('保存').click();
    const ask = page.locator('.ant-modal').filter({ hasText: '收货列有未确认数据' });
    await ask.getByText('收货列有非零数据尚未确认收货，是否先确认收货再保存采购数量？').waitFor();
    // Receiving is confirmed first, with its own toast; the save's follows.
    assert.deepEqual(
      await toastsOf(page, () => ask.getByRole('button', { name: '确认收货并保存' }).click(), 2),
      ['收货已确认', '已保存'],
    );
    assert.deepEqual(await arrived(order), [[cola, 1], [sprite, 3]]);
    assert.deepEqual(
      (await host.call('get_batch_inbound_items', { batchId: order })).map((l) => [l.expected_qty, l.purchase_price]),
      [[2, 2.5], [1, 3]],
    );
  });

  test('"一键全收" sets each received total to its ordered quantity, also when more had arrived', async () => {
    const { supplier, cola, sprite } = await catalogue();
    const order = await draftOrder(supplier, [], [
      [cola, 3, 2],
      [sprite, 2, 4, 5],
    ]);
    await showInbound();
    await currentOrderIs(order);
    await goodsAre([
      ['可乐', '2', '3.0', '', '', '3'],
      ['雪碧', '4', '2.0', '', '5', '-3'],
    ]);
    assert.equal(await toastOf(page, () => button('一键全收').click()), '一键全收完成');
    await goodsAre([
      ['可乐', '2', '3.0', '', '3', '0'],
      ['雪碧', '4', '2.0', '', '2', '0'],
    ]);
    await page.getByText('进货总价：¥14.00', { exact: true }).waitFor();
    assert.deepEqual(await arrived(order), [[cola, 3], [sprite, 2]]);
  });
});

describe('archiving', () => {
  test('the newest order opens first; over-delivered with all parcels in is archived at once', async () => {
    const { supplier, cola } = await catalogue();
    const open = await draftOrder(supplier, [['O-1', false]], [[cola, 1, 1]]);
    const done = await draftOrder(supplier, [['D-1', true]], [[cola, 2, 1, 3]]);
    await showInbound();
    await currentOrderIs(done); // newest, though complete orders are listed last
    const ids = await page
      .locator('.inbound-page .order-list .ant-table-row')
      .evaluateAll((rows) => rows.map((r) => r.querySelector('.ant-table-cell').textContent));
    assert.deepEqual(ids, [String(open), String(done)]);

    assert.equal(await toastOf(page, () => button('归档').click()), '已归档');
    await currentOrderIs(open);
    assert.deepEqual((await host.call('get_batches')).map((o) => o.id), [open]);
  });

  test('an incomplete order asks, then "一键到齐并归档" marks the parcels and the goods and archives', async () => {
    const { supplier, cola, sprite } = await catalogue();
    const order = await draftOrder(supplier, [['S-1', false], ['S-2', true]], [
      [cola, 3, 2, 1],
      [sprite, 2, 1],
    ]);
    await showInbound();
    await currentOrderIs(order);

    await button('归档').click();
    const dialog = page.locator('.ant-modal').filter({ hasText: '单号、货物未到齐' });
    await dialog.getByText('单号或货物尚未全部到达，是否一键到齐并归档？').waitFor();
    await screenshot(page, 'inbound-page-incomplete-archive');
    assert.equal(await toastOf(page, () => dialog.getByRole('button', { name: '一键到齐并归档' }).click()), '已归档');
    assert.deepEqual(await host.call('get_batches'), []);
    assert.deepEqual(await statuses(order), [['S-1', 'arrived'], ['S-2', 'arrived']]);
    assert.deepEqual(await arrived(order), [[cola, 3], [sprite, 2]]);
    await goodsAre([]);
  });
});
