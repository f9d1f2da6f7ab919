// The receiving page against the real host: scanning parcels (also of
// another order), the add question and the receiving cooldown under a
// controlled clock, pre-filled quantities, saving with and without the
// automatic archive, the unsaved-switch question and the order dialog.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { buttonOf, focused, launchChromium, newPage, screenshot, startHost, toastOf } from './harness.mjs';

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
});
afterEach(async () => {
  await page.close();
  await host.stop();
});

const scanBox = () => page.getByPlaceholder('单号', { exact: true });
const orderRows = () => page.locator('.receiving-page .order-list .ant-table-row');
const goodsRows = () => page.locator('.receiving-page .goods-table .ant-table-row');
const button = (name) => buttonOf(page, name);

/** An order put into transport with its parcels and lines [productId, quantity, price]; answers its id. */
async function orderInTransit(supplierId, numbers, lines) {
  const id = await host.call('create_batch', { supplierId });
  if (numbers.length > 0) await host.call('add_tracking_numbers', { batchId: id, numbers });
  for (const [productId, expectedQty, purchasePrice] of lines) {
    await host.call('upsert_expected_item', { batchId: id, productId, expectedQty, purchasePrice });
  }
  await host.call('start_transport', { id });
  return id;
}

async function catalogue() {
  const supplier = await host.call('create_supplier', { name: '华强' });
  const cola = await host.call('create_product', { name: '可乐', barcode: '6901' });
  const sprite = await host.call('create_product', { name: '雪碧', barcode: '6902' });
  return { supplier, cola, sprite };
}

async function showReceiving() {
  await page.goto(host.url);
  await page.getByRole('menuitem', { name: '入库' }).click();
  await page.locator('.receiving-page').waitFor();
  await page.waitForLoadState('networkidle');
}

/** Waits until the highlighted order in the list is this one. */
async function currentOrderIs(id) {
  await page.locator('.receiving-page .order-list .row-selected').getByText(String(id), { exact: true }).waitFor();
}

/**
 * Waits until the page has finished opening an order: it moves the focus to the
 * scan input a moment after the goods are shown, and a quantity typed before
 * that could land there.
 */
async function opened(id) {
  await currentOrderIs(id);
  await focused(scanBox());
}

async function scan(number) {
  await scanBox().fill(number);
  await scanBox().press('Enter');
}

async function statusIs(kind, text) {
  await page.locator(`.receiving-page .status-line .status-${kind}`).getByText(text, { exact: true }).waitFor();
}

