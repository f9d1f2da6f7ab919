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

/** The bookings of one of the ticked types ("订单到货", "手动入库"); nothing ticked keeps them all. */
export function filterInboundTypes(
  records: readonly InboundRecord[],
  types: readonly InboundRecord['source_type'][] | null,
): readonly InboundRecord[] {
  if (!types || types.length === 0) return records;
  return records.filter((r) => types.includes(r.source_type));
}

/**
 * A booking's row key. A received row and a manual entry may share an id;
 * the type is folded into a number rather than a text, as the virtual table
 * looks the key of every row up again on each pass over the list.
 */
export function inboundRowKey(r: InboundRecord): number {
  return r.id * 2 + (r.source_type === 'manual' ? 1 : 0);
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
