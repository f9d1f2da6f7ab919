// The sales page against the real host: entering lines by scanning and
// choosing, saving, opening, changing, taking back, order numbers, and the
// printed receipt read from the DOM with the print dialog intercepted.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { buttonOf, hostPerTest, localDate, screenshot, toastOf } from './harness.mjs';

const today = localDate().replaceAll('-', '');
const MARKUP_NAME = '<b>粗体</b><script>window.__pwned = 1</script>';
const MARKUP_NOTE = '<img src=x onerror="window.__pwned = 2">送到<i>后门</i>';

const ui = hostPerTest();

/** Adds the products by name → barcode, price; answers name → id. */
async function catalogue(products) {
  const ids = {};
  for (const [name, barcode, defaultSellPrice] of products) {
    ids[name] = await ui.host.call('create_product', { name, barcode, defaultSellPrice });
  }
  return ids;
}

async function showSales() {
  await ui.page.goto(ui.host.url);
  await ui.page.getByRole('menuitem', { name: '销售' }).click();
  await ui.page.locator('.sales-history').waitFor();
}

/** Leaves the page and comes back: a fresh page with fresh stock figures. */
async function revisit() {
  await ui.page.getByRole('menuitem', { name: '库存' }).click();
  await ui.page.getByRole('menuitem', { name: '销售' }).click();
  await ui.page.locator('.sales-history').waitFor();
}

const scanBox = () => ui.page.getByPlaceholder('条形码');
const lineRows = () => ui.page.locator('.sale-panel .sale-lines .ant-table-row');
const historyRows = () => ui.page.locator('.sales-history .history-row');
const button = (name) => buttonOf(ui.page, name);
const addButton = () => ui.page.locator('.sale-add-bar').getByRole('button');

async function scan(code) {
  await scanBox().click();
  await scanBox().pressSequentially(code);
  await scanBox().press('Enter');
}

/** Chooses a product in a select box by typing part of its name. */
async function choose(select, text) {
  await select.click();
  await ui.page.keyboard.type(text);
  await ui.page.locator('.ant-select-dropdown:visible .ant-select-item-option-active').click();
}

/** The cells of the lines table: product, quantity, price, subtotal, stock. */
async function lines() {
  return lineRows().evaluateAll((rows) =>
    rows.map((r) => {
      const cells = [...r.querySelectorAll('.ant-table-cell')];
      const shown = (c) => c.querySelector('.ant-select-content-has-value')?.textContent ?? '';
      return [
        shown(cells[1]),
        cells[2].querySelector('input').value,
        cells[3].querySelector('input').value,
        cells[4].textContent,
        cells[5].textContent,
      ];
    }),
  );
}

async function setQuantity(row, value) {
  const box = lineRows().nth(row).getByLabel('数量');
  await box.fill(value);
  await box.press('Tab');
}

const heading = () => ui.page.locator('.sale-heading .sale-order-number').textContent();

