// The records page against the real host: search and the state filter,
// tracking numbers under expanded orders, restoring an archived order for
// receiving, and correcting an order's goods in the edit dialog.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { launchChromium, localDate, newPage, screenshot, startHost, toastOf } from './harness.mjs';

// Every order is created today, so its label is the supplier and today's MMDD.
const mmdd = localDate().slice(5).replace('-', '');

/**
 * 华强: archived, 苹果 8 and 香蕉 5 (3 of them counted in), parcels SF1001
 * (arrived) and SF1002. 南山: archived, 梨 10, no parcels. 东方: in
 * transport, 苹果 2. An order without supplier and without goods, in
 * transport.
 */
async function seedOrders(call) {
  const supplier = (name) => call('create_supplier', { name });
  const product = (name, purchasePrice) => call('create_product', { name, purchasePrice });
  const [huaqiang, nanshan, dongfang] = [await supplier('华强'), await supplier('南山'), await supplier('东方')];
  const apple = await product('苹果', 3.5);
  const banana = await product('香蕉', 2);
  const pear = await product('梨', 1.2);
  const line = (batchId, productId, expectedQty, purchasePrice) =>
    call('upsert_expected_item', { batchId, productId, expectedQty, purchasePrice });

  const a = await call('create_batch', { supplierId: huaqiang });
  await line(a, apple, 8, 3.5);
  await line(a, banana, 5, 2);
  await call('add_tracking_numbers', { batchId: a, numbers: ['SF1001', 'SF1002'] });
  await call('start_transport', { id: a });
  const [first] = await call('get_tracking_numbers', { batchId: a });
  await call('mark_tracking_arrived', { trackingId: first.id });
  await call('receive_batch_items', { batchId: a, items: [{ product_id: banana, quantity: 3 }] });
  await call('archive_batch', { id: a });

  const b = await call('create_batch', { supplierId: nanshan });
  await line(b, pear, 10, 1.2);
  await call('start_transport', { id: b });
  await call('archive_batch', { id: b });

  const c = await call('create_batch', { supplierId: dongfang });
  await line(c, apple, 2, 3.5);
  await call('start_transport', { id: c });

  const d = await call('create_batch', {});
  await call('start_transport', { id: d });

  await call('add_manual_stock', { productId: pear, quantity: 4 });
  return { a, b, c, d, apple, banana, pear };
}

