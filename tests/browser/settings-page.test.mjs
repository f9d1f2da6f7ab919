// The shell and the settings page against the real host: modes and themes
// and what survives a reload, the supplier and order lists with the changes
// the host refuses, the backup, and the about tab's facts and update check.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { launchChromium, newPage, screenshot, startHost, toastOf } from './harness.mjs';

const TRADITIONAL_MENU = ['采购', '入库', '销售', '库存', '记录'];
const SIMPLIFIED_MENU = ['进货', '销售', '库存', '记录'];
const OLED_PAGE = 'rgb(242, 244, 251)';
const IPS_PAGE = 'rgb(224, 231, 245)';

const menuItems = (page) => page.locator('.app-nav .ant-menu-item').allTextContents();
const selectedMenuItems = (page) => page.locator('.app-nav .ant-menu-item-selected').allTextContents();
const contentBackground = (page) =>
  page.locator('.app-content').evaluate((el) => getComputedStyle(el).backgroundColor);
const storage = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
const activeTab = (page) => page.locator('[role=tabpanel][aria-hidden=false]');
const rows = (page) => activeTab(page).locator('.ant-table-row');
const row = (page, text) => activeTab(page).locator('.ant-table-row', { hasText: text });

/** The cells of the shown table, row by row, without the last (buttons) column. */
function cellTexts(page) {
  return rows(page).evaluateAll((trs) =>
    trs.map((tr) => [...tr.querySelectorAll('.ant-table-cell')].slice(0, -1).map((td) => td.textContent)),
  );
}

async function openSettings(page, tab) {
  await page.getByRole('button', { name: '设置' }).click();
  await page.getByRole('menuitem', { name: '完整设置' }).click();
  await page.getByRole('menuitem', { name: '完整设置' }).waitFor({ state: 'hidden' });
  if (tab) await page.getByRole('tab', { name: tab }).click();
}

/** Records the names of the commands the page sends. */
function watchCommands(page) {
  const sent = [];
  page.on('request', (request) => {
    if (request.url().includes('/api/call')) sent.push(request.postDataJSON().cmd);
  });
  return sent;
}