/** Replaces the print dialog: each print records the receipt block and the print style sheet. */
async function interceptPrint() {
  await ui.page.evaluate(() => {
    window.__printed = [];
    window.print = () => {
      const area = document.getElementById('vexa-print-area');
      const texts = (sel) => [...area.querySelectorAll(sel)].map((n) => n.textContent);
      window.__printed.push({
        elements: [...area.querySelectorAll('*')].map((n) => n.tagName.toLowerCase()),
        lines: [...area.querySelectorAll('tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
        text: area.textContent,
        divs: texts(':scope > div, :scope > div > div, :scope > div > span'),
        inBody: area.parentElement === document.body,
        style: [...document.querySelectorAll('style[media="print"]')].map((s) => s.textContent).join(''),
      });
      window.dispatchEvent(new Event('afterprint'));
    };
  });
}

const printed = () => ui.page.evaluate(() => window.__printed);

describe('a new sale', () => {
  test('scans, chooses and drops lines as the add bar and save rules say', async () => {
    await catalogue([
      ['可乐', '6901', 3.5],
      ['雪碧', '6902', 3],
      ['散装糖', null, null],
    ]);
    await showSales();
    assert.equal(await scanBox().evaluate((el) => el === document.activeElement), true, 'scan box has the focus');

    // The same barcode twice: one line of quantity 2.
    await scan('6901');
    await scan('6901');
    assert.deepEqual(await lines(), [['可乐', '2.0', '3.5', '¥7.00', '0']]);

    // Choosing fills the barcode; an unknown barcode leaves the choice, and Enter adds it.
    await choose(ui.page.locator('.sale-add-product'), '雪');
    assert.equal(await scanBox().inputValue(), '6902');
    await scanBox().fill('');
    await scan('NO-SUCH 1'); // the scan filter drops the space
    assert.deepEqual((await lines())[1], ['雪碧', '1.0', '3', '¥3.00', '0']);
    assert.equal(await scanBox().inputValue(), '', 'choice and barcode cleared after adding');

    // "添加" without a product: an empty line, in which a product without price is chosen.
    await addButton().click();
    await choose(lineRows().nth(2).locator('.ant-select'), '散装');
    assert.deepEqual((await lines())[2], ['散装糖', '1.0', '0', '¥0.00', '0']);
    await addButton().click();
    assert.deepEqual((await lines())[3], ['', '1.0', '0', '¥0.00', '-']);
    assert.equal(await lineRows().count(), 4);
    assert.match(await ui.page.locator('.sale-footer').textContent(), /数量：5合计：¥10\.00/);
    await screenshot(ui.page, 'sales-new-lines');

    // Quantity 0 (here reached through the input's one decimal) and no product: dropped.
    await setQuantity(1, '0.04');
    await setQuantity(2, '0');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '销售记录已保存');
    const [sale] = await ui.host.call('get_sales');
    assert.equal(sale.item_summary, '可乐：2');
    assert.equal(sale.customer_name, `${today}001`);
    assert.equal(await lineRows().count(), 0, 'lines emptied after saving');

    // Only lines that are dropped: refused.
    await addButton().click();
    await scan('6901');
    await setQuantity(1, '0');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '请录入货物');
    assert.equal((await ui.host.call('get_sales')).length, 1);
    assert.equal(await lineRows().count(), 2, 'the lines stay after a refusal');
  });

  test('order numbers continue after the highest of the day, also after a take-back', async () => {
    const { 可乐: cola } = await catalogue([['可乐', '6901', 3.5]]);
    const item = [{ product_id: cola, quantity: 1, unit_price: 3.5 }];
    for (const n of ['001', '002', '003']) {
      await ui.host.call('create_sale', { customerName: today + n, notes: null, items: item });
    }
    await ui.host.call('create_sale', { customerName: '19991231998', notes: null, items: item }); // another day
    const second = (await ui.host.call('get_sales')).find((s) => s.customer_name === `${today}002`);
    await ui.host.call('delete_sale', { id: second.id });

    await showSales();
    // Three sales of today remain, but 003 is still stored: the next is 004.
    assert.equal(await heading(), `${today}004`);
    await scan('6901');
    await ui.page.getByPlaceholder('备注', { exact: true }).fill('午后');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '销售记录已保存');
    const stored = (await ui.host.call('get_sales')).map((s) => s.customer_name).sort();
    assert.deepEqual(stored, ['19991231998', `${today}001`, `${today}003`, `${today}004`]);
    assert.equal(await heading(), `${today}005`);
    assert.equal(await historyRows().count(), 4);
    assert.match(await ui.page.locator('.sales-history-totals').textContent(), /订单数量：4.*总金额：¥14\.00/);
  });

  test('a day whose highest sequence is 999 refuses the next sale', async () => {
    const { 可乐: cola } = await catalogue([['可乐', '6901', 3.5]]);
    await ui.host.call('create_sale', {
      customerName: `${today}999`,
      notes: null,
      items: [{ product_id: cola, quantity: 1, unit_price: 1 }],
    });
    await showSales();
    await scan('6901');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '今日订单数已达上限（999）');
    assert.equal((await ui.host.call('get_sales')).length, 1);
    assert.equal(await lineRows().count(), 1);
  });
});

