// The stock page's view of the `get_stock` lines: which need re-ordering, how
// they are ordered and searched, and the figures row summed over all of them.
// Pure functions; stock-lines.test.ts holds their tables.
import type { StockRow } from '../../shell/commands';
import { round1 } from '../../shell/helpers';

type Levels = Pick<StockRow, 'stock_qty' | 'intransit_qty' | 'alert_threshold'>;

/**
 * short: below the threshold even with the goods in transit; covered: below
 * it now, but not once the goods in transit arrive. Without a threshold a line
 * is always normal.
 */
export type StockState = 'short' | 'covered' | 'normal';

export function stockState({ stock_qty, intransit_qty, alert_threshold }: Levels): StockState {
  if (alert_threshold == null || stock_qty >= alert_threshold) return 'normal';
  return stock_qty + intransit_qty < alert_threshold ? 'short' : 'covered';
}

const ROW_CLASS: Record<StockState, string> = { short: 'row-low-stock', covered: 'row-warning', normal: '' };

/** The table row's highlight class for a line ("" for none). */
export function stockRowClass(line: Levels): string {
  return ROW_CLASS[stockState(line)];
}

// The platform's locale-aware order of names; one collator serves every comparison.
const collator = new Intl.Collator();

export function compareNames(a: string, b: string): number {
  return collator.compare(a, b);
}

const STATE_RANK: Record<StockState, number> = { short: 0, covered: 1, normal: 2 };

/** Load order: short lines, then covered ones, then the rest; by name within each. */
export function sortStockLines<T extends Levels & Pick<StockRow, 'product_name'>>(lines: readonly T[]): T[] {
  return [...lines].sort(
    (a, b) =>
      STATE_RANK[stockState(a)] - STATE_RANK[stockState(b)] || compareNames(a.product_name, b.product_name),
  );
}

/**
 * The lines whose name or barcode contains the search text, both lower-cased.
 * Only a blank search (after trimming) shows everything; the text itself is
 * compared untrimmed.
 */
export function searchStockLines<T extends Pick<StockRow, 'product_name' | 'barcode'>>(
  lines: readonly T[],
  search: string,
): readonly T[] {
  if (search.trim() === '') return lines;
  const needle = search.toLowerCase();
  return lines.filter(
    (l) => l.product_name.toLowerCase().includes(needle) || (l.barcode ?? '').toLowerCase().includes(needle),
  );
}

export interface StockFigures {
  /** 品类总数 */
  products: number;
  /** 总件数: round1 of the summed stock */
  pieces: number;
  /** 断货品类: stock ≤ 0 */
  outOfStock: number;
  /** 低库存品类: short or covered with stock above 0 */
  lowStock: number;
  /** 库存总价: stock × average cost */
  stockValue: number;
  /** 在途总价 */
  transitValue: number;
  /** 进货总价 = 库存总价 + 在途总价 */
  purchaseValue: number;
  /** 预计销售额: (stock + in transit) × sell price */
  expectedSales: number;
  /** 总利润估算 = 预计销售额 − 进货总价 */
  expectedProfit: number;
}

/** The figures row, over every line whatever the search. */
export function stockFigures(lines: readonly StockRow[]): StockFigures {
  let pieces = 0;
  let outOfStock = 0;
  let lowStock = 0;
  let stockValue = 0;
  let transitValue = 0;
  let expectedSales = 0;
  for (const l of lines) {
    pieces += l.stock_qty;
    if (l.stock_qty <= 0) outOfStock += 1;
    else if (stockState(l) !== 'normal') lowStock += 1;
    stockValue += l.stock_qty * l.avg_cost;
    transitValue += l.intransit_value;
    expectedSales += (l.stock_qty + l.intransit_qty) * (l.default_sell_price ?? 0);
  }
  const purchaseValue = stockValue + transitValue;
  return {
    products: lines.length,
    pieces: round1(pieces),
    outOfStock,
    lowStock,
    stockValue,
    transitValue,
    purchaseValue,
    expectedSales,
    expectedProfit: expectedSales - purchaseValue,
  };
}

// Chinese digit grouping: thousands separated by ",".
const countFormat = new Intl.NumberFormat('zh-CN', { maximumFractionDigits: 1 });
const moneyFormat = new Intl.NumberFormat('zh-CN', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** A count or piece total of the figures row: 12,345 or 1,234.5. */
export function groupedCount(value: number): string {
  return countFormat.format(value + 0); // + 0 turns -0 into 0
}

/** A money figure of the figures row: grouping and exactly two decimals, 1,234.50; never "-0.00". */
export function groupedMoney(value: number): string {
  return moneyFormat.format(Math.round(value * 100) / 100 + 0);
}
