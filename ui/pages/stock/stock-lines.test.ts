import { describe, expect, it } from 'vitest';
import type { StockRow } from '../../shell/commands';
import {
  groupedCount,
  groupedMoney,
  searchStockLines,
  sortStockLines,
  stockFigures,
  stockRowClass,
  stockState,
} from './stock-lines';

function line(fields: Partial<StockRow>): StockRow {
  return {
    product_id: 1,
    product_name: '商品',
    barcode: null,
    purchase_price: null,
    default_sell_price: null,
    alert_threshold: null,
    stock_qty: 0,
    intransit_qty: 0,
    avg_cost: 0,
    intransit_value: 0,
    ...fields,
  };
}

describe('stockState and its row class', () => {
  it.each([
    { threshold: 10, stock: 4, transit: 8, state: 'covered', cls: 'row-warning' },
    { threshold: 10, stock: 4, transit: 6, state: 'covered', cls: 'row-warning' }, // exactly reaches it
    { threshold: 10, stock: 4, transit: 5, state: 'short', cls: 'row-low-stock' },
    { threshold: 10, stock: 10, transit: 0, state: 'normal', cls: '' }, // at the threshold is enough
    { threshold: 10, stock: 0, transit: 0, state: 'short', cls: 'row-low-stock' },
    { threshold: 10, stock: -2, transit: 20, state: 'covered', cls: 'row-warning' },
    { threshold: 0, stock: -1, transit: 0, state: 'short', cls: 'row-low-stock' },
    { threshold: null, stock: -5, transit: 0, state: 'normal', cls: '' }, // no threshold: never coloured
  ])('threshold $threshold, stock $stock, in transit $transit → $state', ({ threshold, stock, transit, state, cls }) => {
    const l = line({ alert_threshold: threshold, stock_qty: stock, intransit_qty: transit });
    expect(stockState(l)).toBe(state);
    expect(stockRowClass(l)).toBe(cls);
  });
});

describe('sortStockLines', () => {
  it('short first, then covered, then the rest; by name within each; input untouched', () => {
    const given = [
      line({ product_name: 'b 正常' }),
      line({ product_name: 'b 补货中', alert_threshold: 10, stock_qty: 4, intransit_qty: 8 }),
      line({ product_name: 'a 正常', alert_threshold: 1, stock_qty: 5 }),
      line({ product_name: 'z 断货', alert_threshold: 10, stock_qty: 4, intransit_qty: 5 }),
      line({ product_name: 'a 补货中', alert_threshold: 3, stock_qty: 2, intransit_qty: 1 }),
      line({ product_name: 'c 断货', alert_threshold: 2, stock_qty: 0 }),
    ];
    const names = given.map((l) => l.product_name);
    expect(sortStockLines(given).map((l) => l.product_name)).toEqual([
      'c 断货',
      'z 断货',
      'a 补货中',
      'b 补货中',
      'a 正常',
      'b 正常',
    ]);
    expect(given.map((l) => l.product_name)).toEqual(names);
  });

  it('compares names with the locale collation, not by code unit', () => {
    const sorted = sortStockLines([line({ product_name: 'b' }), line({ product_name: 'B' }), line({ product_name: 'a' })]);
    expect(sorted.map((l) => l.product_name)[0]).toBe('a'); // code units would put "B" first
  });
});

describe('searchStockLines', () => {
  const lines = [
    line({ product_id: 1, product_name: 'Apple 苹果', barcode: '6901234567890' }),
    line({ product_id: 2, product_name: '香蕉', barcode: null }),
    line({ product_id: 3, product_name: 'apple 汁', barcode: 'AB-77' }),
  ];
  it.each([
    ['', [1, 2, 3]],
    ['   ', [1, 2, 3]], // blank after trimming: everything
    ['APPLE', [1, 3]], // both sides lower-cased
    ['4567', [1]], // a barcode fragment
    ['ab-7', [3]],
    ['香', [2]],
    [' apple', []], // the text is compared untrimmed
    ['梨', []],
  ])('%j → %j', (search, ids) => {
    expect(searchStockLines(lines, search).map((l) => l.product_id)).toEqual(ids);
  });
});

describe('stockFigures', () => {
  it('sums every line', () => {
    const f = stockFigures([
      // covered with stock: low stock; 4 × 2.5 in stock, 6 × 3 to sell
      line({ alert_threshold: 10, stock_qty: 4, intransit_qty: 8, avg_cost: 2.5, intransit_value: 16, default_sell_price: 3 }),
      // stock 0 with a threshold: out of stock only
      line({ alert_threshold: 5, stock_qty: 0, intransit_qty: 0 }),
      // negative stock counts as out of stock and is summed as it is
      line({ alert_threshold: 5, stock_qty: -2, avg_cost: 1, default_sell_price: 4 }),
      // no threshold: never low stock; no sell price counts 0
      line({ stock_qty: 1.25, avg_cost: 8 }),
      line({ alert_threshold: 3, stock_qty: 2.2, intransit_qty: 0.5, default_sell_price: 10 }),
    ]);
    expect(f).toEqual({
      products: 5,
      pieces: 5.5, // 4 + 0 − 2 + 1.25 + 2.2 = 5.45, round1 → 5.5
      outOfStock: 2,
      lowStock: 2,
      stockValue: 4 * 2.5 - 2 * 1 + 1.25 * 8,
      transitValue: 16,
      purchaseValue: 18 + 16,
      expectedSales: 12 * 3 - 2 * 4 + 2.7 * 10,
      expectedProfit: 12 * 3 - 2 * 4 + 2.7 * 10 - 34,
    });
  });

  it('is all zero without lines', () => {
    expect(Object.values(stockFigures([]))).toEqual([0, 0, 0, 0, 0, 0, 0, 0, 0]);
  });
});

describe('figure texts', () => {
  it.each([
    [groupedCount(0), '0'],
    [groupedCount(12345), '12,345'],
    [groupedCount(1234.5), '1,234.5'],
    [groupedCount(-3), '-3'],
    [groupedMoney(1234.5), '1,234.50'],
    [groupedMoney(1234567.891), '1,234,567.89'],
    [groupedMoney(0), '0.00'],
    [groupedMoney(-1234.5), '-1,234.50'],
    [groupedMoney(-0.001), '0.00'], // no "-0.00"
  ])('%j is %j', (shown, expected) => {
    expect(shown).toBe(expected);
  });
});