describe('an opened sale', () => {
  test('opens, changes and saves; the history marks it', async () => {
    const ids = await catalogue([
      ['可乐', '6901', 3.5],
      ['雪碧', '6902', 3],
    ]);
    await ui.host.call('create_sale', {
      customerName: `${today}001`,
      notes: '老客户',
      items: [{ product_id: ids['可乐'], quantity: 2, unit_price: 3 }],
    });
    await showSales();
    await historyRows().first().click();
    await button('修改').waitFor();
    assert.match(await historyRows().first().getAttribute('class'), /row-selected/);
    assert.equal(await ui.page.getByPlaceholder('备注', { exact: true }).inputValue(), '老客户');
    assert.equal(await ui.page.getByPlaceholder('备注', { exact: true }).isDisabled(), true);

    await button('修改').click();
    await setQuantity(0, '5');
    await button('添加行').click();
    await choose(lineRows().nth(1).locator('.ant-select'), '雪碧');
    await ui.page.getByPlaceholder('备注', { exact: true }).fill('改过');
    await screenshot(ui.page, 'sales-edit');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '已保存');
    await button('修改').waitFor(); // back in "view"

    const saleId = (await ui.host.call('get_sales'))[0].id;
    const stored = await ui.host.call('get_sale_items', { saleId });
    // The stored price stays; the added line takes the default price.
    assert.deepEqual(
      stored.map((i) => [i.product_name, i.quantity, i.unit_price]),
      [
        ['可乐', 5, 3],
        ['雪碧', 1, 3],
      ],
    );
    assert.equal((await ui.host.call('get_sales'))[0].notes, '改过');
    assert.match(await historyRows().first().textContent(), /¥18\.00.*可乐：5，雪碧：1/);

    // "再来一单" copies the lines with their stored prices into a new sale.
    await button('再来一单').click();
    assert.deepEqual(await lines(), [
      ['可乐', '5.0', '3', '¥15.00', '-2'], // sold without stock
      ['雪碧', '1.0', '3', '¥3.00', '0'],
    ]);
    assert.doesNotMatch((await historyRows().first().getAttribute('class')) ?? '', /row-selected/);
  });

  test('take-back deletes the sale; the next visit shows the stock restored', async () => {
    const { 可乐: cola } = await catalogue([['可乐', '6901', 3.5]]);
    await ui.host.call('add_manual_stock', { productId: cola, quantity: 10, purchasePrice: 2, notes: null });
    await showSales();
    await scan('6901');
    await setQuantity(0, '3');
    assert.equal((await lines())[0][4], '10');
    assert.equal(await toastOf(ui.page, () => button('保存').click()), '销售记录已保存');

    await revisit();
    await scan('6901');
    assert.equal((await lines())[0][4], '7', 'the sale took 3 from stock');

    await historyRows().first().click();
    await button('全部回退').click();
    assert.equal(
      await ui.page.locator('.ant-popover .ant-popconfirm-title').textContent(),
      '全部回退后此订单将被删除，货物库存恢复，确认操作？',
    );
    assert.equal(await toastOf(ui.page, () => button('确认回退').click()), '已回退，库存已恢复');
    assert.deepEqual(await ui.host.call('get_sales'), []);
    await scanBox().waitFor(); // back to a new sale, whose lines were kept
    assert.equal(await lineRows().count(), 1);

    await revisit();
    await scan('6901');
    assert.equal((await lines())[0][4], '10', 'stock restored');
  });
});

