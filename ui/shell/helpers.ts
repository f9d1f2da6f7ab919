// Pure helpers shared by the pages: how orders are named and listed, how
// numbers, money and times are written, and what a scanner may type. No React,
// no host calls; every function here has a table in helpers.test.ts.
import type { BatchInboundItem, BatchSummary, Product, TrackingNumber } from './commands';

/**
 * The name an order is shown under everywhere: the supplier name (nothing
 * without supplier) followed by the month and day of its creation, "MM-DD"
 * with the dash removed. 华强 + "2024-03-15 10:22:01" → "华强0315".
 */
export function orderLabel(order: Pick<BatchSummary, 'supplier_name' | 'created_at'>): string {
  return (order.supplier_name ?? '') + order.created_at.slice(5, 10).replace('-', '');
}

/** An order is complete when it has tracking numbers and all of them have arrived. */
export function isOrderComplete(order: Pick<BatchSummary, 'total_tracking' | 'arrived_tracking'>): boolean {
  return order.total_tracking > 0 && order.arrived_tracking >= order.total_tracking;
}

/** Order lists: incomplete orders first, complete ones last; newest id first within each. */
export function sortOrders<T extends Pick<BatchSummary, 'id' | 'total_tracking' | 'arrived_tracking'>>(
  orders: readonly T[],
): T[] {
  return [...orders].sort(
    (a, b) => Number(isOrderComplete(a)) - Number(isOrderComplete(b)) || b.id - a.id,
  );
}

/** Tracking-number lists: numbers in transit first, then arrived ones; by id within each. */
export function sortTrackingNumbers<T extends Pick<TrackingNumber, 'id' | 'status'>>(numbers: readonly T[]): T[] {
  const rank = (n: T) => (n.status === 'in_transit' ? 0 : 1);
  return [...numbers].sort((a, b) => rank(a) - rank(b) || a.id - b.id);
}

/** One decimal place, halves rounded up: 2.25 → 2.3, 2.24 → 2.2. */
export function round1(value: number): number {
  return Math.round(value * 10) / 10;
}

/** A money total or subtotal: "¥" and exactly two decimals. */
export function money(value: number): string {
  return `¥${value.toFixed(2)}`;
}

/** A price as stored, unformatted ("¥12.5", "¥8"); empty text when there is none. */
export function price(value: number | null | undefined): string {
  return value == null ? '' : `¥${value}`;
}

/** A moment as local time text "YYYY-MM-DD HH:MM:SS", the form the host stores. */
export function localTime(moment: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return (
    `${moment.getFullYear()}-${two(moment.getMonth() + 1)}-${two(moment.getDate())} ` +
    `${two(moment.getHours())}:${two(moment.getMinutes())}:${two(moment.getSeconds())}`
  );
}

/** The date of a local time text "YYYY-MM-DD HH:MM:SS": its first 10 characters. */
export function dateOf(time: string): string {
  return time.slice(0, 10);
}

/** Date and time to the minute: the first 16 characters. */
export function minuteOf(time: string): string {
  return time.slice(0, 16);
}

/** What a scan input keeps of its text: A-Z, a-z, 0-9 and "-"; everything else is dropped. */
export function scanFilter(text: string): string {
  return text.replace(/[^A-Za-z0-9-]/g, '');
}

/**
 * The pieces of a pasted block of tracking numbers: split at every run of
 * line breaks (CR and LF), each piece trimmed, empty pieces dropped.
 */
