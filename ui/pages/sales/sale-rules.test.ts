import { describe, expect, it } from 'vitest';
import type { SaleSummary } from '../../shell/commands';
import {
  filterSales,
  firstDateKept,
  lineTotals,
  nextOrderNumber,
  searchable,
  takeLines,
  todayCode,
  type DateFilter,
  type HistoryFilters,
} from './sale-rules';

describe('todayCode', () => {
  it.each([
    [new Date(2024, 2, 15, 10, 22, 1), '20240315'],
    [new Date(2024, 0, 1, 0, 0, 0), '20240101'],
    [new Date(2023, 11, 31, 23, 59, 59), '20231231'],
  ])('%s → %s', (now, code) => {
    expect(todayCode(now)).toBe(code);
  });
});

describe('nextOrderNumber', () => {
  const day = '20240315';
  const seq = (n: number) => day + String(n).padStart(3, '0');
  it.each<[string, (string | null)[], string | null]>([
    ['first sale of the day', [], '20240315001'],
    ['other days and customers do not count', ['20240314005', '20240316009', null, '张三', ''], '20240315001'],
    ['one more than the highest', ['20240315001', '20240315002'], '20240315003'],
    // 001 and 003 remain after 002 was taken back: counting them would give 003 again.
    ['no repeat after an earlier sale was taken back', ['20240315003', '20240315001'], '20240315004'],
    ['the last one taken back frees its number', ['20240315001', '20240315002'], '20240315003'],
    ['a number with letters after the code is no sequence', ['20240315abc', '20240315001'], '20240315002'],
    ['998 gives 999', [seq(998)], seq(999)],
    ['999 refuses the next', [seq(1), seq(999)], null],
    ['beyond 999 refuses too', ['202403151000'], null],
  ])('%s', (_, stored, next) => {
    expect(nextOrderNumber(stored, day)).toBe(next);
  });

  it('a full day of 999 sales refuses the 1000th', () => {
    const full = Array.from({ length: 999 }, (_, i) => seq(i + 1));
    expect(nextOrderNumber(full.slice(0, 998), day)).toBe(seq(999));
    expect(nextOrderNumber(full, day)).toBeNull();
  });
});

describe('firstDateKept', () => {
  it.each<[DateFilter, Date, string]>([
    ['today', new Date(2024, 2, 15, 0, 0, 0), '2024-03-15'],
    ['7days', new Date(2024, 2, 15, 10, 0, 0), '2024-03-09'],
    ['30days', new Date(2024, 2, 15, 10, 0, 0), '2024-02-15'],
    ['7days', new Date(2024, 2, 3, 23, 59, 59), '2024-02-26'], // across February of a leap year
    ['7days', new Date(2024, 0, 2, 0, 0, 0), '2023-12-27'], // across the year
    ['30days', new Date(2023, 2, 1, 12, 0, 0), '2023-01-31'],
  ])('%s at %s starts on %s', (filter, now, first) => {
    expect(firstDateKept(filter, now)).toBe(first);
  });
});

describe('filterSales', () => {
  const sale = (id: number, created_at: string, item_summary: string | null, notes: string | null): SaleSummary => ({
    id,
    customer_name: null,
    notes,
    created_at,
    total_amount: 0,
    item_summary,
  });
  const sales = [
    sale(8, '2024-03-16 00:00:00', '雪碧：9', null), // after today: a clock put back
    sale(1, '2024-03-15 23:59:59', 'Cola：2，雪碧：1', '老客户'),
    sale(2, '2024-03-15 00:00:00', '矿泉水：12', null),
    sale(3, '2024-03-14 23:59:59', null, 'VIP 送货'),
    sale(4, '2024-03-09 00:00:00', 'COLA zero：1', ''),
    sale(5, '2024-03-08 23:59:59', '雪碧：3', '送货'),
    sale(6, '2024-02-15 08:00:00', 'cola：1', null),
    sale(7, '2024-02-14 23:59:59', '雪碧：1', null),
  ];
  const now = new Date(2024, 2, 15, 0, 0, 1); // just after midnight: the day boundary is the date, not 24 hours
  const none: HistoryFilters = { date: null, goods: '', notes: '' };
  it.each<[string, Partial<HistoryFilters>, number[]]>([
    ['no filter keeps all', {}, [8, 1, 2, 3, 4, 5, 6, 7]],
    ['today: the whole of today only', { date: 'today' }, [1, 2]],
    ['近7天: today and the six days before', { date: '7days' }, [8, 1, 2, 3, 4]],
    ['近30天: today and the 29 days before', { date: '30days' }, [8, 1, 2, 3, 4, 5, 6]],
    ['goods: contained, case-insensitive, trimmed', { goods: '  cola ' }, [1, 4, 6]],
    ['goods: a sale without lines never matches', { goods: '：' }, [8, 1, 2, 4, 5, 6, 7]],
    ['notes: contained, case-insensitive', { notes: 'vip' }, [3]],
    ['notes: whitespace only is no filter', { notes: '   ' }, [8, 1, 2, 3, 4, 5, 6, 7]],
    ['all three narrow together', { date: '7days', goods: '雪碧', notes: '' }, [8, 1]],
    ['date and notes', { date: '30days', notes: '送货' }, [3, 5]],
  ])('%s', (_, filters, ids) => {
    expect(filterSales(searchable(sales), { ...none, ...filters }, now).map((s) => s.id)).toEqual(ids);
  });
});

describe('takeLines', () => {
  it('drops lines without product or with a quantity of 0 or less, keeps order and price', () => {
    const lines = [
      { key: 1, product_id: 7, quantity: 2, unit_price: 3.5 },
      { key: 2, product_id: null, quantity: 1, unit_price: 0 },
      { key: 3, product_id: 8, quantity: 0, unit_price: 9 },
      { key: 4, product_id: 9, quantity: -1, unit_price: 9 },
      { key: 5, product_id: 7, quantity: 0.5, unit_price: 0 },
    ];
    expect(takeLines(lines)).toEqual([
      { product_id: 7, quantity: 2, unit_price: 3.5 },
      { product_id: 7, quantity: 0.5, unit_price: 0 },
    ]);
    expect(takeLines([lines[1], lines[2]])).toEqual([]);
  });
});

describe('lineTotals', () => {
  it.each([
    [[], 0, 0],
    [[{ quantity: 2, unit_price: 10 }, { quantity: 1.5, unit_price: 4 }], 3.5, 26],
    [[{ quantity: 0.1, unit_price: 1 }, { quantity: 0.2, unit_price: 1 }], 0.3, 0.30000000000000004],
    [[{ quantity: 3, unit_price: -2 }], 3, -6],
  ])('%j → quantity %d, amount %d', (lines, quantity, amount) => {
    expect(lineTotals(lines)).toEqual({ quantity, amount });
  });
});
