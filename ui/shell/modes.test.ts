import { describe, expect, it } from 'vitest';
import { firstPage, modeOf, pageAfterModeChange, type Mode, type PageKey } from './modes';

describe('modeOf', () => {
  it.each([
    [null, 'traditional'],
    ['traditional', 'traditional'],
    ['simplified', 'simplified'],
    ['Traditional', 'simplified'],
    ['', 'simplified'],
    ['expert', 'simplified'],
  ])('stored %j behaves as %j', (stored, mode) => {
    expect(modeOf(stored)).toBe(mode);
    expect(firstPage(modeOf(stored))).toBe(mode === 'traditional' ? 'purchase' : 'inbound');
  });
});

describe('pageAfterModeChange', () => {
  it.each<[Mode, PageKey, PageKey]>([
    ['simplified', 'purchase', 'inbound'],
    ['simplified', 'receiving', 'inbound'],
    ['simplified', 'sales', 'sales'],
    ['simplified', 'settings', 'settings'],
    ['simplified', 'inbound', 'inbound'],
    ['traditional', 'inbound', 'purchase'],
    ['traditional', 'receiving', 'receiving'],
    ['traditional', 'records', 'records'],
    ['traditional', 'settings', 'settings'],
  ])('to %s from %s shows %s', (mode, page, next) => {
    expect(pageAfterModeChange(mode, page)).toBe(next);
  });
});
