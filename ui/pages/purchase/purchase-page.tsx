// The page of the menu item "采购": one draft order at a time. The supplier
// chosen on the left makes (or re-labels) the draft; the middle column records
// the parcels' tracking numbers; the right column lists the goods, which
// reach the host only by "开始运输", "直接入库" or the copy of a recent order.
import { useEffect, useMemo, useRef, useState, type ClipboardEvent } from 'react';
import { App, Button, type InputRef, type TableColumnsType } from 'antd';
import { call, quietly } from '../../shell/client';
import type { BatchSummary, Product, RecentBatch, Supplier, TrackingNumber } from '../../shell/commands';
import { GoodsAddBar } from '../../shell/goods-add-bar';
import { chooseRowProduct, deleteGoodsRow, placeProduct, writeLines, type RowsState } from '../../shell/goods-actions';
import { productOptions } from '../../shell/goods-cells';
import { binColumn, GoodsTable, orderedColumns, small } from '../../shell/goods-table';
import {
  addedNumbersText,
  money,
  orderedValue,
  orderRowsFromLines,
  pastedLines,
  totalQuantity,
  type OrderRow,
} from '../../shell/helpers';
import { PageColumns } from '../../shell/page-columns';
import { ParcelColumn } from '../../shell/parcel-column';
import { loadParcelsAndLines } from '../../shell/parcel-actions';
import { SCAN_STATUS, type StatusResult } from '../../shell/status-line';
import { useBusyAction } from '../../shell/use-busy-action';
import { useMirrorState } from '../../shell/use-mirror';
import { useWindowHeight } from '../../shell/use-window-height';
import '../../shell/order-pages.css';
import { OrderCard, RecentOrders } from './order-card';
import { SupplierSearch } from './supplier-search';

