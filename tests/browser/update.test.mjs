// The update announcement against a local HTTPS update service: the test
// build (vexa_selftest) takes the service's address, certificate and signing
// key from the environment, so its start-up check and the about tab's check
// reach this file's server. A newer version shows the header's button and the
// gear's dot at once; the dialog's download fails at the missing signature
// and the "更新失败" dialog shows the host's text.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { generateKeyPairSync } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:https';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { Cleanup, selfTestBinary, tempDir } from '../support/vexa.mjs';
import { launchChromium, newPage, screenshot, startHost, toastOf } from './harness.mjs';

const NOTES = '修复入库单号重复的问题\n库存页导出更快';

/** A throwaway certificate for 127.0.0.1, valid one day. */
async function makeCertificate(dir) {
  const cert = path.join(dir, 'cert.pem');
  const key = path.join(dir, 'key.pem');
  await promisify(execFile)('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '1',
    '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert,
  ]);
  return { cert, key };
}

/** An Ed25519 public key as the host reads it: the 32 raw bytes in base64. */
function publicKeyBase64() {
  const { publicKey } = generateKeyPairSync('ed25519');
  return publicKey.export({ type: 'spki', format: 'der' }).subarray(-32).toString('base64');
}

/**
 * The update service: /api/version answers `published`; every other path is a
 * 404 page, held back until `release()` while `holding` is set, so that the
 * page can be seen downloading.
 */
async function startUpdateService(cleanup, { cert, key }) {
  const service = { published: null, requested: [], holding: false, release: () => {} };
  const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (req, res) => {
    service.requested.push(req.url);
    if (req.url === '/api/version') {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(service.published));
      return;
    }
    const notFound = () => {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('Not Found');
    };
    if (!service.holding) return notFound();
    service.release = notFound;
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  cleanup.add(() => new Promise((ok) => server.close(ok)));
  cleanup.add(() => server.closeAllConnections());
  service.origin = `https://127.0.0.1:${server.address().port}`;
  return service;
}

/** A version record whose installer lies on the service (and fails there). */
function release(service, version) {
  return { version, url: `${service.origin}/vexa_${version}.exe`, notes: NOTES };
}

const updateButton = (page) => page.locator('.app-update-button');
const gearDot = (page) => page.locator('.app-header .ant-badge-dot');

/** Waits until the element's own and its children's animations have run. */
const settled = (locator) =>
  locator.evaluate((el) => Promise.all(el.getAnimations({ subtree: true }).map((a) => a.finished)));

/** Opens the page and waits until its start-up update check has answered. */
async function openAfterCheck(page, url) {
  const checked = page.waitForResponse(
    (r) => r.url().includes('/api/call') && r.request().postDataJSON()?.cmd === 'check_for_update',
  );
  await page.goto(url);
  return (await (await checked).json()).ok;
}

