// The page of the menu item "进货" (simplified mode): ordering and receiving
// on one screen. Orders are made here and stay drafts until archived by hand;
// one scan input adds a parcel's number (first scan) and confirms it (a scan
// 15 s or more later); the goods table holds ordered and received quantities
// side by side, prices and ordered quantities reaching the host on "保存".
import { useEffect, useMemo, useRef, useState, type ClipboardEvent } from 'react';
import { App, Button, Modal, type InputRef } from 'antd';
import { call } from '../../shell/client';
import type { BatchSummary, Product, Supplier, TrackingNumber } from '../../shell/commands';
import { chooseRowProduct, deleteGoodsRow, newRowKey, placeProduct, type RowsState } from '../../shell/goods-actions';
import { productOptions } from '../../shell/goods-cells';
import {
  addedNumbersText,
  baselineOf,
  cooldownLeft,
  departsFromBaseline,
  isIncompleteRow,
  pastedLines,
  pasteSummary,
  readyToArchive,
  receiptRowsFromLines,
  sortOrders,
  sortTrackingNumbers,
  type Baseline,
  type ReceiptRow,
  type ScanOutcome,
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
import { BatchAddDialog } from './batch-add-dialog';
import { InboundGoods } from './inbound-goods';
import { NewOrderForm } from './new-order-form';

interface ConfirmRequest {
  title: string;
  text: string;
  okText: string;
  action: () => void;
}

// Three buttons share the narrow middle column equally.
const sameWidth = { flex: 1, minWidth: 0, paddingInline: 4 };

const STATUS_TEXT: Record<ScanOutcome, (number: string, wait: number) => StatusResult> = {
  added: (n) => ({ kind: 'success', text: `已添加：${n}` }),
  dupe: (n) => ({ kind: 'warning', text: `单号已存在：${n}` }),
  confirmed: (n) => ({ kind: 'success', text: `✓ ${n} 已到达` }),
  already_arrived: (n) => ({ kind: 'warning', text: `${n} 已到达` }),
  cooldown: (_, wait) => ({ kind: 'warning', text: `刚刚添加，${wait} 秒后可确认到达` }),
};

export function InboundPage() {
  const { message } = App.useApp();
  const windowHeight = useWindowHeight();
  const [orders, setOrders, ordersMirror] = useMirrorState<BatchSummary[]>([]);
  const [suppliers, setSuppliers] = useState<Supplier[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [newSupplierName, setNewSupplierName] = useState('');
  const [newSupplierNote, setNewSupplierNote] = useState('');
  const [supplierChoice, setSupplierChoice] = useState<number | null>(null);
  const [currentOrder, setCurrentOrder, currentMirror] = useMirrorState<BatchSummary | null>(null);
  const [trackingText, setTrackingText] = useState('');
  const [trackingNumbers, setTrackingNumbers, trackingMirror] = useMirrorState<TrackingNumber[]>([]);
  const [statusResult, setStatusResult] = useState<StatusResult | null>(null);
  const [goodsRows, setGoodsRows, rowsMirror] = useMirrorState<ReceiptRow[]>([]);
  const [baseline, setBaseline] = useState<Baseline>({});
  const [dirty, setDirty] = useState(false);
  const [savedOrders, setSavedOrders] = useState<ReadonlySet<number>>(new Set());
  const [batchText, setBatchText] = useState('');
  const [pendingSwitch, setPendingSwitch] = useState<BatchSummary | null>(null);
  const [pendingConfirm, setPendingConfirm] = useState<ConfirmRequest | null>(null);
  const [orderDialogOpen, setOrderDialogOpen] = useState(false);
  const [trackingDialogOpen, setTrackingDialogOpen] = useState(false);
  const [batchDialogOpen, setBatchDialogOpen] = useState(false);
  const [incompleteOpen, setIncompleteOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [receiving, setReceiving] = useState(false);
  const [archiving, setArchiving] = useState(false);
  const [completing, setCompleting] = useState(false);
  // When each number was added one by one on this page (ms), for the receiving cooldown.
  const addedAt = useRef(new Map<string, number>());
  // Re-renders when a waiting number's cooldown ends, so "确认到达" enables itself.
  const [, setTick] = useState(0);
  const trackingInput = useRef<InputRef>(null);

  const rows: RowsState<ReceiptRow> = { set: setGoodsRows, mirror: rowsMirror };
  const options = useMemo(() => productOptions(products), [products]);
  const productsById = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const sortedOrders = useMemo(() => sortOrders(orders), [orders]);
  const sortedNumbers = useMemo(() => sortTrackingNumbers(trackingNumbers), [trackingNumbers]);

  const focusTracking = () => trackingInput.current?.focus();
  // Failing calls stop their action without a message where none is named.
  const quietly = (work: Promise<unknown>) => void work.catch(() => {});
  const isCurrent = (batchId: number) => currentMirror.current?.id === batchId;
  const orderId = () => currentMirror.current?.id ?? null;

  const reloadOrders = async () => {
    const list = await call('get_batches');
    setOrders(list);
    return list;
  };
  /** The order-list reload after a parcel change runs on its own. */
  const refreshOrders = () => void reloadOrders().catch(() => {});

  const reloadTracking = async (batchId: number) => {
    const numbers = await call('get_tracking_numbers', { batchId });
    if (isCurrent(batchId)) setTrackingNumbers(numbers);
  };

  /** Numbers and lines again; rows rebuilt from what is stored, dirty and baseline untouched. */
  const reloadParcelsAndRows = async (batchId: number) => {
    const [numbers, lines] = await Promise.all([
      call('get_tracking_numbers', { batchId }),
      call('get_batch_inbound_items', { batchId }),
    ]);
    if (!isCurrent(batchId)) return;
    setTrackingNumbers(numbers);
    setGoodsRows(receiptRowsFromLines(lines));
  };

  /**
   * Makes an order current and loads its parcels and lines. Opened from a
   * scan, the status line, the input and the focus stay as they are.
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
    const loaded = receiptRowsFromLines(lines);
    setTrackingNumbers(numbers);
    setGoodsRows(loaded);
    setBaseline(baselineOf(loaded));
    setDirty(false);
    if (!fromScan) setTimeout(focusTracking, 100);
  };

  useEffect(() => {
    void (async () => {
      const [list, supplierList, productList] = await Promise.all([
        call('get_batches'),
        call('get_suppliers'),
        call('get_products'),
      ]);
      setOrders(list);
      setSuppliers(supplierList);
      setProducts(productList);
      // The host's first is the newest, wherever the list puts it.
      if (list.length > 0) await showOrder(list[0]);
    })().catch(() => {});
  }, []); // once, when the page is shown

  // Rows whose arrived quantity moved away from the last load or save are unsaved.
  useEffect(() => {
    if (currentMirror.current && departsFromBaseline(goodsRows, baseline)) setDirty(true);
  }, [goodsRows, baseline, currentMirror]);

  // "确认到达" takes a number of the order in transit, not added here less than 15 s ago.
  const typed = trackingText.trim();
  const typedParcel = trackingNumbers.find((n) => n.number === typed);
  const typedWait = cooldownLeft(addedAt.current.get(typed), Date.now());
  const canConfirm = currentOrder !== null && typedParcel?.status === 'in_transit' && typedWait === 0;
  useEffect(() => {
    const since = addedAt.current.get(typed);
    if (typedWait === 0 || since === undefined) return;
    const timer = setTimeout(() => setTick((t) => t + 1), since + 15_000 - Date.now());
    return () => clearTimeout(timer);
  }, [typed, typedWait]);

  const locked = currentOrder !== null && savedOrders.has(currentOrder.id);
  const unlock = (id: number) =>
    setSavedOrders((latest) => {
      const next = new Set(latest);
      next.delete(id);
      return next;
    });

  // ---- Orders ----

  const switchTo = (order: BatchSummary) => {
    if (currentOrder?.id === order.id) return;
    if (dirty) setPendingSwitch(order);
    else quietly(showOrder(order));
  };

  const createSupplier = async () => {
    const name = newSupplierName.trim();
    if (name === '') return;
    const note = newSupplierNote.trim();
    const id = await call('create_supplier', { name, contact: null, notes: note === '' ? null : note });
    setNewSupplierName('');
    setNewSupplierNote('');
    setSuppliers(await call('get_suppliers'));
    setSupplierChoice(id);
  };

  const createOrder = async () => {
    const id = await call('create_batch', { supplierId: supplierChoice, notes: null });
    setSupplierChoice(null);
    const list = await reloadOrders();
    const created = list.find((o) => o.id === id);
    if (created) await showOrder(created);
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
    const id = orderId()!;
    await call('mark_tracking_arrived', { trackingId: parcel.id });
    await reloadParcelsAndRows(id);
    refreshOrders();
  };

  /** Adds one number to the current order; answers whether the host had it already. */
  const addOne = async (number: string) => {
    const id = orderId()!;
    const existing = await call('add_tracking_numbers', { batchId: id, numbers: [number] });
    if (existing.length > 0) return false;
    addedAt.current.set(number, Date.now());
    await reloadTracking(id);
    refreshOrders();
    return true;
  };

  /** What one number comes to against the current order: confirmed when known and ready, added when new. */
  const scanOutcome = async (number: string): Promise<[ScanOutcome, number]> => {
    const parcel = trackingMirror.current.find((n) => n.number === number);
    if (!parcel) return [(await addOne(number)) ? 'added' : 'dupe', 0];
    if (parcel.status === 'arrived') return ['already_arrived', 0];
    const wait = cooldownLeft(addedAt.current.get(number), Date.now());
    if (wait > 0) return ['cooldown', wait];
    await confirmParcel(parcel);
    return ['confirmed', 0];
  };

  const scanByEnter = async () => {
    const number = trackingText.trim();
    if (number === '') return;
    await locate(number);
    if (!currentMirror.current) return;
    const [outcome, wait] = await scanOutcome(number);
    setTrackingText('');
    setStatusResult(STATUS_TEXT[outcome](number, wait));
    focusTracking();
  };

  const addByButton = async () => {
    const number = trackingText.trim();
    if (number === '') return;
    await locate(number);
    if (!currentMirror.current) return;
    if (await addOne(number)) {
      setStatusResult(STATUS_TEXT.added(number, 0));
      setTrackingText('');
    } else {
      setStatusResult(STATUS_TEXT.dupe(number, 0));
    }
    focusTracking();
  };

  const confirmByButton = async () => {
    const number = trackingText.trim();
    if (number === '') return;
    await locate(number);
    if (!currentMirror.current) return;
    const parcel = trackingMirror.current.find((n) => n.number === number);
    if (parcel?.status !== 'in_transit') return;
    await confirmParcel(parcel);
    setStatusResult(STATUS_TEXT.confirmed(number, 0));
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

  const toggleParcel = async (parcel: TrackingNumber) => {
    const id = orderId();
    if (id === null) return;
    await call(parcel.status === 'arrived' ? 'mark_tracking_in_transit' : 'mark_tracking_arrived', {
      trackingId: parcel.id,
    });
    await reloadTracking(id);
    refreshOrders();
  };

  const flipAll = async () => {
    const id = orderId();
    if (id === null) return;
    await flipAllParcels(trackingMirror.current);
    await reloadTracking(id);
    refreshOrders();
  };

  const removeParcel = async (parcel: TrackingNumber) => {
    const id = orderId();
    await call('remove_tracking_number', { id: parcel.id });
    if (id !== null) await reloadTracking(id);
    refreshOrders();
  };

  // ---- Goods ----

  const pickRowProduct = (key: string, productId: number | null) => {
    const product = products.find((p) => p.id === productId);
    if (!product) return;
    quietly(chooseRowProduct(rows, key, product, orderId(), { recv_qty: 0 }).then(() => setDirty(true)));
  };

  const editRow = (key: string, change: Partial<ReceiptRow>) => {
    setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, ...change } : r)));
    setDirty(true);
  };

  const addProduct = (product: Product) => {
    const work = async () => {
      const placed = await placeProduct(rows, product, orderId(), {
        bump: (r) => ({ ...r, recv_qty: r.recv_qty + 1 }),
        chosen: { recv_qty: 0 },
        fresh: (p, lastPrice) => ({
          key: newRowKey(),
          product_id: p.id,
          barcode: p.barcode ?? '',
          expected_qty: 1,
          purchase_price: lastPrice,
          expected_item_id: null,
          arrived_qty: 0,
          recv_qty: 0,
        }),
      });
      if (placed === 'appended') {
        const id = orderId();
        if (id !== null) unlock(id);
      }
      if (placed !== 'bumped') setDirty(true);
    };
    quietly(work());
  };

  /** "收货": books the typed quantities; answers whether it went through. */
  const receive = async () => {
    const id = orderId();
    if (id === null) return false;
    const taken = rowsMirror.current.filter((r) => r.product_id != null && r.recv_qty !== 0);
    if (taken.length === 0) return true;
    setReceiving(true);
    try {
      await call('receive_batch_items', {
        batchId: id,
        items: taken.map((r) => ({ product_id: r.product_id!, quantity: r.recv_qty })),
      });
      const sent = new Map(taken.map((r) => [r.key, r.recv_qty]));
      setGoodsRows((latest) =>
        latest.map((r) => (sent.has(r.key) ? { ...r, arrived_qty: r.arrived_qty + sent.get(r.key)!, recv_qty: 0 } : r)),
      );
      setDirty(true);
      message.success('收货已确认');
      return true;
    } catch (error) {
      message.error(`确认失败：${error}`);
      return false;
    } finally {
      setReceiving(false);
    }
  };

  const writeOrder = async () => {
    const id = orderId();
    if (id === null) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无采购数量，无法保存');
      return;
    }
    if (taken.some(isIncompleteRow)) {
      message.error('数据不全，请修改后保存');
      return;
    }
    setSaving(true);
    try {
      for (const r of taken) {
        await call('upsert_expected_item', {
          batchId: id,
          productId: r.product_id!,
          expectedQty: r.expected_qty,
          purchasePrice: r.purchase_price,
        });
      }
      setDirty(false);
      setSavedOrders((latest) => new Set(latest).add(id));
      setBaseline(baselineOf(rowsMirror.current));
      message.success('已保存');
    } catch (error) {
      message.error(`保存失败：${error}`);
    } finally {
      setSaving(false);
    }
  };

  const save = () => {
    if (!currentMirror.current) return;
    if (rowsMirror.current.some((r) => r.recv_qty !== 0)) {
      setPendingConfirm({
        title: '收货列有未确认数据',
        text: '收货列有非零数据尚未确认收货，是否先确认收货再保存采购数量？',
        okText: '确认收货并保存',
        action: () => void receive().then((ok) => (ok ? writeOrder() : undefined)),
      });
      return;
    }
    void writeOrder();
  };

  const receiveAll = async () => {
    const id = orderId();
    if (id === null) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null && (r.expected_qty ?? 0) > 0);
    if (taken.length === 0) {
      message.info('无采购数量');
      return;
    }
    for (const r of taken) {
      await call('set_batch_received_qty', { batchId: id, productId: r.product_id!, qty: r.expected_qty! });
    }
    const full = new Set(taken.map((r) => r.key));
    setGoodsRows((latest) =>
      latest.map((r) => ({ ...r, arrived_qty: full.has(r.key) ? r.expected_qty! : r.arrived_qty, recv_qty: 0 })),
    );
    setDirty(true);
    message.success('一键全收完成');
  };

  const archiveNow = async (id: number) => {
    setArchiving(true);
    try {
      await call('archive_batch', { id });
      unlock(id);
      const list = await reloadOrders();
      await showOrder(sortOrders(list)[0] ?? null);
      message.success('已归档');
    } catch (error) {
      message.error(`归档失败：${error}`);
    } finally {
      setArchiving(false);
    }
  };

  const archive = () => {
    const id = orderId();
    if (id === null) return;
    if (readyToArchive(trackingMirror.current, rowsMirror.current)) void archiveNow(id);
    else setIncompleteOpen(true);
  };

  const completeAndArchive = async () => {
    const id = orderId();
    if (id === null) return;
    setCompleting(true);
    try {
      for (const n of trackingMirror.current.filter((t) => t.status === 'in_transit')) {
        await call('mark_tracking_arrived', { trackingId: n.id });
      }
      for (const r of rowsMirror.current.filter((row) => row.product_id != null && (row.expected_qty ?? 0) > 0)) {
        await call('set_batch_received_qty', { batchId: id, productId: r.product_id!, qty: r.expected_qty! });
      }
    } catch (error) {
      message.error(`操作失败：${error}`);
      return;
    } finally {
      setCompleting(false);
    }
    setIncompleteOpen(false);
    await archiveNow(id);
  };

  const hasOrder = currentOrder !== null;

  return (
    <div className="page inbound-page">
      <PageColumns spans={[6, 5, 13]}>
        <div>
          <NewOrderForm
            suppliers={suppliers}
            choice={supplierChoice}
            onChoose={setSupplierChoice}
            name={newSupplierName}
            onName={setNewSupplierName}
            note={newSupplierNote}
            onNote={setNewSupplierNote}
            onCreateSupplier={() => quietly(createSupplier())}
            onCreateOrder={() => quietly(createOrder())}
          />
          <div style={{ marginTop: 12 }}>
            <OrderList
              orders={sortedOrders}
              currentId={currentOrder?.id ?? null}
              onPick={switchTo}
              onManage={() => setOrderDialogOpen(true)}
              height={windowHeight - 220}
            />
          </div>
        </div>

        <div style={{ height: windowHeight - 96, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <ScanInput
            ref={trackingInput}
            placeholder="单号（支持粘贴多行批量处理）"
            value={trackingText}
            onChange={setTrackingText}
            onEnter={() => quietly(scanByEnter())}
            onPaste={(e) => quietly(pasteTracking(e))}
          />
          <div style={{ display: 'flex', gap: 8 }}>
            <Button style={sameWidth} disabled={!hasOrder || typed === ''} onClick={() => quietly(addByButton())}>
              添加
            </Button>
            <Button style={sameWidth} disabled={!hasOrder} onClick={() => setBatchDialogOpen(true)}>
              批量添加
            </Button>
            <Button type="primary" style={sameWidth} disabled={!canConfirm} onClick={() => quietly(confirmByButton())}>
              确认到达
            </Button>
          </div>
          <StatusLine result={statusResult} placeholder="单号输入结果" />
          <div>
            <TrackingHead
              title={`单号（${trackingNumbers.length}）`}
              onAllArrived={() => quietly(flipAll())}
              onManage={() => setTrackingDialogOpen(true)}
            />
            <TrackingList
              numbers={sortedNumbers}
              height={windowHeight - 265}
              toggleWidth={72}
              onToggle={(n) => quietly(toggleParcel(n))}
            />
          </div>
        </div>

        <InboundGoods
          rows={goodsRows}
          products={products}
          productsById={productsById}
          options={options}
          height={windowHeight - 136}
          hasOrder={hasOrder}
          locked={locked}
          dirty={dirty}
          busy={{ saving, receiving, archiving }}
          on={{
            onAdd: addProduct,
            onPick: pickRowProduct,
            onEdit: editRow,
            onDelete: (key) => quietly(deleteGoodsRow(rows, key, orderId())),
            onReceive: () => void receive(),
            onUnlock: () => currentOrder && unlock(currentOrder.id),
            onReceiveAll: () => quietly(receiveAll()),
            onArchive: archive,
            onSave: save,
            onSaveAndPrint: () => {
              save();
              message.info('打印功能即将上线');
            },
          }}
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
        title={`单号管理（${trackingNumbers.length}）`}
        numbers={sortedNumbers}
        onToggle={(n) => quietly(toggleParcel(n))}
        onRemove={(n) => quietly(removeParcel(n))}
        onClose={() => setTrackingDialogOpen(false)}
      />
      <BatchAddDialog
        open={batchDialogOpen}
        text={batchText}
        onText={setBatchText}
        onConfirm={() => quietly(batchAdd())}
        onCancel={() => {
          setBatchDialogOpen(false);
          setBatchText('');
        }}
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
      <Modal
        title="单号、货物未到齐"
        open={incompleteOpen}
        okText="一键到齐并归档"
        cancelText="取消"
        okButtonProps={{ loading: completing }}
        onOk={() => quietly(completeAndArchive())}
        onCancel={() => setIncompleteOpen(false)}
      >
        单号或货物尚未全部到达，是否一键到齐并归档？
      </Modal>
      <Modal
        title={pendingConfirm?.title}
        open={pendingConfirm !== null}
        okText={pendingConfirm?.okText}
        cancelText="取消"
        onOk={() => {
          const request = pendingConfirm;
          setPendingConfirm(null);
          request?.action();
        }}
        onCancel={() => setPendingConfirm(null)}
      >
        {pendingConfirm?.text}
      </Modal>
    </div>
  );
}
