// Pure helpers shared by the pages: how orders are named and listed, how
// numbers, money and times are written, and what a scanner may type. No React,
// no host calls; every function here has a table in helpers.test.ts.
import type { BatchSummary, TrackingNumber } from './commands';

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