describe('shell and settings page', () => {
  let host;
  let ui; // a fresh browser per case: its own local storage and page errors
  before(async () => {
    host = await startHost();
  });
  beforeEach(async () => {
    const browser = await launchChromium();
    const page = await newPage(browser);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    ui = { browser, page, errors };
  });
  afterEach(async () => {
    await ui.browser.close();
    assert.deepEqual(ui.errors, []);
  });
  after(async () => {
    await host?.stop();
  });

  it('switches the menu at once when the mode changes on the settings page, and keeps the page', async () => {
    const { page } = ui;
    await page.goto(host.url);
    assert.deepEqual(await menuItems(page), TRADITIONAL_MENU);
    assert.deepEqual(await selectedMenuItems(page), ['采购']);
    // Without a newer version the header has no update button and no dot.
    await page.waitForTimeout(1500); // the start-up check has answered by now
    assert.equal(await page.locator('.app-update-button').count(), 0);
    assert.equal(await page.locator('.app-header .ant-badge-dot').count(), 0);

    await openSettings(page);
    assert.deepEqual(await selectedMenuItems(page), []);
    const mode = page.locator('.ant-descriptions', { hasText: '界面模式' });
    assert.equal(await mode.locator('.ant-descriptions-item-content').textContent(), '传统模式');

    await page.getByRole('radio', { name: /^精简模式/ }).check();
    assert.deepEqual(await menuItems(page), SIMPLIFIED_MENU);
    assert.equal(await mode.locator('.ant-descriptions-item-content').textContent(), '精简模式');
    assert.ok(await page.getByRole('tab', { name: '模式设置', selected: true }).isVisible());
    assert.equal(await storage(page, 'appMode'), 'simplified');

    await page.getByRole('menuitem', { name: '进货' }).click();
    assert.deepEqual(await selectedMenuItems(page), ['进货']);

    // The mode outlives a reload; the page does not: the mode's first page opens.
    await page.getByRole('menuitem', { name: '销售' }).click();
    await page.reload();
    assert.deepEqual(await menuItems(page), SIMPLIFIED_MENU);
    assert.deepEqual(await selectedMenuItems(page), ['进货']);

    await openSettings(page);
    await page.getByRole('radio', { name: /^传统模式/ }).check();
    assert.deepEqual(await menuItems(page), TRADITIONAL_MENU);
    assert.equal(await storage(page, 'appMode'), 'traditional');
  });

  it('opens the simplified menu for a stored mode it does not know', async () => {
    const { page } = ui;
    await page.addInitScript(() => localStorage.setItem('appMode', 'expert'));
    await page.goto(host.url);
    assert.deepEqual(await menuItems(page), SIMPLIFIED_MENU);
    assert.deepEqual(await selectedMenuItems(page), ['进货']);
    await openSettings(page);
    assert.ok(await page.getByRole('radio', { name: /^精简模式/ }).isChecked());
  });

  it('applies a theme at once and keeps it through a reload', async () => {
    const { page } = ui;
    await page.goto(host.url);
    // The default is stored at start.
    assert.equal(await storage(page, 'appTheme'), 'oled');
    assert.equal(await page.getAttribute('html', 'data-theme'), null);
    assert.equal(await contentBackground(page), OLED_PAGE);
    await screenshot(page, 'shell-oled');

    const openSettingsMenu = async () => {
      await page.getByRole('button', { name: '设置' }).click();
      await page.getByRole('menuitem', { name: '完整设置' }).waitFor();
    };
    // The items whose check mark shows, read once the opening menu shows one.
    const checked = async () => {
      const items = page.locator('.ant-dropdown-menu-item').filter({ has: page.locator('.anticon-check:visible') });
      await items.first().waitFor();
      return items.allTextContents();
    };
    await openSettingsMenu();
    assert.deepEqual(await checked(), ['OLED 优化（淡色）']);
    await screenshot(page, 'shell-settings-menu');
    await page.getByRole('menuitem', { name: 'IPS 优化（标准）' }).click();
    assert.equal(await page.getAttribute('html', 'data-theme'), 'ips');
    assert.equal(await contentBackground(page), IPS_PAGE);
    assert.equal(await storage(page, 'appTheme'), 'ips');

    await page.reload();
    assert.equal(await page.getAttribute('html', 'data-theme'), 'ips');
    assert.equal(await contentBackground(page), IPS_PAGE);
    await screenshot(page, 'shell-ips');
    await openSettingsMenu();
    assert.deepEqual(await checked(), ['IPS 优化（标准）']);
    await page.keyboard.press('Escape');

    await openSettings(page);
    const theme = page.locator('.ant-descriptions', { hasText: '显示主题' });
    assert.equal(await theme.locator('.ant-descriptions-item-content').textContent(), 'IPS 优化（标准）');
    await screenshot(page, 'settings-mode-ips');
    await page.getByRole('radio', { name: /^OLED 优化（淡色）/ }).check();
    assert.equal(await page.getAttribute('html', 'data-theme'), null);
    assert.equal(await contentBackground(page), OLED_PAGE);
    assert.equal(await storage(page, 'appTheme'), 'oled');
    assert.equal(await theme.locator('.ant-descriptions-item-content').textContent(), 'OLED 优化（淡色）');
    await screenshot(page, 'settings-mode-oled');
  });

  it('shows the default colours for a stored theme it does not know', async () => {
    const { page } = ui;
    await page.addInitScript(() => localStorage.setItem('appTheme', 'amoled'));
    await page.goto(host.url);
    assert.equal(await page.getAttribute('html', 'data-theme'), 'amoled');
    assert.equal(await contentBackground(page), OLED_PAGE);
    assert.equal(await storage(page, 'appTheme'), 'amoled');
  });

  it('adds, edits and deletes suppliers; a taken name or a supplier in use leaves the list as it was', async () => {
    const { page } = ui;
    await page.goto(host.url);
    await openSettings(page, '供应商管理');
    const add = async (name, contact = '', notes = '') => {
      await page.getByPlaceholder('供应商名').fill(name);
      await page.getByPlaceholder('联系方式').fill(contact);
      await page.getByPlaceholder('备注').fill(notes);
      await page.getByRole('button', { name: '新增供应商' }).click();
    };

    assert.equal(await toastOf(page, () => add('华强', '13800000000', '老客户')), '已新增');
    await row(page, '华强').waitFor();
    assert.equal(await page.getByPlaceholder('供应商名').inputValue(), ''); // the form was emptied
    await add('鑫源');
    await row(page, '鑫源').waitFor();
    await add('远航');
    await row(page, '远航').waitFor();
    const [huaqiang, xinyuan] = await host.call('get_suppliers');
    assert.deepEqual([xinyuan.contact, xinyuan.notes], [null, null]); // empty texts go as null

    // A name that is taken: nothing added, no message, the typed text stays.
    await add('华强');
    await page.waitForTimeout(300);
    assert.equal((await host.call('get_suppliers')).length, 3);
    assert.equal(await rows(page).count(), 3);
    assert.equal(await page.getByPlaceholder('供应商名').inputValue(), '华强');
    // No name: the field's own message, and no call.
    await add('');
    await page.getByText('请输入名称').waitFor();

    // Edit: the dialog opens with the values; a taken name keeps it open.
    await row(page, '鑫源').locator('button:has(.anticon-edit)').click();
    const dialog = page.getByRole('dialog', { name: '编辑供应商' });
    assert.equal(await dialog.getByLabel('供应商名').inputValue(), '鑫源');
    await dialog.getByLabel('供应商名').fill('华强');
    await dialog.getByRole('button', { name: '保存' }).click();
    await page.waitForTimeout(300);
    assert.ok(await dialog.isVisible());
    assert.equal((await host.call('get_suppliers'))[1].name, '鑫源');
    await dialog.getByLabel('供应商名').fill('');
    await dialog.getByText('请输入供应商名').waitFor();
    await dialog.getByLabel('供应商名').fill('鑫源贸易');
    await dialog.getByLabel('联系方式').fill('0755-1234');
    await dialog.getByLabel('备注').fill('月结');
    assert.equal(await toastOf(page, () => dialog.getByRole('button', { name: '保存' }).click()), '已保存');
    await dialog.waitFor({ state: 'hidden' });
    await row(page, '鑫源贸易').waitFor();
    const edited = (await host.call('get_suppliers'))[1];
    assert.deepEqual([edited.id, edited.name, edited.contact, edited.notes], [xinyuan.id, '鑫源贸易', '0755-1234', '月结']);

    // A supplier that an order names is not deleted.
    await host.call('create_batch', { supplierId: huaqiang.id });
    await row(page, '华强').getByRole('button', { name: '删除' }).click();
    await page.getByRole('tooltip').getByText('删除该供应商？').waitFor();
    await page.getByRole('tooltip').getByRole('button', { name: '确定' }).click();
    await page.waitForTimeout(300);
    assert.equal((await host.call('get_suppliers')).length, 3);
    assert.equal(await rows(page).count(), 3);

    // Deleting the second leaves a gap in the positions the list shows.
    await row(page, '鑫源贸易').getByRole('button', { name: '删除' }).click();
    await page.getByRole('tooltip').getByRole('button', { name: '确定' }).click();
    await row(page, '鑫源贸易').waitFor({ state: 'detached' });
    assert.deepEqual(
      (await host.call('get_suppliers')).map((s) => s.name),
      ['华强', '远航'],
    );
    const today = (await host.call('get_suppliers'))[0].created_at.slice(0, 10);
    assert.deepEqual(await cellTexts(page), [
      ['1', '华强', '13800000000', '老客户', today],
      ['3', '远航', '-', '-', today],
    ]);
    await screenshot(page, 'settings-suppliers');
  });

  it('lists the open orders with their progress and deletes one with its tracking numbers', async () => {
    const { page } = ui;
    const supplier = await host.call('create_supplier', { name: '订单测试商' });
    const done = await host.call('create_batch', { supplierId: supplier });
    await host.call('add_tracking_numbers', { batchId: done, numbers: ['SF100'] });
    const [parcel] = await host.call('get_tracking_numbers', { batchId: done });
    await host.call('mark_tracking_arrived', { trackingId: parcel.id });
    const open = await host.call('create_batch', {});
    await host.call('add_tracking_numbers', { batchId: open, numbers: ['SF200', 'SF201'] });
    const archived = await host.call('create_batch', {});
    await host.call('archive_batch', { id: archived });
    const listed = await host.call('get_batches');

    await page.goto(host.url);
    await openSettings(page, '订单管理');
    await rows(page).first().waitFor();
    const label = (b) => (b.supplier_name ?? '') + b.created_at.slice(5, 10).replace('-', '');
    assert.deepEqual(
      await cellTexts(page),
      listed.map((b) => [
        String(b.id),
        label(b),
        b.supplier_name ?? '-',
        `${b.arrived_tracking}/${b.total_tracking}`,
        b.created_at.slice(0, 10),
      ]),
    );
    assert.ok(!listed.some((b) => b.id === archived));
    const progress = (id) =>
      row(page, label(listed.find((b) => b.id === id)))
        .locator('.ant-table-cell')
        .nth(3)
        .locator('span')
        .evaluate((el) => getComputedStyle(el).color);
    assert.equal(await progress(done), 'rgb(82, 196, 26)');
    assert.notEqual(await progress(open), 'rgb(82, 196, 26)');
    await screenshot(page, 'settings-orders');

    const openRow = activeTab(page).locator('.ant-table-row').filter({
      has: page.locator('.ant-table-cell').first().getByText(String(open), { exact: true }),
    });
    await openRow.getByRole('button', { name: '删除' }).click();
    await page.getByRole('tooltip').getByText('删除该订单？将同时清除其单号和货物记录。').waitFor();
    await page.getByRole('tooltip').getByRole('button', { name: '确定' }).click();
    await openRow.waitFor({ state: 'detached' });
    assert.ok(!(await host.call('get_batches')).some((b) => b.id === open));
    assert.deepEqual(await host.call('get_tracking_numbers', { batchId: open }), []);
    assert.equal(await rows(page).count(), listed.length - 1);
  });

  it('warns about an empty backup path without calling the host, and writes a real backup', async () => {
    const { page } = ui;
    const sent = watchCommands(page);
    const before = await host.call('get_backup_suggestion');
    await page.goto(host.url);
    await openSettings(page, '数据备份');
    const dbPath = await host.call('get_db_path');
    await activeTab(page).getByText(dbPath, { exact: true }).waitFor();
    const field = page.getByLabel('备份到（完整文件路径）');
    // The suggestion carries the local time to the second: it lies between one asked before and one after.
    await page.waitForFunction((input) => input.value !== '', await field.elementHandle());
    const suggested = await field.inputValue();
    const after = await host.call('get_backup_suggestion');
    assert.ok(before <= suggested && suggested <= after, `${before} ≤ ${suggested} ≤ ${after}`);
    assert.match(suggested, /vexa_backup_\d{8}_\d{6}\.db$/);
    await screenshot(page, 'settings-backup');

    await field.fill('   ');
    const backUp = () => page.getByRole('button', { name: '立即备份' }).click();
    assert.equal(await toastOf(page, backUp), '请填写备份路径');
    assert.ok(!sent.includes('backup_database'));

    const dest = path.join(host.dir, 'copy.db');
    await field.fill(`  ${dest}  `); // sent trimmed
    assert.equal(await toastOf(page, backUp), '备份成功');
    assert.ok(existsSync(dest));
    assert.equal(readFileSync(dest).subarray(0, 15).toString(), 'SQLite format 3');

    const nowhere = path.join(host.dir, 'no-such-folder', 'copy.db');
    const refusal = await host.call('backup_database', { destPath: nowhere }).then(
      () => assert.fail('a backup into a missing folder succeeded'),
      (text) => text,
    );
    await field.fill(nowhere);
    assert.equal(await toastOf(page, backUp), `备份失败：${refusal}`);
  });

  it('shows the version and the database path, and reports that no newer version is out', async () => {
    const { page } = ui;
    await page.goto(host.url);
    await openSettings(page, '关于');
    const fact = (label) =>
      activeTab(page).locator('.ant-descriptions-row', { hasText: label }).locator('.ant-descriptions-item-content');
    await activeTab(page).getByText('当前版本：0.7.3', { exact: true }).waitFor();
    assert.equal(await fact('当前版本').textContent(), '0.7.3');
    assert.equal(await fact('应用名称').textContent(), 'VEXA 进销存');
    assert.equal(await fact('数据库路径').textContent(), await host.call('get_db_path'));
    await screenshot(page, 'settings-about');

    // No update service is reachable from the tests: the check answers null.
    assert.equal(await toastOf(page, () => page.getByRole('button', { name: '检查更新' }).click()), '当前已是最新版本');
    assert.equal(await page.locator('.app-update-button').count(), 0);
    assert.equal(await page.locator('.app-header .ant-badge-dot').count(), 0);
    await activeTab(page).getByText('当前版本：0.7.3', { exact: true }).waitFor();
  });
});