export function pastedLines(text: string): string[] {
  return text
    .split(/[\r\n]+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

// ---- Goods rows of the order pages ----------------------------------------

/**
 * One goods row of an order as the order pages edit it. Rows loaded from the
 * host are keyed "item-" and the product id; rows made on screen get a fresh
 * key. An empty row has no product yet.
 */
export interface OrderRow {
  key: string;
  product_id: number | null;
  barcode: string;
  expected_qty: number | null;
  purchase_price: number | null;
  expected_item_id: number | null;
}

/** A goods row of the receiving pages: also what has arrived and what is received now (0 for nothing). */
export interface ReceiptRow extends OrderRow {
  arrived_qty: number;
  recv_qty: number;
}

type OrderLine = Pick<
  BatchInboundItem,
  'expected_item_id' | 'product_id' | 'barcode' | 'expected_qty' | 'purchase_price' | 'arrived_qty'
>;

/** Goods rows from an order's lines (`get_batch_inbound_items`). */
export function orderRowsFromLines(lines: readonly OrderLine[]): OrderRow[] {
  return lines.map((line) => ({
    key: `item-${line.product_id}`,
    product_id: line.product_id,
    barcode: line.barcode ?? '',
    expected_qty: line.expected_qty,
    purchase_price: line.purchase_price,
    expected_item_id: line.expected_item_id,
  }));
}

/** Receiving rows from an order's lines, with nothing to receive yet. */
export function receiptRowsFromLines(lines: readonly OrderLine[]): ReceiptRow[] {
  return orderRowsFromLines(lines).map((row, i) => ({ ...row, arrived_qty: lines[i].arrived_qty, recv_qty: 0 }));
}

/** Sum of the ordered quantities (none counts 0), to one decimal place. */
export function totalQuantity(rows: readonly Pick<OrderRow, 'expected_qty'>[]): number {
  return round1(rows.reduce((sum, r) => sum + (r.expected_qty ?? 0), 0));
}

/** Value of what was ordered: price × ordered quantity summed (none counts 0). */
export function orderedValue(rows: readonly Pick<OrderRow, 'expected_qty' | 'purchase_price'>[]): number {
  return rows.reduce((sum, r) => sum + (r.purchase_price ?? 0) * (r.expected_qty ?? 0), 0);
}

/** What is still missing of a row: ordered (none counts 0) less arrived. */
export function rowShortfall(row: Pick<ReceiptRow, 'expected_qty' | 'arrived_qty'>): number {
  return round1((row.expected_qty ?? 0) - row.arrived_qty);
}

/** "未到齐品类": rows with an ordered quantity of which less has arrived. */
export function missingKinds(rows: readonly Pick<ReceiptRow, 'expected_qty' | 'arrived_qty'>[]): number {
  return rows.filter((r) => r.expected_qty != null && r.arrived_qty < r.expected_qty).length;
}

/** "差额总数": ordered (none counts 0) less arrived, over all rows. */
export function totalShortfall(rows: readonly Pick<ReceiptRow, 'expected_qty' | 'arrived_qty'>[]): number {
  return round1(rows.reduce((sum, r) => sum + (r.expected_qty ?? 0) - r.arrived_qty, 0));
}

/**
 * Every row with a product that is short gets the missing quantity to
 * receive; other rows keep theirs. The difference is cleared of binary
 * fraction noise (3 − 2.9 is 0.10000000000000009 in doubles), or receiving it
 * would leave the row a hair off its ordered quantity.
 */
export function prefillMissing<R extends ReceiptRow>(rows: readonly R[]): R[] {
  return rows.map((r) =>
    r.product_id != null && (r.expected_qty ?? 0) > r.arrived_qty
      ? { ...r, recv_qty: Number(((r.expected_qty ?? 0) - r.arrived_qty).toFixed(9)) }
      : r,
  );
}

/** Arrived quantity per product, the mark against which later changes count as unsaved. */
export type Baseline = Readonly<Record<number, number>>;

export function baselineOf(rows: readonly Pick<ReceiptRow, 'product_id' | 'arrived_qty'>[]): Baseline {
  const baseline: Record<number, number> = {};
  for (const r of rows) if (r.product_id != null) baseline[r.product_id] = r.arrived_qty;
  return baseline;
}

/** Whether some row's arrived quantity differs from the baseline (a product without one counts 0). */
export function departsFromBaseline(
  rows: readonly Pick<ReceiptRow, 'product_id' | 'arrived_qty'>[],
  baseline: Baseline,
): boolean {
  return rows.some((r) => r.product_id != null && r.arrived_qty !== (baseline[r.product_id] ?? 0));
}

/**
 * An order received exactly: no parcel still in transit, at least one row
 * with a product, and every such row's arrived quantity equal to its ordered
 * quantity (none counts 0). Over-receipt does not count as complete.
 */
export function receivedExactly(
  numbers: readonly Pick<TrackingNumber, 'status'>[],
  rows: readonly Pick<ReceiptRow, 'product_id' | 'expected_qty' | 'arrived_qty'>[],
): boolean {
  const taken = rows.filter((r) => r.product_id != null);
  return (
    numbers.every((n) => n.status === 'arrived') &&
    taken.length > 0 &&
    taken.every((r) => r.arrived_qty === (r.expected_qty ?? 0))
  );
}

// ---- Products in pickers and the add bar ------------------------------------

/** Product search in select boxes: the name contains the typed text, letter case counting. */
export function nameContains(typed: string, option?: { label?: unknown }): boolean {
  return String(option?.label ?? '').includes(typed);
}

/** The product whose barcode is exactly this text, as the barcode input picks it while typing. */
export function productWithBarcode<P extends Pick<Product, 'barcode'>>(products: readonly P[], text: string): P | null {
  return text === '' ? null : (products.find((p) => p.barcode === text) ?? null);
}

/**
 * What the add bar adds: the product chosen in its box, else the product
 * whose barcode equals the trimmed barcode text; `unknown` names a barcode no
 * product has; null when there is neither a choice nor a barcode.
 */
export function productToAdd<P extends Pick<Product, 'id' | 'barcode'>>(
  products: readonly P[],
  picked: number | null,
  barcodeText: string,
): { product: P } | { unknown: string } | null {
  const chosen = picked == null ? undefined : products.find((p) => p.id === picked);
  if (chosen) return { product: chosen };
  const barcode = barcodeText.trim();
  if (barcode === '') return null;
  const found = productWithBarcode(products, barcode);
  return found ? { product: found } : { unknown: barcode };
}

// ---- Tracking numbers -------------------------------------------------------

/** The result of adding several numbers at once: "添加 {a} 个单号", and the skipped duplicates when there are any. */
export function addedNumbersText(added: number, duplicates: number): string {
  return duplicates > 0 ? `添加 ${added} 个单号，重复 ${duplicates} 个已跳过` : `添加 ${added} 个单号`;
}

/** How long a freshly added number must wait before it can be confirmed. */
export const RECEIVE_COOLDOWN_MS = 15_000;

/**
 * Seconds left before a number added at `addedAt` (ms) may be confirmed at
 * `now`: 15 − whole seconds elapsed, so 15 right after adding and 1 in the
 * last second; 0 once the wait is over or when the number was not added here.
 */
export function cooldownLeft(addedAt: number | undefined, now: number): number {
  if (addedAt === undefined || now - addedAt >= RECEIVE_COOLDOWN_MS) return 0;
  return 15 - Math.floor((now - addedAt) / 1000);
}

// ---- The simplified inbound page ---------------------------------------------

/** Value of what has arrived: price × arrived quantity summed (no price counts 0). */
export function arrivedValue(rows: readonly Pick<ReceiptRow, 'purchase_price' | 'arrived_qty'>[]): number {
  return rows.reduce((sum, r) => sum + (r.purchase_price ?? 0) * r.arrived_qty, 0);
}

/** A row with a product that cannot be saved: no price above 0, or no ordered quantity above 0. */
export function isIncompleteRow(row: Pick<OrderRow, 'product_id' | 'purchase_price' | 'expected_qty'>): boolean {
  return row.product_id != null && !((row.purchase_price ?? 0) > 0 && (row.expected_qty ?? 0) > 0);
}

/**
 * An order ready to archive by hand: no parcel still in transit (or none at
 * all), and every row with a product and an ordered quantity above 0 has at
 * least that much arrived. Unlike the receiving page, over-delivery counts.
 */
export function readyToArchive(
  numbers: readonly Pick<TrackingNumber, 'status'>[],
  rows: readonly Pick<ReceiptRow, 'product_id' | 'expected_qty' | 'arrived_qty'>[],
): boolean {
  return (
    numbers.every((n) => n.status === 'arrived') &&
    rows.every((r) => r.product_id == null || (r.expected_qty ?? 0) <= 0 || r.arrived_qty >= r.expected_qty!)
  );
}

/** What one scanned or pasted number came to against the current order. */
export type ScanOutcome = 'added' | 'dupe' | 'confirmed' | 'already_arrived' | 'cooldown';

/**
 * The status line after a multi-line paste: the counts above 0 among "添加",
 * "确认到达", "重复" and "跳过" (already arrived or waiting) joined with "，";
 * success when something was added or confirmed, else a warning.
 */
export function pasteSummary(outcomes: readonly ScanOutcome[]): { kind: 'success' | 'warning'; text: string } {
  const count = (...kinds: ScanOutcome[]) => outcomes.filter((o) => kinds.includes(o)).length;
  const added = count('added');
  const confirmed = count('confirmed');
  const parts: [string, number][] = [
    ['添加', added],
    ['确认到达', confirmed],
    ['重复', count('dupe')],
    ['跳过', count('already_arrived', 'cooldown')],
  ];
  return {
    kind: added + confirmed > 0 ? 'success' : 'warning',
    text: parts
      .filter(([, n]) => n > 0)
      .map(([word, n]) => `${word} ${n} 个`)
      .join('，'),
  };
}