export function PurchasePage() {
  const { message } = App.useApp();
  const windowHeight = useWindowHeight();
  const [suppliers, setSuppliers] = useState<Supplier[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [currentOrder, setCurrentOrder, currentMirror] = useMirrorState<BatchSummary | null>(null);
  const [supplierText, setSupplierText] = useState('');
  const [supplierNote, setSupplierNote] = useState('');
  const [trackingText, setTrackingText] = useState('');
  const [trackingNumbers, setTrackingNumbers] = useState<TrackingNumber[]>([]);
  const [statusResult, setStatusResult] = useState<StatusResult | null>(null);
  const [goodsRows, setGoodsRows, rowsMirror] = useMirrorState<OrderRow[]>([]);
  const [recentOrders, setRecentOrders] = useState<RecentBatch[]>([]);
  const [transportBusy, whileTransport] = useBusyAction('操作失败');
  const [directBusy, whileDirect] = useBusyAction('入库失败');
  const trackingInput = useRef<InputRef>(null);

  const rows: RowsState<OrderRow> = { set: setGoodsRows, mirror: rowsMirror };
  const options = useMemo(() => productOptions(products), [products]);
  const focusTracking = () => trackingInput.current?.focus();

  const loadRecent = async (supplierId: number) => {
    setRecentOrders(await call('get_supplier_recent_batches', { supplierId }));
  };

  const reloadTracking = async (batchId: number) => {
    setTrackingNumbers(await call('get_tracking_numbers', { batchId }));
  };

  const openOrder = async (order: BatchSummary) => {
    setCurrentOrder(order);
    setStatusResult(null);
    setTrackingText('');
    const [numbers, lines] = await loadParcelsAndLines(order.id);
    setTrackingNumbers(numbers);
    setGoodsRows(orderRowsFromLines(lines));
    setTimeout(focusTracking, 100);
  };

  useEffect(() => {
    void (async () => {
      const [draft, supplierList, productList] = await Promise.all([
        call('get_draft_batch'),
        call('get_suppliers'),
        call('get_products'),
      ]);
      setSuppliers(supplierList);
      setProducts(productList);
      if (draft) {
        void openOrder(draft);
        if (draft.supplier_id != null) await loadRecent(draft.supplier_id);
      }
    })().catch(() => {});
  }, []); // once, when the page is shown

  // The box shows the current order's supplier; without an order it is empty.
  useEffect(() => {
    if (!currentOrder) {
      setSupplierText('');
      return;
    }
    const supplier = suppliers.find((s) => s.id === currentOrder.supplier_id);
    if (supplier) setSupplierText(supplier.name);
  }, [currentOrder, suppliers]);

  // ---- Supplier ----

  const chooseSupplier = async (supplier: Supplier) => {
    try {
      const order = currentMirror.current;
      if (order) {
        await call('update_batch_supplier', { id: order.id, supplierId: supplier.id });
        setCurrentOrder(await call('get_draft_batch'));
      } else {
        await call('create_batch', { supplierId: supplier.id });
        const draft = await call('get_draft_batch');
        if (draft) await openOrder(draft);
      }
      await loadRecent(supplier.id);
    } catch {
      // The action stops where the host refused it.
    }
  };

  const createSupplier = async () => {
    const name = supplierText.trim();
    if (name === '') return;
    const note = supplierNote.trim();
    try {
      const id = await call('create_supplier', { name, contact: null, notes: note === '' ? null : note });
      setSupplierNote('');
      const list = await call('get_suppliers');
      setSuppliers(list);
      setSupplierText(name);
      const created = list.find((s) => s.id === id);
      if (created) await chooseSupplier(created);
    } catch {
      // A refused name (already taken) changes nothing.
    }
  };

  // ---- Tracking numbers ----

  const addTracking = async () => {
    const number = trackingText.trim();
    const order = currentMirror.current;
    if (number === '' || !order) return;
    try {
      const existing = await call('add_tracking_numbers', { batchId: order.id, numbers: [number] });
      setTrackingText('');
      if (existing.length > 0) {
        setStatusResult(SCAN_STATUS.dupe(number, 0));
      } else {
        setStatusResult(SCAN_STATUS.added(number, 0));
        await reloadTracking(order.id);
      }
    } catch {
      return;
    }
    focusTracking();
  };

  const pasteTracking = async (e: ClipboardEvent<HTMLInputElement>) => {
    const pieces = pastedLines(e.clipboardData.getData('text'));
    const order = currentMirror.current;
    if (pieces.length <= 1 || !order) return; // typed in as usual, through the scan filter
    e.preventDefault();
    try {
      const existing = await call('add_tracking_numbers', { batchId: order.id, numbers: pieces });
      const added = pieces.length - existing.length;
      setStatusResult({ kind: added > 0 ? 'success' : 'warning', text: addedNumbersText(added, existing.length) });
      setTrackingText('');
      await reloadTracking(order.id);
    } catch {
      return;
    }
    focusTracking();
  };

  const removeTracking = async (number: TrackingNumber) => {
    const order = currentMirror.current;
    try {
      await call('remove_tracking_number', { id: number.id });
      if (order) await reloadTracking(order.id);
    } catch {
      // The list stays as it was.
    }
  };

  // ---- Goods ----

  const orderId = () => currentMirror.current?.id ?? null;

  const pickRowProduct = (key: string, productId: number | null) => {
    const product = products.find((p) => p.id === productId);
    if (product) quietly(chooseRowProduct(rows, key, product, orderId()));
  };

  const editRow = (key: string, change: Partial<OrderRow>) =>
    setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, ...change } : r)));

  const addProduct = (product: Product) => {
    quietly(placeProduct(rows, product, orderId(), { bump: (r) => ({ ...r, expected_qty: (r.expected_qty ?? 0) + 1 }) }));
  };

  const copyRecent = async (recent: RecentBatch) => {
    const order = currentMirror.current;
    if (!order) {
      message.warning('请先选择当前订单');
      return;
    }
    try {
      for (const item of recent.items) {
        const row = rowsMirror.current.find((r) => r.product_id === item.product_id);
        await call('upsert_expected_item', {
          batchId: order.id,
          productId: item.product_id,
          expectedQty: row ? (row.expected_qty ?? 0) + item.expected_qty : item.expected_qty,
          purchasePrice: row?.purchase_price ?? item.purchase_price,
        });
      }
      setGoodsRows(orderRowsFromLines(await call('get_batch_inbound_items', { batchId: order.id })));
      message.success('已添加货物内容');
    } catch {
      // What was written stays written.
    }
  };

  // ---- Booking ----

  const resetPage = () => {
    setCurrentOrder(null);
    setGoodsRows([]);
    setTrackingNumbers([]);
    setStatusResult(null);
    setTrackingText('');
    setRecentOrders([]);
    setSupplierText('');
  };

  const startTransport = async () => {
    const order = currentMirror.current;
    if (!order) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无采购数量，无法保存');
      return;
    }
    await whileTransport(async () => {
      await writeLines(order.id, taken);
      await call('start_transport', { id: order.id });
      resetPage();
      message.success('已开始运输，请前往入库页收货');
    });
  };

  const bookDirectly = async () => {
    const order = currentMirror.current;
    if (!order) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null && (r.expected_qty ?? 0) > 0);
    if (taken.length === 0) {
      message.info('无采购数量，无法入库');
      return;
    }
    await whileDirect(async () => {
      await writeLines(order.id, taken);
      for (const r of taken) {
        await call('add_manual_stock', {
          productId: r.product_id!,
          quantity: r.expected_qty!,
          purchasePrice: r.purchase_price,
          notes: null,
        });
      }
      await call('archive_batch', { id: order.id });
      resetPage();
      message.success('直接入库完成，货物已入库');
    });
  };

  const columns: TableColumnsType<OrderRow> = [
    ...orderedColumns<OrderRow>({ options, onPick: pickRowProduct, onEdit: editRow }),
    {
      title: '小计',
      key: 'subtotal',
      width: 76,
      align: 'center',
      render: (_, r) =>
        small(r.purchase_price == null || r.expected_qty == null ? '' : money(r.purchase_price * r.expected_qty)),
    },
    binColumn((key) => quietly(deleteGoodsRow(rows, key, orderId()))),
  ];

  const hasOrder = currentOrder !== null;

  return (
    <div className="page purchase-page">
      <PageColumns spans={[5, 5, 14]}>
        <div>
          <SupplierSearch
            suppliers={suppliers}
            text={supplierText}
            onText={setSupplierText}
            note={supplierNote}
            onNote={setSupplierNote}
            onChoose={(s) => void chooseSupplier(s)}
            onCreate={() => void createSupplier()}
          />
          <OrderCard order={currentOrder} />
          <RecentOrders orders={recentOrders} onCopy={(o) => void copyRecent(o)} />
        </div>

        <ParcelColumn
          windowHeight={windowHeight}
          inputRef={trackingInput}
          placeholder="输入快递单号"
          text={trackingText}
          onText={setTrackingText}
          onEnter={() => void addTracking()}
          onPaste={(e) => void pasteTracking(e)}
          buttons={
            <Button block disabled={!hasOrder || trackingText.trim() === ''} onClick={() => void addTracking()}>
              添加
            </Button>
          }
          status={statusResult}
          statusPlaceholder="单号输入结果"
          count={String(trackingNumbers.length)}
          numbers={trackingNumbers}
          onRemove={(n) => void removeTracking(n)}
        />

        <div className="goods-panel" style={{ paddingTop: 16 }}>
          <GoodsAddBar products={products} options={options} onAdd={addProduct} />
          <div style={{ height: windowHeight - 162, display: 'flex', flexDirection: 'column' }}>
            <GoodsTable rows={goodsRows} columns={columns} />
            <div className="goods-footer">
              <span>
                合计数量：<b>{totalQuantity(goodsRows)}</b>
              </span>
              <span style={{ fontWeight: 500 }}>进货总价：{money(orderedValue(goodsRows))}</span>
            </div>
            <div className="goods-actions">
              <Button type="primary" disabled={!hasOrder} loading={transportBusy} onClick={() => void startTransport()}>
                开始运输
              </Button>
              <Button type="primary" disabled={!hasOrder} loading={directBusy} onClick={() => void bookDirectly()}>
                直接入库
              </Button>
            </div>
          </div>
        </div>
      </PageColumns>
    </div>
  );
}
