// The real window under Xvfb: vexa_selftest is `vexa` plus options that run a
// script in the window's page after it has loaded, print its result and close
// the window. Run with a display (xvfb-run).
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Cleanup, root, selfTestBinary, tempDir } from '../support/vexa.mjs';

const run = promisify(execFile);
const artifacts = join(root, 'test-artifacts');

/** Opens the window on `data`, runs `script` in the page, answers its JSON result. */
async function inWindow(data, script, { snapshot, env = {} } = {}) {
  const file = join(data, 'self-test.js');
  writeFileSync(file, script);
  const args = ['--data-dir', data, '--self-test-script', file];
  if (snapshot) args.push('--self-test-snapshot', snapshot);
  const { stdout } = await run(selfTestBinary, args, {
    env: { ...process.env, ...env },
    timeout: 120_000,
  });
  return JSON.parse(stdout.trim().split('\n').at(-1));
}

describe('the window', () => {
  const cleanup = new Cleanup();
  let data;

  before(() => {
    assert.ok(process.env.DISPLAY, 'the window test needs a display: run it under xvfb-run');
    data = tempDir(cleanup, 'vexa-window-');
    mkdirSync(artifacts, { recursive: true });
  });
  after(() => cleanup.run());

  it('shows the embedded front end and answers through its bridge', async () => {
    const result = await inWindow(
      data,
      `
      const bridge = window.webkit.messageHandlers.vexa;
      // The bridge answers with the answer's JSON text.
      const ask = async (message) => JSON.parse(await bridge.postMessage(message));
      await new Promise((ok) => {
        const root = document.getElementById('root');
        if (root.childElementCount > 0) return ok();
        new MutationObserver((_, o) => { o.disconnect(); ok(); }).observe(root, { childList: true });
      });
      localStorage.setItem('appTheme', 'ips');
      localStorage.setItem('windowTestMark', 'kept-across-restarts');
      return {
        href: location.href,
        title: document.title,
        lang: document.documentElement.lang,
        script: document.querySelector('script[type=module]').getAttribute('src'),
        mounted: document.getElementById('root').childElementCount > 0,
        version: await ask({ cmd: 'get_app_version', args: {} }),
        created: await ask({ cmd: 'create_product', args: { name: '样品' } }),
        products: await ask({ cmd: 'get_products', args: {} }),
        failure: await ask({ cmd: 'create_product', args: { name: '样品' } }),
        unknown: await ask({ cmd: 'no_such_command', args: {} }),
        malformed: await ask('not a request'),
      };
      `,
      { snapshot: join(artifacts, 'window.png') },
    );
    assert.equal(result.href, 'vexa://app/');
    assert.equal(result.title, 'VEXA 进销存');
    assert.equal(result.lang, 'zh-CN');
    assert.match(result.script, /^\/assets\/.+\.js$/);
    assert.equal(result.mounted, true);
    assert.deepEqual(result.version, { ok: '0.7.3' });
    assert.ok(Number.isInteger(result.created.ok));
    assert.deepEqual(result.products.ok.map((p) => p.name), ['样品']);
    assert.deepEqual(result.failure, { error: 'UNIQUE constraint failed: products.name' });
    assert.deepEqual(result.unknown, { error: 'Command no_such_command not found' });
    assert.match(result.malformed.error, /^invalid request/);
    assert.ok(readFileSync(join(artifacts, 'window.png')).length > 1000, 'a snapshot was saved');
  });

  it('keeps local storage in the data folder across restarts', async () => {
    const result = await inWindow(
      data,
      `return { mark: localStorage.getItem('windowTestMark'), theme: localStorage.getItem('appTheme') };`,
    );
    assert.deepEqual(result, { mark: 'kept-across-restarts', theme: 'ips' });
    assert.ok(readdirSync(join(data, 'webview')).length > 0, 'the web view keeps its data under the data folder');
  });

  it('refuses to navigate to another origin', async () => {
    const result = await inWindow(
      data,
      `
      location.href = 'http://127.0.0.1:9/elsewhere';
      await new Promise((ok) => setTimeout(ok, 1000));
      return location.href;
      `,
    );
    assert.equal(result, 'vexa://app/');
  });

  it('saves a download under its name in the download folder, never over a file', async () => {
    const downloads = tempDir(cleanup, 'vexa-downloads-');
    writeFileSync(join(downloads, '库存_测试.txt'), 'older file');
    const saved = await inWindow(
      data,
      `
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob(['新内容'], { type: 'text/plain' }));
      a.download = '库存_测试.txt';
      document.body.append(a);
      a.click();
      await new Promise((ok) => setTimeout(ok, 2000));
      return true;
      `,
      { env: { XDG_DOWNLOAD_DIR: downloads } },
    );
    assert.equal(saved, true);
    assert.equal(readFileSync(join(downloads, '库存_测试.txt'), 'utf8'), 'older file');
    assert.equal(readFileSync(join(downloads, '库存_测试 (1).txt'), 'utf8'), '新内容');
  });
});