describe('records page', () => {
  let host;
  let browser;
  let page;
  let ids;
  before(async () => {
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    host = await startHost();
    ids = await seedOrders(host.call);
    page = await newPage(browser);
  });
  afterEach(async () => {
    await page.close();
    await host.stop();
  });

  const PURCHASE = '.purchase-records';
  const INBOUND = '.inbound-records';

  async function showRecords() {
    await page.goto(host.url);
    await page.getByRole('menuitem', { name: '记录' }).click();
    await page.locator(`${PURCHASE} .ant-table-row`).first().waitFor();
  }

  const orderRow = (label) => page.locator(`${PURCHASE} .ant-table-row`).filter({ hasText: label });

  /** The rows of a table as their cells' texts; the purchase table's expand column left out. */
  const table = (which) =>
    page.locator(`${which} .ant-table-row`).evaluateAll(
      (trs, skip) => trs.map((tr) => [...tr.querySelectorAll('.ant-table-cell')].slice(skip).map((c) => c.textContent)),
      which === PURCHASE ? 1 : 0,
    );

  /** Waits until a table shows `n` rows. */
  const rowCount = (which, n) =>
    page.waitForFunction(([sel, k]) => document.querySelectorAll(`${sel} .ant-table-row`).length === k, [which, n]);

  async function search(text) {
    await page.getByPlaceholder('搜索', { exact: true }).fill(text);
  }

  async function filterBy(column, entry) {
    await page.locator('.ant-table-thead th', { hasText: column }).locator('.ant-table-filter-trigger').click();
    const menu = page.locator('.ant-table-filter-dropdown:visible');
    await menu.getByText(entry, { exact: true }).click();
    await menu.getByRole('button', { name: '确定' }).click();
  }

  it('shows the orders; "已归档" with a search keeps only the archived matches; the search carries to the inbound tab', async () => {
    await showRecords();
    const labels = async () => (await table(PURCHASE)).map((cells) => cells[0]);
    assert.deepEqual((await labels()).sort(), [`华强${mmdd}`, `南山${mmdd}`, `东方${mmdd}`, mmdd].sort());
    const huaqiang = (await table(PURCHASE)).find((cells) => cells[0] === `华强${mmdd}`);
    assert.deepEqual(huaqiang.slice(1, 5), ['华强', localDate(), '苹果：8，香蕉：5', '¥38.00']);
    const bare = (await table(PURCHASE)).find((cells) => cells[0] === mmdd);
    assert.deepEqual(bare.slice(1, 5), ['-', localDate(), '-', '-']);
    await screenshot(page, 'records-purchase');

    await search('苹果');
    await rowCount(PURCHASE, 2);
    await filterBy('状态', '已归档');
    await rowCount(PURCHASE, 1);
    assert.deepEqual(await labels(), [`华强${mmdd}`]);
    await search('');
    await rowCount(PURCHASE, 2);
    assert.deepEqual((await labels()).sort(), [`华强${mmdd}`, `南山${mmdd}`].sort());

    // The inbound tab shares the search text: 华强's counted 香蕉, not the manual 梨.
    await search('华强');
    await page.getByRole('tab', { name: '入库记录' }).click();
    await rowCount(INBOUND, 1);
    assert.deepEqual(
      (await table(INBOUND)).map((cells) => cells.slice(1)),
      [['香蕉', '3', `华强${mmdd}`, '订单到货']],
    );
    await search('');
    await rowCount(INBOUND, 2);
    await filterBy('类型', '手动入库');
    await rowCount(INBOUND, 1);
    assert.deepEqual((await table(INBOUND)).map((cells) => cells.slice(1)), [['梨', '4', '手动入库', '手动入库']]);
    await screenshot(page, 'records-inbound');
  });

  it('shows the tracking numbers of expanded orders, and "展开" / "折叠" opens and closes all', async () => {
    await showRecords();
    await orderRow(`华强${mmdd}`).getByRole('button', { name: '展开行' }).click();
    const expanded = page.locator(`${PURCHASE} .ant-table-expanded-row`);
    await expanded.getByText('SF1001').waitFor();
    // Each number followed by its state tag, in the host's order.
    const shown = await expanded.locator('.ant-tag').evaluateAll((tags) =>
      tags.map((t) => [t.parentElement.firstChild.textContent, t.textContent, getComputedStyle(t.parentElement).color]),
    );
    assert.deepEqual(shown, [
      ['SF1001', '已到达', 'rgb(56, 158, 13)'], // #389e0d
      ['SF1002', '在途中', 'rgb(89, 89, 89)'], // #595959
    ]);

    const all = page.getByRole('button', { name: '折叠', exact: true });
    await all.click(); // one row open: "折叠" closes it
    await page.getByRole('button', { name: '展开', exact: true }).click();
    await all.waitFor();
    await page.waitForFunction((sel) => document.querySelectorAll(`${sel} .ant-table-expanded-row`).length === 4, PURCHASE);
    await expanded.getByText('暂无快递单号').first().waitFor();
    assert.equal(await expanded.getByText('暂无快递单号').count(), 3);
    await screenshot(page, 'records-expanded');
    await all.click();
    await page.getByRole('button', { name: '展开', exact: true }).waitFor();
    assert.equal(await expanded.filter({ visible: true }).count(), 0);
  });

  it('restores an archived order, which then shows for receiving with its parcels and counts', async () => {
    await showRecords();
    await orderRow(`华强${mmdd}`).getByLabel('已归档').click();
    const popover = page.locator('.ant-popover:visible');
    await popover.getByText('恢复该订单？').waitFor();
    await popover.getByText('将在入库页重新显示此订单').waitFor();
    assert.equal(await toastOf(page, () => popover.getByRole('button', { name: '恢复' }).click()), '已恢复，可在入库页操作');
    await orderRow(`华强${mmdd}`).getByLabel('进行中').waitFor();

    const inbound = await host.call('get_inbound_batches');
    const restored = inbound.find((o) => o.id === ids.a);
    assert.deepEqual([restored.total_tracking, restored.arrived_tracking], [2, 1]);
    const lines = await host.call('get_batch_inbound_items', { batchId: ids.a });
    assert.deepEqual(
      lines.map((l) => [l.product_name, l.expected_qty, l.arrived_qty]).sort(),
      [
        ['苹果', 8, 0],
        ['香蕉', 5, 3],
      ].sort(),
    );

    await page.getByRole('menuitem', { name: '入库' }).click();
    await page.getByText(`华强${mmdd}`).first().waitFor();
    await screenshot(page, 'records-restored-on-receiving');
  });

  it('edits an order: a removed product loses its ordered and counted goods, a new row takes the last price', async () => {
    const temp = await host.call('create_product', { name: '临时', purchasePrice: 9 });
    await showRecords();
    await orderRow(`华强${mmdd}`).getByRole('button', { name: '编辑' }).click();
    const dialog = page.getByRole('dialog', { name: `编辑订单 — 华强${mmdd}` });
    await dialog.waitFor();
    const editRows = dialog.locator('.ant-table-row');
    assert.deepEqual(await editRows.allInnerTexts().then((t) => t.map((s) => s.trim())), ['苹果', '香蕉']);
    assert.deepEqual(
      await dialog.getByLabel('采购数量').evaluateAll((inputs) => inputs.map((i) => i.value)),
      ['8.0', '5.0'],
    );

    await editRows.filter({ hasText: '香蕉' }).getByRole('button', { name: '删除' }).click();
    await editRows.filter({ hasText: '苹果' }).getByLabel('采购数量').fill('6');
    await dialog.getByRole('button', { name: '添加货物' }).click();
    await dialog.getByLabel('选择品名').click();
    await page.keyboard.type('梨');
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option[title="梨"]').click();
    await editRows.filter({ hasText: '梨' }).waitFor();
    assert.equal(await toastOf(page, () => dialog.getByRole('button', { name: '保存' }).click()), '已保存');
    await dialog.waitFor({ state: 'hidden' });

    const lines = await host.call('get_batch_inbound_items', { batchId: ids.a });
    assert.deepEqual(
      lines.map((l) => [l.product_name, l.expected_qty, l.purchase_price, l.arrived_qty]).sort(),
      [
        ['梨', 1, 1.2, 0], // quantity 1 and 梨's last purchase price
        ['苹果', 6, 3.5, 0],
      ].sort(),
    );
    await orderRow('¥22.20').waitFor(); // 6 × 3.5 + 1 × 1.2, reloaded

    // A failing save: the dialog stays open with the host's text; the calls before it stay made.
    await orderRow(`东方${mmdd}`).getByRole('button', { name: '编辑' }).click();
    const second = page.getByRole('dialog', { name: `编辑订单 — 东方${mmdd}` });
    await second.locator('.ant-table-row', { hasText: '苹果' }).getByRole('button', { name: '删除' }).click();
    await second.getByRole('button', { name: '添加货物' }).click();
    await second.getByLabel('选择品名').click();
    await page.keyboard.type('临时');
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option[title="临时"]').click();
    await second.locator('.ant-table-row', { hasText: '临时' }).waitFor();
    await host.call('delete_product', { id: temp });
    assert.equal(
      await toastOf(page, () => second.getByRole('button', { name: '保存' }).click()),
      '保存失败：FOREIGN KEY constraint failed',
    );
    assert.ok(await second.isVisible());
    assert.deepEqual(await host.call('get_batch_inbound_items', { batchId: ids.c }), []);

    // All goods removed: the order stays, without value or summary.
    await second.locator('.ant-table-row', { hasText: '临时' }).getByRole('button', { name: '删除' }).click();
    await second.getByRole('button', { name: '保存' }).click();
    await second.waitFor({ state: 'hidden' });
    await orderRow(`东方${mmdd}`).filter({ hasNotText: '苹果' }).waitFor();
    const dongfang = (await table(PURCHASE)).find((cells) => cells[0] === `东方${mmdd}`);
    assert.deepEqual(dongfang.slice(3, 5), ['-', '-']);
  });
});
