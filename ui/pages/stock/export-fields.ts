// What the stock export and the printed stock list hold: the ten fields the
// user may choose, each line's value per field, the table of a choice, the
// workbook's file name and the printed columns' widths. Pure functions;
// export-fields.test.ts holds their tables.
import type { StockRow } from '../../shell/commands';
import { round1 } from '../../shell/helpers';

export type ExportKey =
  | 'product_name'
  | 'barcode'
  | 'purchase_price'
  | 'avg_cost'
  | 'default_sell_price'
  | 'stock_qty'
  | 'intransit_qty'
  | 'total_qty'
  | 'alert_threshold'
  | 'subtotal';

/** Every field in the export dialog's order; the label is also the column title. */
export const EXPORT_FIELDS: readonly { key: ExportKey; label: string }[] = [
  { key: 'product_name', label: '品名' },
  { key: 'barcode', label: '条形码' },
  { key: 'purchase_price', label: '进价' },
  { key: 'avg_cost', label: '成本均价' },
  { key: 'default_sell_price', label: '售价' },
  { key: 'stock_qty', label: '库存' },
  { key: 'intransit_qty', label: '在途数量' },
  { key: 'total_qty', label: '合计数量' },
  { key: 'alert_threshold', label: '阈值' },
  { key: 'subtotal', label: '小计' },
];

/** The choice a page starts with. */
export const DEFAULT_EXPORT_KEYS: readonly ExportKey[] = ['product_name', 'stock_qty', 'purchase_price'];

const LABEL = new Map(EXPORT_FIELDS.map((f) => [f.key, f.label]));

/** Two decimals, halves up, kept a number; a zero is never -0 (no stock × a price). */
function round2(value: number): number {
  return Math.round(value * 100) / 100 + 0;
}

const orEmpty = (value: number | string | null) => value ?? '';

/** One line's value in one field: a number for a numeric cell, a text ("" for none) otherwise. */
export function exportValue(line: StockRow, key: ExportKey): number | string {
  switch (key) {
    case 'product_name':
      return line.product_name;
    case 'barcode':
      return orEmpty(line.barcode);
    case 'purchase_price':
      return orEmpty(line.purchase_price);
    case 'avg_cost':
      return line.avg_cost > 0 ? round2(line.avg_cost) : '';
    case 'default_sell_price':
      return orEmpty(line.default_sell_price);
    case 'stock_qty':
      return round1(line.stock_qty);
    case 'intransit_qty':
      return round1(line.intransit_qty);
    case 'total_qty':
      return round1(line.stock_qty + line.intransit_qty);
    case 'alert_threshold':
      return orEmpty(line.alert_threshold);
    case 'subtotal':
      return round2(line.stock_qty * (line.purchase_price ?? 0));
  }
}

/** The labels of the chosen fields, then one row of values per line. */
export function exportTable(lines: readonly StockRow[], keys: readonly ExportKey[]): (number | string)[][] {
  return [keys.map((k) => LABEL.get(k)!), ...lines.map((line) => keys.map((k) => exportValue(line, k)))];
}

/** "库存_" + the local date without zero padding or separators + ".xlsx": 5 March 2024 → 库存_202435.xlsx. */
export function exportFileName(today: Date): string {
  return `库存_${today.getFullYear()}${today.getMonth() + 1}${today.getDate()}.xlsx`;
}

const PRINT_WEIGHT: Partial<Record<ExportKey, number>> = { product_name: 5, barcode: 3 };
const NAME_PRICE_STOCK: readonly ExportKey[] = ['product_name', 'purchase_price', 'stock_qty'];
const NAME_PRICE_STOCK_WIDTH: Partial<Record<ExportKey, number>> = {
  product_name: 50,
  purchase_price: 25,
  stock_qty: 25,
};

/**
 * Percent widths of the printed columns. Name, purchase price and stock alone
 * (in any order) get 50/25/25; any other choice shares 100 by weight (name 5,
 * barcode 3, the rest 2), each share rounded.
 */
export function printWidths(keys: readonly ExportKey[]): number[] {
  if (keys.length === NAME_PRICE_STOCK.length && NAME_PRICE_STOCK.every((k) => keys.includes(k))) {
    return keys.map((k) => NAME_PRICE_STOCK_WIDTH[k]!);
  }
  const weights = keys.map((k) => PRINT_WEIGHT[k] ?? 2);
  const total = weights.reduce((sum, w) => sum + w, 0);
  return weights.map((w) => Math.round((w / total) * 100));
}