describe('the receipt', () => {
  test('prints the order, lines, totals and note as plain text, and is removed afterwards', async () => {
    await catalogue([
      [MARKUP_NAME, '6901', 3.5],
      ['可乐', '6902', 2],
    ]);
    await showSales();
    await interceptPrint();
    await scan('6901');
    await scan('6901');
    await scan('6902');
    await setQuantity(1, '1.5');
    await ui.page.getByPlaceholder('备注', { exact: true }).fill(MARKUP_NOTE);
    assert.equal(await toastOf(ui.page, () => button('保存并打印').click()), '销售记录已保存');

    const [receipt] = await printed();
    const number = `${today}001`;
    assert.deepEqual(receipt.lines, [
      ['#', '品名', '数量', '单价', '金额'],
      ['1', MARKUP_NAME, '2', '¥3.50', '¥7.00'],
      ['2', '可乐', '1.5', '¥2.00', '¥3.00'],
    ]);
    assert.equal(receipt.divs[0], 'VEXA 进销存');
    assert.ok(receipt.divs.includes(`订单号：${number}`), receipt.divs.join('|'));
    const time = receipt.divs.find((t) => t.startsWith('时间：'));
    assert.match(time, new RegExp(`^时间：${localDate()} \\d\\d:\\d\\d$`));
    assert.ok(receipt.divs.includes('数量：3.5'));
    assert.ok(receipt.divs.includes('合计：¥10.00'));
    assert.equal(receipt.divs.at(-1), `备注：${MARKUP_NOTE}`);
    // Markup went in as text: no element of it exists, nothing of it ran.
    assert.deepEqual(
      [...new Set(receipt.elements)].sort(),
      ['div', 'span', 'table', 'tbody', 'td', 'th', 'thead', 'tr'],
    );
    assert.equal(await ui.page.evaluate(() => window.__pwned), undefined);
    assert.ok(receipt.inBody);
    assert.match(receipt.style, /@page\s*{\s*size:\s*76mm 130mm;\s*margin:\s*16mm 0 18mm 0;\s*}/);
    assert.match(receipt.style, /body > \*:not\(#vexa-print-area\)\s*{\s*display:\s*none !important;/);
    assert.equal(await ui.page.locator('#vexa-print-area').count(), 0, 'block removed after printing');
    assert.equal(await ui.page.locator('style[media="print"]').count(), 0, 'style sheet removed after printing');

    // Reprinted from the history: the stored lines, time and note.
    await historyRows().first().click();
    await button('打印').click();
    const reprint = (await printed())[1];
    assert.deepEqual(reprint.lines, receipt.lines);
    assert.ok(reprint.divs.includes(`订单号：${number}`));
    const stored = (await ui.host.call('get_sales'))[0];
    assert.ok(reprint.divs.includes(`时间：${stored.created_at.slice(0, 16)}`));
    assert.equal(reprint.divs.at(-1), `备注：${MARKUP_NOTE}`);

    // Changed and printed: the reloaded lines, without a note once it is emptied.
    await button('修改').click();
    await lineRows().nth(1).getByRole('button', { name: '删除' }).click();
    await ui.page.getByPlaceholder('备注', { exact: true }).fill('');
    assert.equal(await toastOf(ui.page, () => button('保存并打印').click()), '已保存');
    const changed = (await printed())[2];
    assert.deepEqual(changed.lines.slice(1), [['1', MARKUP_NAME, '2', '¥3.50', '¥7.00']]);
    assert.ok(changed.divs.includes('合计：¥7.00'));
    assert.ok(!changed.text.includes('备注：'));
  });

  test('looks like a receipt in print media', async () => {
    await catalogue([['可乐', '6901', 3.5]]);
    await showSales();
    // A print dialog that stays open: the block is there while the page is shown as printed.
    await ui.page.evaluate(() => {
      window.print = () => {};
    });
    await scan('6901');
    await ui.page.getByPlaceholder('备注', { exact: true }).fill('谢谢惠顾');
    assert.equal(await toastOf(ui.page, () => button('保存并打印').click()), '销售记录已保存');
    await ui.page.emulateMedia({ media: 'print' });
    assert.equal(await ui.page.locator('#root').isVisible(), false);
    assert.equal(await ui.page.locator('#vexa-print-area').isVisible(), true);
    await screenshot(ui.page.locator('#vexa-print-area'), 'sales-receipt');
    await ui.page.emulateMedia({ media: 'screen' });
    assert.equal(await ui.page.locator('#vexa-print-area').isVisible(), false, 'hidden on screen');
    await ui.page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.equal(await ui.page.locator('#vexa-print-area').count(), 0);
  });
});
