// The inbound page's tracking-number actions: one scan input adds a number
// (first scan) and confirms its parcel (a scan 15 s or more later); "添加"
// only adds, "确认到达" only confirms; a multi-line paste runs every number
// through the scan and reports the counts; "批量添加" adds a list at once.
import { useEffect, useState, type ClipboardEvent } from 'react';
import { App } from 'antd';
import { call, quietly } from '../../shell/client';
import { addedNumbersText, pastedLines, pasteSummary, type ScanOutcome } from '../../shell/helpers';
import { SCAN_STATUS } from '../../shell/status-line';
import type { CurrentOrder } from '../../shell/use-current-order';

export function useInboundScan(order: CurrentOrder) {
  const { message } = App.useApp();
  const {
    currentOrder,
    currentMirror,
    trackingNumbers,
    trackingText,
    setTrackingText,
    setStatusResult,
    addedAt,
    focusTracking,
    orderId,
    parcelOf,
    cooldownOf,
    refreshOrders,
    reloadTracking,
    locateTyped,
    confirmParcel,
    addNumber,
  } = order;
  const [batchText, setBatchText] = useState('');
  const [batchDialogOpen, setBatchDialogOpen] = useState(false);
  // Re-renders when a waiting number's cooldown ends, so "确认到达" enables itself.
  const [, setTick] = useState(0);

  // "确认到达" takes a number of the order in transit, not added here less than 15 s ago.
  const typed = trackingText.trim();
  const typedParcel = trackingNumbers.find((n) => n.number === typed);
  const typedWait = cooldownOf(typed);
  const canConfirm = currentOrder !== null && typedParcel?.status === 'in_transit' && typedWait === 0;
  useEffect(() => {
    const since = addedAt.current.get(typed);
    if (typedWait === 0 || since === undefined) return;
    const timer = setTimeout(() => setTick((t) => t + 1), since + 15_000 - Date.now());
    return () => clearTimeout(timer);
  }, [typed, typedWait, addedAt]);

  /** What one number comes to against the current order: confirmed when known and ready, added when new. */
  const scanOutcome = async (number: string): Promise<[ScanOutcome, number]> => {
    const parcel = parcelOf(number);
    if (!parcel) return [(await addNumber(number)) ? 'added' : 'dupe', 0];
    if (parcel.status === 'arrived') return ['already_arrived', 0];
    const wait = cooldownOf(number);
    if (wait > 0) return ['cooldown', wait];
    await confirmParcel(parcel);
    return ['confirmed', 0];
  };

  const scanByEnter = async () => {
    const number = await locateTyped();
    if (number === null) return;
    const [outcome, wait] = await scanOutcome(number);
    setTrackingText('');
    setStatusResult(SCAN_STATUS[outcome](number, wait));
    focusTracking();
  };

  const addByButton = async () => {
    const number = await locateTyped();
    if (number === null) return;
    if (await addNumber(number)) {
      setStatusResult(SCAN_STATUS.added(number, 0));
      setTrackingText('');
    } else {
      setStatusResult(SCAN_STATUS.dupe(number, 0));
    }
    focusTracking();
  };

  const confirmByButton = async () => {
    const number = await locateTyped();
    if (number === null) return;
    const parcel = parcelOf(number);
    if (parcel?.status !== 'in_transit') return;
    await confirmParcel(parcel);
    setStatusResult(SCAN_STATUS.confirmed(number, 0));
    setTrackingText('');
    focusTracking();
  };

  const pasteTracking = async (e: ClipboardEvent<HTMLInputElement>) => {
    const pieces = pastedLines(e.clipboardData.getData('text'));
    if (pieces.length <= 1 || !currentMirror.current) return; // typed in as usual, through the scan filter
    e.preventDefault();
    const outcomes: ScanOutcome[] = [];
    for (const piece of pieces) outcomes.push((await scanOutcome(piece))[0]);
    setStatusResult(pasteSummary(outcomes));
    setTrackingText('');
    focusTracking();
  };

  const batchAdd = async () => {
    const id = orderId();
    const numbers = pastedLines(batchText);
    if (numbers.length === 0 || id === null) return;
    const existing = await call('add_tracking_numbers', { batchId: id, numbers });
    message.success(addedNumbersText(numbers.length - existing.length, existing.length));
    setBatchText('');
    setBatchDialogOpen(false);
    await reloadTracking(id);
    refreshOrders();
  };

  return {
    typed,
    canConfirm,
    scanByEnter,
    addByButton,
    confirmByButton,
    pasteTracking,
    batchDialog: {
      open: batchDialogOpen,
      text: batchText,
      onText: setBatchText,
      onConfirm: () => quietly(batchAdd()),
      onCancel: () => {
        setBatchDialogOpen(false);
        setBatchText('');
      },
    },
    openBatchDialog: () => setBatchDialogOpen(true),
  };
}
