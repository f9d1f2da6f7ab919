// The page of the menu item "入库": the orders in transit on the left, the
// current order's parcels in the middle, its goods on the right. Scanning a
// parcel confirms it (switching to its order when it belongs to another one)
// and pre-fills what is still missing; "保存" books the quantities and
// archives the order once everything is there exactly.
import { useEffect, useMemo, useRef, useState } from 'react';
import { App, Button, type InputRef } from 'antd';
import { call } from '../../shell/client';
import type { BatchSummary, Product, TrackingNumber } from '../../shell/commands';
import {
  baselineOf,
  cooldownLeft,
  departsFromBaseline,
  prefillMissing,
  receiptRowsFromLines,
  receivedExactly,
  sortOrders,
  sortTrackingNumbers,
  type Baseline,
  type ReceiptRow,
} from '../../shell/helpers';
import { OrderDialog } from '../../shell/order-dialog';
import { OrderList } from '../../shell/order-list';
import { PageColumns } from '../../shell/page-columns';
import { flipAllParcels, orderOfScannedNumber } from '../../shell/parcel-actions';
import { ScanInput } from '../../shell/scan-input';
import { StatusLine, type StatusResult } from '../../shell/status-line';
import { TrackingDialog } from '../../shell/tracking-dialog';
import { TrackingHead, TrackingList } from '../../shell/tracking-list';
import { UnsavedSwitchDialog } from '../../shell/unsaved-switch-dialog';
import { useMirrorState } from '../../shell/use-mirror';
import { useWindowHeight } from '../../shell/use-window-height';
import { ReceivingGoods } from './receiving-goods';

