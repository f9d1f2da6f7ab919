// The sales page's rules as plain functions: order numbers, the history's
// filters, the lines that a save takes and the totals of a set of lines. No
// React, no host calls; sale-rules.test.ts has a table for each.
import type { SaleItemInput, SaleSummary } from '../../shell/commands';
import { dateOf, localTime } from '../../shell/helpers';

/** The highest sequence a day's order numbers may reach. */
export const MAX_DAILY_SEQUENCE = 999;

/** Today's code: the local date as eight digits, "20240315". */
export function todayCode(now: Date): string {
  return dateOf(localTime(now)).replaceAll('-', '');
}

/**
 * The next order number of the day `code`: the code and one more than the
 * highest sequence among the stored numbers of that day, in three digits.
 * Counting the day's sales instead would hand out a number again once an
 * earlier sale of the day was taken back. Null when the day's highest
 * sequence has reached 999.
 */
export function nextOrderNumber(orderNumbers: Iterable<string | null>, code: string): string | null {
  let highest = 0;
  for (const number of orderNumbers) {
    if (number === null || !number.startsWith(code)) continue;
    const sequence = number.slice(code.length);
    if (/^\d+$/.test(sequence)) highest = Math.max(highest, Number(sequence));
  }
  if (highest >= MAX_DAILY_SEQUENCE) return null;
  return code + String(highest + 1).padStart(3, '0');
}

export type DateFilter = 'today' | '7days' | '30days';

/** How many days before today each date filter reaches back. */
const DAYS_BACK: Record<DateFilter, number> = { today: 0, '7days': 6, '30days': 29 };

/** The first date ("YYYY-MM-DD") a date filter keeps: today, or 6 or 29 days before it. */
export function firstDateKept(filter: DateFilter, now: Date): string {
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - DAYS_BACK[filter]);
  return dateOf(localTime(day));
}

export interface HistoryFilters {
  date: DateFilter | null;
  goods: string;
  notes: string;
}

/**
 * The sales with the lower-cased texts the goods and notes filters compare,
 * each list worked out when a filter first needs it: a history of many
 * thousands is shown sooner without them.
 */
export interface SearchableSales {
  sales: readonly SaleSummary[];
  goods(): readonly string[];
  notes(): readonly string[];
}

export function searchable(sales: readonly SaleSummary[]): SearchableSales {
  let goods: string[] | undefined;
  let notes: string[] | undefined;
  return {
    sales,
    goods: () => (goods ??= sales.map((s) => (s.item_summary ?? '').toLowerCase())),
    notes: () => (notes ??= sales.map((s) => (s.notes ?? '').toLowerCase())),
  };
}

/**
 * The history as shown: the sales narrowed by the date filter (on the first
 * 10 characters of `created_at`, compared as text: "today" keeps today's
 * date, the others every date from the first one kept on), then by the goods filter on
 * the item summary and the notes filter on the note, both trimmed and
 * case-insensitive; a filter whose text is empty keeps everything.
 */
export function filterSales(prepared: SearchableSales, filters: HistoryFilters, now: Date): readonly SaleSummary[] {
  const goods = filters.goods.trim().toLowerCase();
  const notes = filters.notes.trim().toLowerCase();
  if (filters.date === null && goods === '' && notes === '') return prepared.sales;
  const since = filters.date === null ? '' : firstDateKept(filters.date, now);
  // "today" is today's date only; the day ranges also keep a date after today.
  const inRange = filters.date === 'today' ? (date: string) => date === since : (date: string) => date >= since;
  const goodsTexts = goods === '' ? null : prepared.goods();
  const notesTexts = notes === '' ? null : prepared.notes();
  const shown: SaleSummary[] = [];
  prepared.sales.forEach((s, i) => {
    if (!inRange(dateOf(s.created_at))) return;
    if (goodsTexts !== null && !goodsTexts[i].includes(goods)) return;
    if (notesTexts !== null && !notesTexts[i].includes(notes)) return;
    shown.push(s);
  });
  return shown;
}

/** A sale line on screen; `key` tells rows apart, `product_id` is null until a product is chosen. */
export interface SaleLine {
  key: number;
  product_id: number | null;
  quantity: number;
  unit_price: number;
}

/** The lines a save sends: those with a product and a quantity above 0, in order. */
export function takeLines(lines: readonly SaleLine[]): SaleItemInput[] {
  return lines
    .filter((l) => l.product_id !== null && l.quantity > 0)
    .map((l) => ({ product_id: l.product_id!, quantity: l.quantity, unit_price: l.unit_price }));
}

/** Total quantity and amount of some lines. */
export function lineTotals(lines: readonly { quantity: number; unit_price: number }[]): {
  quantity: number;
  amount: number;
} {
  let quantity = 0;
  let amount = 0;
  for (const l of lines) {
    quantity += l.quantity;
    amount += l.quantity * l.unit_price;
  }
  // 0.1 + 0.2 is shown as 0.3, not 0.30000000000000004.
  return { quantity: Number(quantity.toPrecision(12)), amount };
}
