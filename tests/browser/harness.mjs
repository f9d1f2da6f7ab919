// What the page tests share: a real `vexa serve` on a fresh temporary data
// folder (tests/support/vexa.mjs), Debian's Chromium through playwright-core,
// direct host calls for setting up and checking data, and screenshots under
// test-artifacts/.
//
// The programs come from $VEXA_BUILD_DIR, else build/. Run the tests with
//   node --test tests/browser/
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, beforeEach } from 'node:test';
import { Cleanup, root, startServe, uiRequire } from '../support/vexa.mjs';

const { chromium } = uiRequire('playwright-core');
const ARTIFACTS = path.join(root, 'test-artifacts');

/**
 * Starts `vexa serve` on a new temporary data folder (`options` as for
 * startServe). `call` runs a command through the same server (so the page and
 * the test see one host) and resolves with its result or rejects with the
 * host's error text.
 */
export async function startHost(options) {
  const cleanup = new Cleanup();
  const { url, origin, token, data } = await startServe(cleanup, options);

  async function call(cmd, args = {}) {
    const response = await fetch(`${origin}/api/call`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Vexa-Token': token },
      body: JSON.stringify({ cmd, args }),
    });
    const answer = await response.json();
    if ('error' in answer) throw answer.error;
    return answer.ok;
  }

  return { url, dir: data, call, stop: () => cleanup.run() };
}

/** Debian's Chromium, headless. */
export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium' });
}

/** A 1280 × 800 page, the window's initial size. */
export function newPage(browser) {
  return browser.newPage({ viewport: { width: 1280, height: 800 } });
}

/**
 * Hooks for a test file: one Chromium for the file, a fresh host and page
 * for every test. Answers the live handles: `ui.page`, `ui.host`.
 */
export function hostPerTest() {
  const ui = { browser: null, page: null, host: null };
  before(async () => {
    ui.browser = await launchChromium();
  });
  after(() => ui.browser.close());
  beforeEach(async () => {
    ui.host = await startHost();
    ui.page = await newPage(ui.browser);
  });
  afterEach(async () => {
    await ui.page.close();
    await ui.host.stop();
  });
  return ui;
}

/** Saves a screenshot of a page or an element as test-artifacts/<name>.png. */
export async function screenshot(target, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await target.screenshot({ path: path.join(ARTIFACTS, `${name}.png`) });
}

/**
 * Runs the action and answers the texts of the first `count` toasts it shows,
 * in order. The toasts already showing are marked first, so one that an
 * earlier action left fading (perhaps with the same text) is not taken for the
 * action's own, and the test goes on only once the action has got that far.
 */
export async function toastsOf(page, action, count) {
  await page.evaluate(() => {
    for (const n of document.querySelectorAll('.ant-message-notice')) n.dataset.seen = '1';
  });
  await action();
  const fresh = page.locator('.ant-message-notice:not([data-seen])');
  await fresh.nth(count - 1).waitFor();
  return (await fresh.allTextContents()).slice(0, count);
}

/** Runs the action and answers the text of the toast it shows (not of one shown before). */
export async function toastOf(page, action) {
  const [text] = await toastsOf(page, action, 1);
  return text;
}

/**
 * The button whose text is exactly `name`. Not by accessible name: antd leaves
 * a finished loading icon (labelled "loading") in the button until its fade-out
 * ends, which on a busy machine can take long.
 */
export function buttonOf(page, name) {
  const exact = new RegExp(`^${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
  return page.getByRole('button').filter({ hasText: exact });
}

/** Waits until the element has the focus. */
export async function focused(locator) {
  await locator.page().waitForFunction((el) => el === document.activeElement, await locator.elementHandle());
}

/** Today's local date as "YYYY-MM-DD", as the host and the page see it. */
export function localDate(now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}