export function ReceivingPage() {
  const { message, modal } = App.useApp();
  const windowHeight = useWindowHeight();
  const [orders, setOrders, ordersMirror] = useMirrorState<BatchSummary[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [currentOrder, setCurrentOrder, currentMirror] = useMirrorState<BatchSummary | null>(null);
  const [trackingText, setTrackingText] = useState('');
  const [trackingNumbers, setTrackingNumbers, trackingMirror] = useMirrorState<TrackingNumber[]>([]);
  const [statusResult, setStatusResult] = useState<StatusResult | null>(null);
  const [goodsRows, setGoodsRows, rowsMirror] = useMirrorState<ReceiptRow[]>([]);
  const [baseline, setBaseline] = useState<Baseline>({});
  const [dirty, setDirty] = useState(false);
  const [pendingSwitch, setPendingSwitch] = useState<BatchSummary | null>(null);
  const [orderDialogOpen, setOrderDialogOpen] = useState(false);
  const [trackingDialogOpen, setTrackingDialogOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  // When each number was added on this page (ms), for the receiving cooldown.
  const addedAt = useRef(new Map<string, number>());
  const trackingInput = useRef<InputRef>(null);

  const sortedOrders = useMemo(() => sortOrders(orders), [orders]);
  const sortedNumbers = useMemo(() => sortTrackingNumbers(trackingNumbers), [trackingNumbers]);
  const productsById = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const arrivedCount = trackingNumbers.filter((n) => n.status === 'arrived').length;

  const focusTracking = () => trackingInput.current?.focus();
  // Failing calls stop their action without a message; only "保存" reports.
  const quietly = (work: Promise<unknown>) => void work.catch(() => {});
  const isCurrent = (batchId: number) => currentMirror.current?.id === batchId;

  const reloadOrders = async () => {
    const list = await call('get_inbound_batches');
    setOrders(list);
    return list;
  };
  /** The order-list reload after a parcel change runs on its own. */
  const refreshOrders = () => void reloadOrders().catch(() => {});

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
    const [numbers, lines] = await Promise.all([
      call('get_tracking_numbers', { batchId: order.id }),
      call('get_batch_inbound_items', { batchId: order.id }),
    ]);
    if (!isCurrent(order.id)) return; // another order was opened meanwhile
    const rows = receiptRowsFromLines(lines);
    setTrackingNumbers(numbers);
    setGoodsRows(rows);
    setBaseline(baselineOf(rows));
    setDirty(false);
    if (!fromScan) setTimeout(focusTracking, 100);
  };

  useEffect(() => {
    void (async () => {
      const [list, productList] = await Promise.all([call('get_inbound_batches'), call('get_products')]);
      setOrders(list);
      setProducts(productList);
      const first = sortOrders(list)[0];
      if (first) await showOrder(first);
    })().catch(() => {});
  }, []); // once, when the page is shown

  // Rows whose arrived quantity moved away from the last load or save are unsaved.
  useEffect(() => {
    if (currentMirror.current && departsFromBaseline(goodsRows, baseline)) setDirty(true);
  }, [goodsRows, baseline, currentMirror]);

  const markPrefilled = () => {
    setGoodsRows((latest) => prefillMissing(latest));
    setDirty(true);
  };

  // ---- Orders ----

  const switchTo = (order: BatchSummary) => {
    if (currentOrder?.id === order.id) return;
    if (dirty) setPendingSwitch(order);
    else quietly(showOrder(order));
  };

  const deleteOrder = async (order: BatchSummary) => {
    await call('delete_batch', { id: order.id });
    const list = await reloadOrders();
    if (isCurrent(order.id)) await showOrder(sortOrders(list)[0] ?? null);
  };

  // ---- Parcels ----

  /** A scanned number of another listed order switches to that order, unsaved changes or not. */
  const locate = async (number: string) => {
    const target = await orderOfScannedNumber(number, trackingMirror.current, ordersMirror);
    if (target) await showOrder(target, true);
  };

  const confirmParcel = async (parcel: TrackingNumber) => {
    const order = currentMirror.current!;
    await call('mark_tracking_arrived', { trackingId: parcel.id });
    const [numbers, lines] = await Promise.all([
      call('get_tracking_numbers', { batchId: order.id }),
      call('get_batch_inbound_items', { batchId: order.id }),
    ]);
    if (!isCurrent(order.id)) return;
    setTrackingNumbers(numbers);
    setGoodsRows(prefillMissing(receiptRowsFromLines(lines)));
    setDirty(true);
    refreshOrders();
    setStatusResult({ kind: 'success', text: `✓ ${parcel.number} 已到达` });
    setTrackingText('');
    focusTracking();
  };

  const addNumber = async (number: string) => {
    const order = currentMirror.current;
    if (!order) return;
    const existing = await call('add_tracking_numbers', { batchId: order.id, numbers: [number] });
    if (existing.length > 0) {
      setStatusResult({ kind: 'warning', text: `单号已存在：${number}` });
    } else {
      addedAt.current.set(number, Date.now());
      await reloadTracking(order.id);
      refreshOrders();
      setStatusResult({ kind: 'success', text: `已添加：${number}` });
    }
    setTrackingText('');
    focusTracking();
  };

  /** Enter in the scan input: confirm the parcel, or offer to add an unknown number. */
  const receiveByEnter = async () => {
    const number = trackingText.trim();
    if (number === '') return;
    await locate(number);
    if (!currentMirror.current) return;
    const parcel = trackingMirror.current.find((n) => n.number === number);
    if (!parcel) {
      modal.confirm({
        title: '未匹配到单号，是否添加？',
        okText: '是',
        cancelText: '否',
        onOk: () => quietly(addNumber(number)),
        onCancel: () => focusTracking(),
      });
      return;
    }
    if (parcel.status === 'arrived') {
      setStatusResult({ kind: 'warning', text: `${number} 已到达` });
      setTrackingText('');
      focusTracking();
      return;
    }
    const wait = cooldownLeft(addedAt.current.get(number), Date.now());
    if (wait > 0) {
      setStatusResult({ kind: 'warning', text: `刚刚添加，${wait} 秒后可确认到达` });
      focusTracking();
      return;
    }
    await confirmParcel(parcel);
  };

  /** "确认到达": confirms a known parcel at once, without the cooldown. */
  const confirmByButton = async () => {
    const number = trackingText.trim();
    if (number === '') return;
    await locate(number);
    if (!currentMirror.current) return;
    const parcel = trackingMirror.current.find((n) => n.number === number);
    if (!parcel) {
      setStatusResult({ kind: 'warning', text: '单号不存在，按回车可添加到当前订单' });
    } else if (parcel.status === 'arrived') {
      setStatusResult({ kind: 'warning', text: `${number} 已到达` });
    } else {
      await confirmParcel(parcel);
    }
  };

  const toggleParcel = async (parcel: TrackingNumber) => {
    const order = currentMirror.current;
    if (!order) return;
    if (parcel.status === 'arrived') {
      await call('mark_tracking_in_transit', { trackingId: parcel.id });
    } else {
      await call('mark_tracking_arrived', { trackingId: parcel.id });
      markPrefilled();
    }
    await reloadTracking(order.id);
    refreshOrders();
  };

  const flipAll = async () => {
    const order = currentMirror.current;
    if (!order) return;
    if ((await flipAllParcels(trackingMirror.current)) > 0) markPrefilled();
    await reloadTracking(order.id);
    refreshOrders();
  };

  const removeParcel = async (parcel: TrackingNumber) => {
    const order = currentMirror.current;
    await call('remove_tracking_number', { id: parcel.id });
    if (order) await reloadTracking(order.id);
    refreshOrders();
  };

  // ---- Goods ----

  const receiveQty = (key: string, quantity: number) => {
    setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, recv_qty: quantity } : r)));
    setDirty(true);
  };

  const save = async () => {
    const order = currentMirror.current;
    if (!order) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无数据可保存');
      return;
    }
    setSaving(true);
    try {
      const receiving = taken.filter((r) => r.recv_qty !== 0);
      if (receiving.length > 0) {
        await call('receive_batch_items', {
          batchId: order.id,
          items: receiving.map((r) => ({ product_id: r.product_id!, quantity: r.recv_qty })),
        });
        const sent = new Map(receiving.map((r) => [r.key, r.recv_qty]));
        setGoodsRows((latest) =>
          latest.map((r) => (sent.has(r.key) ? { ...r, arrived_qty: r.arrived_qty + sent.get(r.key)!, recv_qty: 0 } : r)),
        );
      }
      for (const r of taken) {
        await call('upsert_expected_item', {
          batchId: order.id,
          productId: r.product_id!,
          expectedQty: r.expected_qty,
          purchasePrice: r.purchase_price,
        });
      }
      const saved = rowsMirror.current;
      setDirty(false);
      setBaseline(baselineOf(saved));
      if (receivedExactly(trackingMirror.current, saved)) {
        await call('archive_batch', { id: order.id });
        const list = await reloadOrders();
        await showOrder(sortOrders(list)[0] ?? null);
        message.success('全部到齐，已自动归档');
      } else {
        message.success('已保存');
      }
    } catch (error) {
      message.error(`保存失败：${error}`);
    } finally {
      setSaving(false);
    }
  };

  const hasOrder = currentOrder !== null;

  return (
    <div className="page receiving-page">
      <PageColumns spans={[5, 5, 14]}>
        <OrderList
          orders={sortedOrders}
          currentId={currentOrder?.id ?? null}
          onPick={switchTo}
          onManage={() => setOrderDialogOpen(true)}
          height={windowHeight - 130}
        />

        <div style={{ height: windowHeight - 96, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <ScanInput
            ref={trackingInput}
            placeholder="单号"
            value={trackingText}
            onChange={setTrackingText}
            onEnter={() => quietly(receiveByEnter())}
          />
          <Button type="primary" block disabled={!hasOrder || trackingText.trim() === ''} onClick={() => quietly(confirmByButton())}>
            确认到达
          </Button>
          <StatusLine result={statusResult} placeholder="扫码结果" />
          <div>
            <TrackingHead
              title={`单号（${arrivedCount}/${trackingNumbers.length}）`}
              onAllArrived={() => quietly(flipAll())}
              onManage={() => setTrackingDialogOpen(true)}
            />
            <TrackingList
              numbers={sortedNumbers}
              height={windowHeight - 265}
              onToggle={(n) => quietly(toggleParcel(n))}
            />
          </div>
        </div>

        <ReceivingGoods
          rows={goodsRows}
          products={productsById}
          height={windowHeight - 116}
          hasOrder={hasOrder}
          dirty={dirty}
          saving={saving}
          onReceive={receiveQty}
          onSave={() => void save()}
        />
      </PageColumns>

      <OrderDialog
        open={orderDialogOpen}
        orders={sortedOrders}
        onDelete={(o) => quietly(deleteOrder(o))}
        onClose={() => setOrderDialogOpen(false)}
      />
      <TrackingDialog
        open={trackingDialogOpen}
        title={`单号管理（${arrivedCount}/${trackingNumbers.length}）`}
        numbers={sortedNumbers}
        onToggle={(n) => quietly(toggleParcel(n))}
        onRemove={(n) => quietly(removeParcel(n))}
        onClose={() => setTrackingDialogOpen(false)}
      />
      <UnsavedSwitchDialog
        open={pendingSwitch !== null}
        onSwitch={() => {
          const target = pendingSwitch;
          setPendingSwitch(null);
          if (target) quietly(showOrder(target));
        }}
        onCancel={() => setPendingSwitch(null)}
      />
    </div>
  );
}