/** The goods table as [name, price, ordered, arrived, difference, receive]. */
function goods() {
  return goodsRows().evaluateAll((rows) =>
    rows.map((r) => {
      const cells = [...r.querySelectorAll('.ant-table-cell')];
      return [...cells.slice(0, 5).map((c) => c.textContent), cells[5].querySelector('input').value];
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

async function receive(row, value) {
  const box = goodsRows().nth(row).locator('input');
  await box.fill(value);
  await box.press('Tab');
}

describe('scanning parcels', () => {
  test("another order's parcel switches to it and pre-fills what is missing; a complete save archives", async () => {
    const { supplier, cola, sprite } = await catalogue();
    const a = await orderInTransit(supplier, ['A-1', 'A-2'], [
      [cola, 3, 2],
      [sprite, 2, 3.5],
    ]);
    const b = await orderInTransit(supplier, ['B-1'], [[cola, 1, 2]]);
    await showReceiving();
    await opened(b); // incomplete orders first, newest first

    // Unsaved quantities on B do not stop the switch by scanning.
    await receive(0, '5');
    await page.getByText('未保存', { exact: true }).waitFor();
    await scan('A-1');
    await currentOrderIs(a);
    await statusIs('success', '✓ A-1 已到达');
    assert.equal(await scanBox().inputValue(), '');
    await goodsAre([
      ['可乐', '¥2', '3', '0', '3', '3.0'],
      ['雪碧', '¥3.5', '2', '0', '2', '2.0'],
    ]);
    await page.getByText('单号（1/2）', { exact: true }).waitFor();

    // The last parcel by its toggle: still the missing quantities, not a parcel's contents.
    await receive(1, '1');
    await goodsAre([
      ['可乐', '¥2', '3', '0', '3', '3.0'],
      ['雪碧', '¥3.5', '2', '0', '2', '1.0'],
    ]);
    await page.locator('.receiving-page .tracking-list .ant-table-row').first().getByRole('button').click();
    await page.getByText('单号（2/2）', { exact: true }).waitFor();
    await goodsAre([
      ['可乐', '¥2', '3', '0', '3', '3.0'],
      ['雪碧', '¥3.5', '2', '0', '2', '2.0'],
    ]);
    await page.getByText('进货总价：¥13.00', { exact: true }).waitFor();
    await screenshot(page, 'receiving-page-prefilled');

    assert.equal(await toastOf(page, () => button('保存').click()), '全部到齐，已自动归档');
    await currentOrderIs(b);
    assert.deepEqual((await host.call('get_inbound_batches')).map((o) => o.id), [b]);
    assert.deepEqual(
      (await host.call('get_batch_inbound_items', { batchId: a })).map((l) => [l.product_id, l.arrived_qty]),
      [
        [cola, 3],
        [sprite, 2],
      ],
    );
  });

  test('an unknown number is added on request and then waits 15 s for Enter, not for the button', async () => {
    const { supplier, cola } = await catalogue();
    const draft = await host.call('create_batch', { supplierId: supplier });
    await host.call('add_tracking_numbers', { batchId: draft, numbers: ['D-1'] });
    const order = await orderInTransit(supplier, [], [[cola, 2, 1]]);
    // Date.now() answers only the times set here; timers keep running.
    const t0 = new Date('2024-03-15T10:00:00').getTime();
    await page.clock.setFixedTime(t0);
    await showReceiving();
    await currentOrderIs(order);

    const question = () => page.locator('.ant-modal-confirm').filter({ hasText: '未匹配到单号，是否添加？' });
    // The next question may open only once this one is gone: a closing one still holds its buttons.
    const answer = async (name) => {
      await question().getByRole('button', { name }).click();
      await question().waitFor({ state: 'detached' });
    };
    // "否" keeps the text.
    await scan('N-1');
    await answer('否');
    assert.equal(await scanBox().inputValue(), 'N-1');
    // A draft's number exists already: nothing is added.
    await scan('D-1');
    await answer('是');
    await statusIs('warning', '单号已存在：D-1');

    await scan('N-1');
    await answer('是');
    await statusIs('success', '已添加：N-1');
    await page.getByText('单号（0/1）', { exact: true }).waitFor();

    for (const [elapsed, left] of [
      [0, 15],
      [999, 15],
      [6_000, 9],
      [14_500, 1],
    ]) {
      await page.clock.setFixedTime(t0 + elapsed);
      await scan('N-1');
      await statusIs('warning', `刚刚添加，${left} 秒后可确认到达`);
      assert.equal(await scanBox().inputValue(), 'N-1');
    }
    await button('确认到达').click();
    await statusIs('success', '✓ N-1 已到达');
    await goodsAre([['可乐', '¥1', '2', '0', '2', '2.0']]);

    await scan('N-1');
    await statusIs('warning', 'N-1 已到达');
    await scanBox().fill('X-9');
    await button('确认到达').click();
    await statusIs('warning', '单号不存在，按回车可添加到当前订单');
    assert.equal(await scanBox().inputValue(), 'X-9');
  });
});

describe('saving', () => {
  test('an over-receipt blocks the archive; a negative quantity corrects it', async () => {
    const { supplier, cola, sprite } = await catalogue();
    const order = await orderInTransit(supplier, [], [
      [cola, 2, 1],
      [sprite, 1, 1],
    ]);
    await showReceiving();
    await opened(order);

    await receive(0, '3');
    await receive(1, '1');
    assert.equal(await toastOf(page, () => button('保存').click()), '已保存');
    await goodsAre([
      ['可乐', '¥1', '2', '3', '-1', ''],
      ['雪碧', '¥1', '1', '1', '0', ''],
    ]);
    assert.deepEqual((await host.call('get_inbound_batches')).map((o) => o.id), [order]);
    assert.equal(await button('保存').isDisabled(), true);

    await receive(0, '-1');
    assert.equal(await toastOf(page, () => button('保存').click()), '全部到齐，已自动归档');
    assert.deepEqual(await host.call('get_inbound_batches'), []);
    await goodsAre([]);
  });
});

describe('switching orders', () => {
  test('unsaved changes ask before a click switches; deleting the current order opens the next', async () => {
    const { supplier, cola } = await catalogue();
    const older = await orderInTransit(supplier, ['O-1'], [[cola, 1, 1]]);
    const newer = await orderInTransit(supplier, ['N-1'], [[cola, 4, 1]]);
    await showReceiving();
    await opened(newer);

    await receive(0, '2');
    const row = (id) => orderRows().filter({ has: page.getByText(String(id), { exact: true }) });
    const dialog = () => page.locator('.ant-modal').filter({ hasText: '有数据未保存' });
    await row(older).click();
    await dialog().getByText('当前订单尚未保存，切换后将丢失。是否继续切换？').waitFor();
    await dialog().getByRole('button', { name: '取消' }).click();
    await currentOrderIs(newer);
    await row(older).click();
    await dialog().getByRole('button', { name: '继续切换' }).click();
    await currentOrderIs(older);
    assert.equal(await page.getByText('未保存', { exact: true }).count(), 0);

    await page.getByRole('button', { name: '订单管理' }).click();
    const manage = page.locator('.ant-modal').filter({ hasText: '订单管理' });
    await manage.locator('.ant-table-row').filter({ has: page.getByText(String(older), { exact: true }) })
      .getByRole('button', { name: '删除' }).click();
    await currentOrderIs(newer);
    assert.deepEqual((await host.call('get_inbound_batches')).map((o) => o.id), [newer]);
  });
});
