// Parcel actions of the order pages that are more than one host call: an
// order's parcels and lines together, finding the order of a scanned number,
// and "全部标为已到".
import type { RefObject } from 'react';
import { call } from './client';
import type { BatchSummary, TrackingNumber } from './commands';

/** An order's tracking numbers and its goods lines, asked for side by side. */
export function loadParcelsAndLines(batchId: number) {
  return Promise.all([call('get_tracking_numbers', { batchId }), call('get_batch_inbound_items', { batchId })]);
}

/**
 * The order to switch to for a scanned number: none when the number is one
 * of the current order's; otherwise the host is asked, and a number in
 * transit or arrived whose order is in the page's list (read after the
 * answer) names that order.
 */
export async function orderOfScannedNumber(
  number: string,
  currentNumbers: readonly TrackingNumber[],
  orders: RefObject<readonly BatchSummary[]>,
): Promise<BatchSummary | null> {
  if (currentNumbers.some((n) => n.number === number)) return null;
  const scan = await call('scan_tracking_number', { number });
  if (scan.status !== 'found' && scan.status !== 'already_arrived') return null;
  return orders.current.find((o) => o.id === scan.batch_id) ?? null;
}

/**
 * "全部标为已到": when the order has numbers and all have arrived, every one
 * goes back in transit; otherwise every number in transit is marked arrived.
 * One call after another. Answers how many numbers were marked arrived.
 */
export async function flipAllParcels(numbers: readonly TrackingNumber[]): Promise<number> {
  if (numbers.length > 0 && numbers.every((n) => n.status === 'arrived')) {
    for (const n of numbers) await call('mark_tracking_in_transit', { trackingId: n.id });
    return 0;
  }
  const pending = numbers.filter((n) => n.status === 'in_transit');
  for (const n of pending) await call('mark_tracking_arrived', { trackingId: n.id });
  return pending.length;
}
