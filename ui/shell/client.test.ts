import { afterEach, describe, expect, it, vi } from 'vitest';
import { call, settle } from './client';
import { commandNames } from './commands';

describe('settle', () => {
  it.each([
    [{ ok: '0.7.3' }, '0.7.3'],
    [{ ok: null }, null],
    [{ ok: [1, 2] }, [1, 2]],
    [{ ok: { id: 1 } }, { id: 1 }],
  ])('resolves %j with its result', (answer, expected) => {
    expect(settle(answer)).toEqual(expected);
  });

  it.each([
    [{ error: 'UNIQUE constraint failed: products.name' }, 'UNIQUE constraint failed: products.name'],
    [{ error: 'Command nope not found' }, 'Command nope not found'],
  ])('throws the error text of %j as a string', (answer, text) => {
    expect(() => settle(answer)).toThrow();
    try {
      settle(answer);
    } catch (e) {
      expect(e).toBe(text);
    }
  });

  it.each([[null], ['text'], [42], [{}]])('refuses a malformed answer %j', (answer) => {
    expect(() => settle(answer)).toThrow();
  });
});

describe('call through the window bridge', () => {
  afterEach(() => vi.unstubAllGlobals());

  function stubBridge(reply: (message: unknown) => unknown) {
    const postMessage = vi.fn(async (message: unknown) => reply(message));
    vi.stubGlobal('window', { webkit: { messageHandlers: { vexa: { postMessage } } } });
    return postMessage;
  }

  it('sends an empty object when no arguments are given', async () => {
    const post = stubBridge(() => JSON.stringify({ ok: '0.7.3' }));
    await expect(call('get_app_version')).resolves.toBe('0.7.3');
    expect(post).toHaveBeenCalledWith({ cmd: 'get_app_version', args: {} });
  });

  it('passes the arguments object unchanged', async () => {
    const post = stubBridge(() => JSON.stringify({ ok: null }));
    const items = [{ product_id: 3, quantity: 1.5 }];
    await call('receive_batch_items', { batchId: 7, items });
    expect(post).toHaveBeenCalledWith({ cmd: 'receive_batch_items', args: { batchId: 7, items } });
  });

  it('rejects with the host text as a string', async () => {
    stubBridge(() => JSON.stringify({ error: 'FOREIGN KEY constraint failed' }));
    await expect(call('delete_product', { id: 1 })).rejects.toBe('FOREIGN KEY constraint failed');
  });

  it('rejects with a string when the bridge itself fails', async () => {
    stubBridge(() => {
      throw new Error('bridge gone');
    });
    await expect(call('get_stock')).rejects.toBe('bridge gone');
  });
});

describe('command map', () => {
  it('lists each of the 54 commands once', () => {
    expect(commandNames).toHaveLength(54);
    expect(new Set(commandNames).size).toBe(54);
  });
});
