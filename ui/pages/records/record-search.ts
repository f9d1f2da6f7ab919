// The records page's search and column filters. The search text is not
// trimmed; it and the searched texts are compared lower-cased.
import type { InboundRecord, PurchaseRecord } from '../../shell/commands';

function contains(search: string, ...texts: (string | null)[]): boolean {
  const needle = search.toLowerCase();
  return texts.some((t) => (t ?? '').toLowerCase().includes(needle));
}

/** Orders whose supplier name or item summary contains the search text. */
export function searchPurchaseRecords(records: readonly PurchaseRecord[], search: string): readonly PurchaseRecord[] {
  return search === '' ? records : records.filter((r) => contains(search, r.supplier_name, r.item_summary));
}

/** Bookings whose product name or source contains the search text. */
export function searchInboundRecords(records: readonly InboundRecord[], search: string): readonly InboundRecord[] {
  return search === '' ? records : records.filter((r) => contains(search, r.product_name, r.source));
}

/** The "状态" filter's entries: "进行中" (not archived) and "已归档" (archived). */
export type OrderState = 'active' | 'archived';

/** The orders in one of the ticked states; nothing ticked keeps them all. */
export function filterOrderStates(
  records: readonly PurchaseRecord[],
  states: readonly OrderState[] | null,
): readonly PurchaseRecord[] {
  if (!states || states.length === 0) return records;
  return records.filter((r) => states.includes(r.archived ? 'archived' : 'active'));
}
