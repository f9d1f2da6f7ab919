import { describe, expect, it } from 'vitest';
import type { StockRow } from '../../shell/commands';
import {
  DEFAULT_EXPORT_KEYS,
  EXPORT_FIELDS,
  type ExportKey,
  exportFileName,
  exportTable,
  exportValue,
  printWidths,
} from './export-fields';

const full: StockRow = {
  product_id: 1,
  product_name: '苹果',
  barcode: '690123',
  purchase_price: 3.5,
  default_sell_price: 6,
  alert_threshold: 10,
  stock_qty: 4.25,
  intransit_qty: 8,
  avg_cost: 3.14159,
  intransit_value: 28,
};

const bare: StockRow = {
  ...full,
  product_name: '无价',
  barcode: null,
  purchase_price: null,
  default_sell_price: null,
  alert_threshold: null,
  stock_qty: -2,
  intransit_qty: 0,
  avg_cost: 0,
};

describe('exportValue', () => {
  it.each<[ExportKey, number | string, number | string]>([
    ['product_name', '苹果', '无价'],
    ['barcode', '690123', ''],
    ['purchase_price', 3.5, ''],
    ['avg_cost', 3.14, ''], // two decimals; not above 0 → ""
    ['default_sell_price', 6, ''],
    ['stock_qty', 4.3, -2],
    ['intransit_qty', 8, 0],
    ['total_qty', 12.3, -2],
    ['alert_threshold', 10, ''],
    ['subtotal', 14.88, 0], // 4.25 × 3.5 = 14.875 → 14.88; no price counts 0
  ])('%s: %j, and %j for a bare line', (key, ofFull, ofBare) => {
    expect(exportValue(full, key)).toBe(ofFull);
    expect(exportValue(bare, key)).toBe(ofBare);
  });

  it('gives a negative average cost as ""', () => {
    expect(exportValue({ ...full, avg_cost: -1 }, 'avg_cost')).toBe('');
  });
});

describe('exportTable', () => {
  it('has the labels, then one row per line, in the chosen order', () => {
    expect(exportTable([full, bare], DEFAULT_EXPORT_KEYS)).toEqual([
      ['品名', '库存', '进价'],
      ['苹果', 4.3, 3.5],
      ['无价', -2, ''],
    ]);
    expect(exportTable([full], ['subtotal', 'barcode'])).toEqual([
      ['小计', '条形码'],
      [14.88, '690123'],
    ]);
  });

  it('labels every field in the dialog order', () => {
    expect(exportTable([], EXPORT_FIELDS.map((f) => f.key))).toEqual([
      ['品名', '条形码', '进价', '成本均价', '售价', '库存', '在途数量', '合计数量', '阈值', '小计'],
    ]);
  });
});

describe('exportFileName', () => {
  it.each([
    [new Date(2024, 2, 5, 9, 0), '库存_202435.xlsx'],
    [new Date(2024, 2, 15, 23, 59), '库存_2024315.xlsx'],
    [new Date(2025, 11, 31), '库存_20251231.xlsx'],
  ])('%s → %s', (day, name) => {
    expect(exportFileName(day)).toBe(name);
  });
});

describe('printWidths', () => {
  it.each<[ExportKey[], number[]]>([
    [['product_name', 'stock_qty', 'purchase_price'], [50, 25, 25]],
    [['stock_qty', 'purchase_price', 'product_name'], [25, 25, 50]], // any order
    [['product_name', 'stock_qty'], [71, 29]], // 5:2
    [['product_name', 'barcode', 'stock_qty'], [50, 30, 20]],
    [['product_name', 'purchase_price', 'stock_qty', 'subtotal'], [45, 18, 18, 18]], // 5:2:2:2
    [['barcode'], [100]],
    [[], []],
  ])('%j → %j', (keys, widths) => {
    expect(printWidths(keys)).toEqual(widths);
  });
});
