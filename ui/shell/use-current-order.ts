// The current order of the receiving pages (receiving, inbound): the order
// list, the order shown with its parcels and goods rows, the baseline those
// rows are compared with for the unsaved mark, the scan input's text and
// status line, and what the parcel actions do to all of it. Loads run while
// the user goes on working, so each checks on its return that its order is
// still the one shown, and handlers read the mirrors after their awaits.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { InputRef } from 'antd';
import { call, quietly } from './client';
import type { BatchSummary, TrackingNumber } from './commands';
import type { RowsState } from './goods-actions';
import {
  baselineOf,
  cooldownLeft,
  departsFromBaseline,
  prefillMissing,
  receiptRowsFromLines,
  sortOrders,
  sortTrackingNumbers,
  type Baseline,
  type ReceiptRow,
} from './helpers';
import { flipAllParcels, loadParcelsAndLines, orderOfScannedNumber } from './parcel-actions';
import type { StatusResult } from './status-line';
import { useMirrorState } from './use-mirror';

export interface CurrentOrderOptions {
  /** The command that lists the page's orders. */
  list: 'get_batches' | 'get_inbound_batches';
  /** Parcels marked arrived pre-fill the rows' missing quantities, an unsaved change. */
  prefillOnArrival?: boolean;
}

export function useCurrentOrder({ list, prefillOnArrival = false }: CurrentOrderOptions) {
  const [orders, setOrders, ordersMirror] = useMirrorState<BatchSummary[]>([]);
  const [currentOrder, setCurrentOrder, currentMirror] = useMirrorState<BatchSummary | null>(null);
  const [trackingNumbers, setTrackingNumbers, trackingMirror] = useMirrorState<TrackingNumber[]>([]);
  const [goodsRows, setGoodsRows, rowsMirror] = useMirrorState<ReceiptRow[]>([]);
  const [baseline, setBaseline] = useState<Baseline>({});
  const [dirty, setDirty] = useState(false);
  const [trackingText, setTrackingText] = useState('');
  const [statusResult, setStatusResult] = useState<StatusResult | null>(null);
  const [pendingSwitch, setPendingSwitch] = useState<BatchSummary | null>(null);
  // When each number was added one by one on this page (ms), for the receiving cooldown.
  const addedAt = useRef(new Map<string, number>());
  const trackingInput = useRef<InputRef>(null);

  const rows: RowsState<ReceiptRow> = { set: setGoodsRows, mirror: rowsMirror };
  const sortedOrders = useMemo(() => sortOrders(orders), [orders]);
  const sortedNumbers = useMemo(() => sortTrackingNumbers(trackingNumbers), [trackingNumbers]);

  const focusTracking = () => trackingInput.current?.focus();
  const isCurrent = (batchId: number) => currentMirror.current?.id === batchId;
  const orderId = () => currentMirror.current?.id ?? null;
  const parcelOf = (number: string) => trackingMirror.current.find((n) => n.number === number);
  /** Seconds the number must still wait before it may be confirmed (0: none). */
  const cooldownOf = (number: string) => cooldownLeft(addedAt.current.get(number), Date.now());

  const reloadOrders = async () => {
    const listed = await call(list);
    setOrders(listed);
    return listed;
  };
  /** The order-list reload after a parcel change runs on its own. */
  const refreshOrders = () => quietly(reloadOrders());

  const reloadTracking = async (batchId: number) => {
    const numbers = await call('get_tracking_numbers', { batchId });
    if (isCurrent(batchId)) setTrackingNumbers(numbers);
  };

  /**
   * Makes an order current and loads its parcels and lines, with nothing to
   * receive yet. Opened from a scan, the status line, the input and the focus
   * stay as they are.
   */
  const showOrder = async (order: BatchSummary | null, fromScan = false) => {
    setCurrentOrder(order);
    setDirty(false);
    if (!fromScan) {
      setStatusResult(null);
      setTrackingText('');
    }
    if (!order) {
      setTrackingNumbers([]);
      setGoodsRows([]);
      setBaseline({});
      return;
    }
    const [numbers, lines] = await loadParcelsAndLines(order.id);
    if (!isCurrent(order.id)) return; // another order was opened meanwhile
    const loaded = receiptRowsFromLines(lines);
    setTrackingNumbers(numbers);
    setGoodsRows(loaded);
    setBaseline(baselineOf(loaded));
    setDirty(false);
    if (!fromScan) setTimeout(focusTracking, 100);
  };

  // Rows whose arrived quantity moved away from the last load or save are unsaved.
  useEffect(() => {
    if (currentMirror.current && departsFromBaseline(goodsRows, baseline)) setDirty(true);
  }, [goodsRows, baseline, currentMirror]);

  /** After a save: the rows as they are now are the stored ones. */
  const markSaved = () => {
    setDirty(false);
    setBaseline(baselineOf(rowsMirror.current));
  };

  // ---- Orders ----

  const switchTo = (order: BatchSummary) => {
    if (currentOrder?.id === order.id) return;
    if (dirty) setPendingSwitch(order);
    else quietly(showOrder(order));
  };

  /** The props of the unsaved-switch question. */
  const switchDialog = {
    open: pendingSwitch !== null,
    onSwitch: () => {
      const target = pendingSwitch;
      setPendingSwitch(null);
      if (target) quietly(showOrder(target));
    },
    onCancel: () => setPendingSwitch(null),
  };

  const deleteOrder = async (order: BatchSummary) => {
    await call('delete_batch', { id: order.id });
    const listed = await reloadOrders();
    if (isCurrent(order.id)) await showOrder(sortOrders(listed)[0] ?? null);
  };

  // ---- Parcels ----

  /**
   * The typed number, once the order it belongs to is shown: a number of
   * another listed order switches to that order, unsaved changes or not.
   * Null when nothing is typed or no order is shown.
   */
  const locateTyped = async (): Promise<string | null> => {
    const number = trackingText.trim();
    if (number === '') return null;
    const target = await orderOfScannedNumber(number, trackingMirror.current, ordersMirror);
    if (target) await showOrder(target, true);
    return currentMirror.current ? number : null;
  };

  const afterArrival = () => {
    if (!prefillOnArrival) return;
    setGoodsRows((latest) => prefillMissing(latest));
    setDirty(true);
  };

  /** Marks a parcel of the shown order arrived and loads its parcels and lines again; answers whether it is still shown. */
  const confirmParcel = async (parcel: TrackingNumber) => {
    const id = orderId()!;
    await call('mark_tracking_arrived', { trackingId: parcel.id });
    const [numbers, lines] = await loadParcelsAndLines(id);
    const shown = isCurrent(id);
    if (shown) {
      const stored = receiptRowsFromLines(lines);
      setTrackingNumbers(numbers);
      setGoodsRows(prefillOnArrival ? prefillMissing(stored) : stored);
      if (prefillOnArrival) setDirty(true);
    }
    refreshOrders();
    return shown;
  };

  /** Adds one number to the shown order; answers false when the host had it already. */
  const addNumber = async (number: string) => {
    const id = orderId()!;
    const existing = await call('add_tracking_numbers', { batchId: id, numbers: [number] });
    if (existing.length > 0) return false;
    addedAt.current.set(number, Date.now());
    await reloadTracking(id);
    refreshOrders();
    return true;
  };

  const toggleParcel = async (parcel: TrackingNumber) => {
    const id = orderId();
    if (id === null) return;
    if (parcel.status === 'arrived') {
      await call('mark_tracking_in_transit', { trackingId: parcel.id });
    } else {
      await call('mark_tracking_arrived', { trackingId: parcel.id });
      afterArrival();
    }
    await reloadTracking(id);
    refreshOrders();
  };

  const flipAll = async () => {
    const id = orderId();
    if (id === null) return;
    if ((await flipAllParcels(trackingMirror.current)) > 0) afterArrival();
    await reloadTracking(id);
    refreshOrders();
  };

  const removeParcel = async (parcel: TrackingNumber) => {
    const id = orderId();
    await call('remove_tracking_number', { id: parcel.id });
    if (id !== null) await reloadTracking(id);
    refreshOrders();
  };

  /** The props of the parcel column that come from the order: the input's state, the numbers and their actions. */
  const parcelColumn = {
    inputRef: trackingInput,
    text: trackingText,
    onText: setTrackingText,
    status: statusResult,
    numbers: sortedNumbers,
    onToggle: (parcel: TrackingNumber) => quietly(toggleParcel(parcel)),
    onAllArrived: () => quietly(flipAll()),
    onRemove: (parcel: TrackingNumber) => quietly(removeParcel(parcel)),
  };

  return {
    currentOrder,
    currentMirror,
    sortedOrders,
    trackingNumbers,
    trackingMirror,
    goodsRows,
    setGoodsRows,
    rowsMirror,
    rows,
    dirty,
    setDirty,
    trackingText,
    setTrackingText,
    statusResult,
    setStatusResult,
    addedAt,
    trackingInput,
    focusTracking,
    orderId,
    parcelOf,
    cooldownOf,
    reloadOrders,
    refreshOrders,
    reloadTracking,
    showOrder,
    markSaved,
    switchTo,
    switchDialog,
    deleteOrder,
    locateTyped,
    confirmParcel,
    addNumber,
    parcelColumn,
  };
}

/** What useCurrentOrder gives a page. */
export type CurrentOrder = ReturnType<typeof useCurrentOrder>;
