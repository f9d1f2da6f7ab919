// The front end in Debian's Chromium against the real host over `vexa serve`.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { request } from 'node:http';
import { Cleanup, root, startServe, tempDir, uiRequire } from '../support/vexa.mjs';

const { chromium } = uiRequire('playwright-core');
const { transformWithOxc } = await import(uiRequire.resolve('vite'));

// The real command client, made loadable into the served page as a plain module.
async function clientModule() {
  const file = join(root, 'ui/shell/client.ts');
  const { code } = await transformWithOxc(readFileSync(file, 'utf8'), file, { lang: 'ts' });
  return `${code}\nwindow.vexaClient = { call };\n`;
}

// Debian's Chromium with a fresh profile; never a downloaded browser.
async function launch(cleanup) {
  const context = await chromium.launchPersistentContext(tempDir(cleanup, 'vexa-chromium-'), {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  cleanup.add(() => context.close());
  return context;
}

/** A raw HTTP request, so that Host and Origin can be set freely. */
function raw(port, { method = 'GET', path = '/', headers = {}, body } = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, method, path, headers }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (c) => (text += c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, text }));
    });
    req.on('error', fail);
    req.end(body);
  });
}

describe('vexa serve in Chromium', () => {
  const cleanup = new Cleanup();
  let server;
  let page;
  const pageErrors = [];

  before(async () => {
    server = await startServe(cleanup);
    const context = await launch(cleanup);
    page = await context.newPage();
    page.on('pageerror', (e) => pageErrors.push(String(e)));
  });

  it('loads the entry document and its assets from the bundle', async () => {
    const assets = [];
    page.on('response', (r) => assets.push({ url: r.url(), status: r.status(), type: r.headers()['content-type'] }));
    const response = await page.goto(server.url, { waitUntil: 'load' });
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /^text\/html/);
    assert.equal(await page.title(), 'VEXA 进销存');
    assert.equal(await page.getAttribute('html', 'lang'), 'zh-CN');
    assert.equal(await page.getAttribute('link[rel=icon]', 'href'), '/vexa_icon.svg');

    const scripts = await page.$$eval('script[type=module]', (s) => s.map((e) => e.getAttribute('src')));
    const styles = await page.$$eval('link[rel=stylesheet]', (s) => s.map((e) => e.getAttribute('href')));
    assert.equal(scripts.length, 1);
    assert.equal(styles.length, 1);
    assert.match(scripts[0], /^\/assets\/.+\.js$/);
    assert.match(styles[0], /^\/assets\/.+\.css$/);
    for (const path of [scripts[0], styles[0], '/vexa_icon.svg']) {
      const seen = assets.find((a) => a.url === server.origin + path);
      assert.ok(seen, `${path} was loaded`);
      assert.equal(seen.status, 200);
    }
    assert.match(assets.find((a) => a.url.endsWith('.js')).type, /^(text|application)\/javascript/);

    // The application mounted into #root, which fills the viewport.
    await page.waitForFunction(() => document.getElementById('root').childElementCount > 0);
    const [rootHeight, viewport] = await page.evaluate(() => [
      document.getElementById('root').getBoundingClientRect().height,
      window.innerHeight,
    ]);
    assert.equal(rootHeight, viewport);
    assert.deepEqual(pageErrors, []);
  });

  it('answers a file outside the bundle with 404', async () => {
    for (const path of ['/nope.js', '/../CMakeLists.txt', '/assets/../../ui/package.json']) {
      const r = await raw(server.port, { path, headers: { Host: `127.0.0.1:${server.port}` } });
      assert.equal(r.status, 404, path);
    }
  });

  describe('the real command client in the page', () => {
    before(async () => {
      await page.addScriptTag({ type: 'module', content: await clientModule() });
      await page.waitForFunction(() => window.vexaClient !== undefined);
    });

    it('resolves the version', async () => {
      assert.equal(await page.evaluate(() => window.vexaClient.call('get_app_version')), '0.7.3');
    });

    it('resolves records, ids and null as the host answers them', async () => {
      const result = await page.evaluate(async () => {
        const c = window.vexaClient;
        const id = await c.call('create_supplier', { name: '华强', contact: null });
        const updated = await c.call('update_supplier', { id, name: '华强电子' });
        return { id, updated, list: await c.call('get_suppliers') };
      });
      assert.ok(Number.isInteger(result.id));
      assert.equal(result.updated, null);
      assert.deepEqual(Object.keys(result.list[0]), ['id', 'name', 'contact', 'notes', 'created_at', 'sort_order']);
      assert.equal(result.list[0].name, '华强电子');
    });

    it('rejects with the host text as a string', async () => {
      const cases = [
        [['no_such_command', {}], 'Command no_such_command not found'],
        [['create_supplier', {}], 'invalid args `name` for command `create_supplier`: command create_supplier missing required key name'],
        [['create_supplier', { name: '华强电子' }], 'UNIQUE constraint failed: suppliers.name'],
      ];
      for (const [[name, args], text] of cases) {
        const rejection = await page.evaluate(
          ([n, a]) => window.vexaClient.call(n, a).then(() => ({ resolved: true }), (e) => ({ type: typeof e, e })),
          [name, args],
        );
        assert.deepEqual(rejection, { type: 'string', e: text }, name);
      }
    });

    it('sends an empty object when no arguments are given', async () => {
      // create_batch has only optional arguments: called bare, it must still work.
      const id = await page.evaluate(() => window.vexaClient.call('create_batch'));
      assert.ok(Number.isInteger(id));
    });

    it('rejects when the page carries a wrong token', async () => {
      await page.goto(server.url.replace(/token=[0-9a-f]+/, 'token=0123'), { waitUntil: 'load' });
      await page.addScriptTag({ type: 'module', content: await clientModule() });
      await page.waitForFunction(() => window.vexaClient !== undefined);
      const e = await page.evaluate(() => window.vexaClient.call('get_app_version').catch((x) => x));
      assert.equal(e, 'forbidden: missing or wrong token');
    });
  });

  describe('the HTTP bridge refuses', () => {
    const call = (headers) =>
      raw(server.port, {
        method: 'POST',
        path: '/api/call',
        headers: { Host: `127.0.0.1:${server.port}`, 'Content-Type': 'application/json', ...headers },
        body: JSON.stringify({ cmd: 'get_app_version', args: {} }),
      });

    it('a call with a missing or wrong token', async () => {
      for (const headers of [{}, { 'X-Vexa-Token': '' }, { 'X-Vexa-Token': 'wrong' }, { 'X-Vexa-Token': server.token.slice(1) }]) {
        const r = await call(headers);
        assert.equal(r.status, 403, JSON.stringify(headers));
        assert.equal(r.text, 'forbidden: missing or wrong token');
      }
      const good = await call({ 'X-Vexa-Token': server.token });
      assert.equal(good.status, 200);
      assert.deepEqual(JSON.parse(good.text), { ok: '0.7.3' });
    });

    it('a foreign Host or Origin, even with the token', async () => {
      const token = { 'X-Vexa-Token': server.token };
      for (const headers of [
        { ...token, Host: `evil.example:${server.port}` },
        { ...token, Host: `127.0.0.1:${server.port + 1}` },
        { ...token, Origin: 'http://evil.example' },
        { ...token, Origin: 'null' },
        { ...token, Origin: `https://127.0.0.1:${server.port}` },
      ]) {
        const r = await call(headers);
        assert.equal(r.status, 403, JSON.stringify(headers));
      }
      const page = await raw(server.port, { headers: { Host: `rebound.example:${server.port}` } });
      assert.equal(page.status, 403);
    });

    it('grants no CORS, not even to a preflight', async () => {
      const preflight = await raw(server.port, {
        method: 'OPTIONS',
        path: '/api/call',
        headers: {
          Host: `127.0.0.1:${server.port}`,
          Origin: 'http://evil.example',
          'Access-Control-Request-Method': 'POST',
          'Access-Control-Request-Headers': 'x-vexa-token',
        },
      });
      assert.notEqual(preflight.status, 200);
      const answers = [preflight, await call({ 'X-Vexa-Token': server.token })];
      for (const r of answers) {
        assert.deepEqual(Object.keys(r.headers).filter((h) => h.startsWith('access-control-')), []);
      }
    });
  });

  after(() => cleanup.run());
});