describe('update announcement with a local update service', () => {
  const cleanup = new Cleanup();
  let service;
  let host;
  let browser;
  let page;
  let errors;

  before(async () => {
    const dir = tempDir(cleanup, 'vexa-update-');
    service = await startUpdateService(cleanup, await makeCertificate(dir));
    host = await startHost({
      binary: selfTestBinary,
      env: {
        VEXA_TEST_UPDATE_BASE_URL: service.origin,
        VEXA_TEST_UPDATE_CA_FILE: path.join(dir, 'cert.pem'),
        VEXA_TEST_UPDATE_PUBLIC_KEY: publicKeyBase64(),
        TMPDIR: dir, // where the downloaded installer lands
      },
    });
    cleanup.add(() => host.stop());
    browser = await launchChromium();
    cleanup.add(() => browser.close());
  });
  beforeEach(async () => {
    page = await newPage(browser);
    errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
  });
  afterEach(async () => {
    await page.close();
    assert.deepEqual(errors, []);
  });
  after(() => cleanup.run());

  it('shows the button and the dot right after start-up; a failed download opens "更新失败"', async () => {
    const record = release(service, '0.7.4');
    service.published = record;
    assert.deepEqual(await openAfterCheck(page, host.url), record);
    await updateButton(page).waitFor();
    assert.equal(await updateButton(page).textContent(), '新版本 0.7.4');
    assert.equal(await updateButton(page).evaluate((el) => getComputedStyle(el).color), 'rgb(82, 196, 26)');
    await gearDot(page).waitFor(); // the dot zooms in
    assert.equal(await gearDot(page).count(), 1);
    await screenshot(page.locator('.app-header'), 'update-header');

    // "稍后再说" only closes the dialog.
    const dialog = page.getByRole('dialog', { name: '发现新版本 0.7.4' });
    await updateButton(page).click();
    await dialog.waitFor();
    await settled(page.locator('.ant-modal-root'));
    assert.match(await dialog.textContent(), /更新说明：修复入库单号重复的问题\n库存页导出更快/);
    assert.ok(await dialog.getByText('点击「立即更新」将自动下载并安装新版本，安装过程中软件会关闭。 您的数据不会受到影响。').isVisible());
    await screenshot(page, 'update-dialog');
    await dialog.getByRole('button', { name: '稍后再说' }).click();
    await dialog.waitFor({ state: 'hidden' });
    assert.ok(!service.requested.includes('/vexa_0.7.4.exe'));

    // The host's own answer to this download: the 404 page lacks a signature.
    const hostText = await host.call('download_and_install_update', { url: record.url }).then(
      (answer) => assert.fail(`the download was accepted: ${JSON.stringify(answer)}`),
      (text) => text,
    );
    assert.match(hostText, /^安装程序校验失败：/);

    // While the service holds the installer back, the button reads "下载中…".
    service.holding = true;
    await updateButton(page).click();
    const install = dialog.getByRole('button', { name: /立即更新|下载中…/ });
    await install.click();
    await dialog.getByRole('button', { name: '下载中…' }).waitFor();
    assert.match(await install.getAttribute('class'), /ant-btn-loading/);
    await screenshot(page, 'update-downloading');
    service.holding = false;
    service.release();

    const failed = page.locator('.ant-modal-confirm-error');
    await failed.waitFor();
    await settled(page.locator('.ant-modal-root', { has: failed }));
    assert.equal(await failed.locator('.ant-modal-confirm-title').textContent(), '更新失败');
    assert.equal(await failed.locator('.ant-modal-confirm-content').textContent(), hostText);
    await screenshot(page, 'update-failed');
    await failed.getByRole('button', { name: '知道了' }).click();
    await failed.waitFor({ state: 'hidden' });

    // The button is ready to be pressed again; the announcement stays.
    const again = dialog.getByRole('button', { name: '立即更新' });
    assert.ok(await again.isEnabled());
    assert.doesNotMatch(await again.getAttribute('class'), /ant-btn-loading/);
    assert.ok(await updateButton(page).isVisible());
  });

  it('shows nothing for the same version; the about tab\'s check then finds a newer one', async () => {
    service.published = release(service, '0.7.3');
    assert.equal(await openAfterCheck(page, host.url), null);
    assert.equal(await updateButton(page).count(), 0);
    assert.equal(await gearDot(page).count(), 0);

    await page.getByRole('button', { name: '设置' }).click();
    await page.getByRole('menuitem', { name: '完整设置' }).click();
    await page.getByRole('tab', { name: '关于' }).click();
    const about = page.locator('[role=tabpanel][aria-hidden=false]');
    await about.getByText('当前版本：0.7.3', { exact: true }).waitFor();
    const check = () => page.getByRole('button', { name: '检查更新' }).click();
    assert.equal(await toastOf(page, check), '当前已是最新版本');
    assert.equal(await updateButton(page).count(), 0);

    service.published = release(service, '0.7.4-beta.1');
    assert.equal(await toastOf(page, check), '发现新版本 0.7.4-beta.1，请点击顶栏提示进行更新');
    assert.equal(await updateButton(page).textContent(), '新版本 0.7.4-beta.1');
    await gearDot(page).waitFor();
    await about.getByText('发现新版本 0.7.4-beta.1，请点击顶栏绿色按钮更新', { exact: true }).waitFor();
    await settled(page.locator('.ant-message'));
    await screenshot(page, 'update-about-found');
  });
});
