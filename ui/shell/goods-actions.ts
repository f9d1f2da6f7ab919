// What the order pages do to their goods rows that involves the host: a
// product chosen in a row, a product placed by the add bar, a row deleted,
// the rows' lines written, quantities received.
// Each reads the rows' mirror after its awaits and changes only the row it
// is about, so rows added meanwhile (a scan while a price was being fetched)
// are kept.
import type { RefObject } from 'react';
import { call } from './client';
import type { Product } from './commands';
import type { OrderRow, ReceiptRow } from './helpers';
import type { MirrorSetter } from './use-mirror';

/** A page's goods rows: the setter and the mirror of useMirrorState. */
export interface RowsState<R extends OrderRow> {
  set: MirrorSetter<R[]>;
  mirror: RefObject<R[]>;
}

let lastKey = 0;
/** A key for a row made on screen; rows from the host are keyed "item-" and the product id. */
function newRowKey(): string {
  lastKey += 1;
  return `new-${lastKey}`;
}

/**
 * A product chosen in a row: the row's previous product loses its lines in
 * the order on the host (when there is an order), then the row takes the
 * product, its barcode and its last purchase price (or keeps its price when
 * the host has none), and quantity 1 unless it had one. `extra` is merged in.
 */
export async function chooseRowProduct<R extends OrderRow>(
  rows: RowsState<R>,
  key: string,
  product: Product,
  batchId: number | null,
  extra: Partial<R> = {},
): Promise<void> {
  const before = rows.mirror.current.find((r) => r.key === key);
  if (!before) return;
  if (batchId != null && before.product_id != null && before.product_id !== product.id) {
    await call('delete_batch_item_row', { batchId, productId: before.product_id });
  }
  const last = await call('get_last_purchase_price', { productId: product.id });
  rows.set((latest) =>
    latest.map((r) =>
      r.key === key
        ? {
            ...r,
            ...extra,
            product_id: product.id,
            barcode: product.barcode ?? '',
            purchase_price: last ?? r.purchase_price,
            expected_qty: r.expected_qty ?? 1,
          }
        : r,
    ),
  );
}

/**
 * Where the add bar puts a product: the row that has it already is changed
 * by `bump`; else the first row without product takes it as if chosen there
 * (with `chosen` merged in); else a new row is appended: the product with
 * quantity 1, its last purchase price (null when the host has none) and the
 * page's own fields `fresh`. Answers which of the three happened.
 */
export async function placeProduct<R extends OrderRow>(
  rows: RowsState<R>,
  product: Product,
  batchId: number | null,
  how: { bump: (row: R) => R; chosen?: Partial<R>; fresh?: Omit<R, keyof OrderRow> },
): Promise<'bumped' | 'chosen' | 'appended'> {
  const holder = rows.mirror.current.find((r) => r.product_id === product.id);
  if (holder) {
    rows.set((latest) => latest.map((r) => (r.key === holder.key ? how.bump(r) : r)));
    return 'bumped';
  }
  const empty = rows.mirror.current.find((r) => r.product_id == null);
  if (empty) {
    await chooseRowProduct(rows, empty.key, product, batchId, how.chosen);
    return 'chosen';
  }
  const last = await call('get_last_purchase_price', { productId: product.id });
  const row = {
    key: newRowKey(),
    product_id: product.id,
    barcode: product.barcode ?? '',
    expected_qty: 1,
    purchase_price: last,
    expected_item_id: null,
    ...how.fresh,
  } as R;
  rows.set((latest) => [...latest, row]);
  return 'appended';
}

/** A row deleted: its product's lines leave the order on the host first (when there are both), then the row goes. */
export async function deleteGoodsRow<R extends OrderRow>(rows: RowsState<R>, key: string, batchId: number | null) {
  const row = rows.mirror.current.find((r) => r.key === key);
  if (!row) return;
  if (batchId != null && row.product_id != null) {
    await call('delete_batch_item_row', { batchId, productId: row.product_id });
  }
  rows.set((latest) => latest.filter((r) => r.key !== key));
}

/** The rows' ordered quantities and prices written to the order, one line after another. */
export async function writeLines(batchId: number, taken: readonly OrderRow[]) {
  for (const r of taken) {
    await call('upsert_expected_item', {
      batchId,
      productId: r.product_id!,
      expectedQty: r.expected_qty,
      purchasePrice: r.purchase_price,
    });
  }
}

/** The quantities received now of `taken` booked on the host, then added to those rows' arrived quantities and cleared. */
export async function receiveRows(rows: RowsState<ReceiptRow>, batchId: number, taken: readonly ReceiptRow[]) {
  await call('receive_batch_items', {
    batchId,
    items: taken.map((r) => ({ product_id: r.product_id!, quantity: r.recv_qty })),
  });
  const sent = new Map(taken.map((r) => [r.key, r.recv_qty]));
  rows.set((latest) =>
    latest.map((r) => (sent.has(r.key) ? { ...r, arrived_qty: r.arrived_qty + sent.get(r.key)!, recv_qty: 0 } : r)),
  );
}
