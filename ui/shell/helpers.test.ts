import { describe, expect, it } from 'vitest';
import {
  dateOf,
  localTime,
  minuteOf,
  money,
  orderLabel,
  pastedLines,
  price,
  round1,
  scanFilter,
  sortOrders,
  sortTrackingNumbers,
} from './helpers';

describe('round1', () => {
  it.each([
    [2.25, 2.3],
    [2.24, 2.2],
    [2.35, 2.4],
    [0.05, 0.1],
    [1, 1],
    [0, 0],
    [-2.25, -2.2], // halves go up, towards +∞
    [-2.26, -2.3],
    [0.1 + 0.2, 0.3],
    [1234.56, 1234.6],
  ])('round1(%d) = %d', (value, expected) => {
    expect(round1(value)).toBe(expected);
  });
});

describe('scanFilter', () => {
  it.each([
    ['AB 12/3-x', 'AB123-x'],
    ['SF1234567890', 'SF1234567890'],
    ['YT123\r\n456\n', 'YT123456'],
    ['\tJD-0001 ', 'JD-0001'],
    ['ＡＢ１２３－ｘ', ''], // full-width letters, digits and dash
    ['单号SF12', 'SF12'],
    ['a_b.c:d', 'abcd'],
    ['', ''],
  ])('%j → %j', (typed, kept) => {
    expect(scanFilter(typed)).toBe(kept);
  });
});

describe('orderLabel', () => {
  it.each([
    ['华强', '2024-03-15 10:22:01', '华强0315'],
    [null, '2024-03-15 10:22:01', '0315'],
    ['', '2023-12-01 00:00:00', '1201'],
    ['A-B', '2024-11-30 23:59:59', 'A-B1130'], // only the date's dash goes
  ])('supplier %j, created %j → %j', (supplier_name, created_at, label) => {
    expect(orderLabel({ supplier_name, created_at })).toBe(label);
  });
});

describe('sortOrders', () => {
  const order = (id: number, total_tracking: number, arrived_tracking: number) => ({
    id,
    total_tracking,
    arrived_tracking,
  });

  it.each([
    {
      name: 'incomplete first, each group by id descending',
      given: [order(1, 2, 2), order(2, 3, 1), order(3, 1, 1), order(4, 0, 0), order(5, 2, 0)],
      ids: [5, 4, 2, 3, 1],
    },
    {
      name: 'an order without tracking numbers is incomplete',
      given: [order(9, 0, 0), order(8, 1, 1)],
      ids: [9, 8],
    },
    {
      name: 'more arrived than listed still counts as complete',
      given: [order(1, 2, 3), order(2, 2, 1)],
      ids: [2, 1],
    },
    { name: 'empty list', given: [], ids: [] },
  ])('$name', ({ given, ids }) => {
    const before = given.map((o) => o.id);
    expect(sortOrders(given).map((o) => o.id)).toEqual(ids);
    expect(given.map((o) => o.id)).toEqual(before); // the input is left as it was
  });
});

describe('sortTrackingNumbers', () => {
  it.each([
    {
      name: 'in transit first, each group by id ascending',
      given: [
        { id: 4, status: 'arrived' as const },
        { id: 7, status: 'in_transit' as const },
        { id: 2, status: 'arrived' as const },
        { id: 3, status: 'in_transit' as const },
      ],
      ids: [3, 7, 2, 4],
    },
    {
      name: 'all arrived',
      given: [
        { id: 9, status: 'arrived' as const },
        { id: 1, status: 'arrived' as const },
      ],
      ids: [1, 9],
    },
  ])('$name', ({ given, ids }) => {
    expect(sortTrackingNumbers(given).map((n) => n.id)).toEqual(ids);
  });
});

describe('number and time texts', () => {
  it.each([
    [money(12.5), '¥12.50'],
    [money(0), '¥0.00'],
    [money(1234.567), '¥1234.57'],
    [price(12.5), '¥12.5'],
    [price(8), '¥8'],
    [price(null), ''],
    [dateOf('2024-03-15 10:22:01'), '2024-03-15'],
    [minuteOf('2024-03-15 10:22:01'), '2024-03-15 10:22'],
    [localTime(new Date(2024, 2, 5, 9, 7, 3)), '2024-03-05 09:07:03'],
    [localTime(new Date(2023, 11, 31, 23, 59, 59)), '2023-12-31 23:59:59'],
  ])('%j is %j', (shown, expected) => {
    expect(shown).toBe(expected);
  });
});

describe('pastedLines', () => {
  it.each([
    ['SF1\r\nSF2\nSF3', ['SF1', 'SF2', 'SF3']],
    ['  SF1 \n\n\r\n SF 2\n', ['SF1', 'SF 2']], // trimmed, not filtered
    ['SF1', ['SF1']],
    ['\n\n', []],
  ])('%j → %j', (text, pieces) => {
    expect(pastedLines(text)).toEqual(pieces);
  });
});
