// The page of the menu item "采购": one draft order at a time. The supplier
// chosen on the left makes (or re-labels) the draft; the middle column records
// the parcels' tracking numbers; the right column lists the goods, which
// reach the host only by "开始运输", "直接入库" or the copy of a recent order.
import { useEffect, useMemo, useRef, useState, type ClipboardEvent } from 'react';
import { App, Button, Table, type InputRef, type TableColumnsType } from 'antd';
import { BinButton } from '../../shell/bin-button';
import { call } from '../../shell/client';
import type { BatchSummary, Product, RecentBatch, Supplier, TrackingNumber } from '../../shell/commands';
import { GoodsAddBar } from '../../shell/goods-add-bar';
import { chooseRowProduct, deleteGoodsRow, newRowKey, placeProduct, type RowsState } from '../../shell/goods-actions';
import { PriceInput, ProductPicker, QuantityInput, productOptions } from '../../shell/goods-cells';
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
import { ScanInput } from '../../shell/scan-input';
import { StatusLine, type StatusResult } from '../../shell/status-line';
import { TrackingDialog } from '../../shell/tracking-dialog';
import { TrackingHead, TrackingList } from '../../shell/tracking-list';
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
  const [trackingDialogOpen, setTrackingDialogOpen] = useState(false);
  const [transportBusy, setTransportBusy] = useState(false);
  const [directBusy, setDirectBusy] = useState(false);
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
    const [numbers, lines] = await Promise.all([
      call('get_tracking_numbers', { batchId: order.id }),
      call('get_batch_inbound_items', { batchId: order.id }),
    ]);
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
        setStatusResult({ kind: 'warning', text: `单号已存在：${number}` });
      } else {
        setStatusResult({ kind: 'success', text: `已添加：${number}` });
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
    if (product) chooseRowProduct(rows, key, product, orderId()).catch(() => {});
  };

  const editRow = (key: string, change: Partial<OrderRow>) =>
    setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, ...change } : r)));

  const addProduct = (product: Product) => {
    placeProduct(rows, product, orderId(), {
      bump: (r) => ({ ...r, expected_qty: (r.expected_qty ?? 0) + 1 }),
      fresh: (p, lastPrice) => ({
        key: newRowKey(),
        product_id: p.id,
        barcode: p.barcode ?? '',
        expected_qty: 1,
        purchase_price: lastPrice,
        expected_item_id: null,
      }),
    }).catch(() => {});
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

  const writeLines = async (batchId: number, taken: readonly OrderRow[]) => {
    for (const r of taken) {
      await call('upsert_expected_item', {
        batchId,
        productId: r.product_id!,
        expectedQty: r.expected_qty,
        purchasePrice: r.purchase_price,
      });
    }
  };

  const startTransport = async () => {
    const order = currentMirror.current;
    if (!order) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无采购数量，无法保存');
      return;
    }
    setTransportBusy(true);
    try {
      await writeLines(order.id, taken);
      await call('start_transport', { id: order.id });
      resetPage();
      message.success('已开始运输，请前往入库页收货');
    } catch (error) {
      message.error(`操作失败：${error}`);
    } finally {
      setTransportBusy(false);
    }
  };

  const bookDirectly = async () => {
    const order = currentMirror.current;
    if (!order) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null && (r.expected_qty ?? 0) > 0);
    if (taken.length === 0) {
      message.info('无采购数量，无法入库');
      return;
    }
    setDirectBusy(true);
    try {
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
    } catch (error) {
      message.error(`入库失败：${error}`);
    } finally {
      setDirectBusy(false);
    }
  };

  const columns: TableColumnsType<OrderRow> = [
    {
      title: '品名',
      key: 'product',
      width: 160,
      render: (_, r) => (
        <ProductPicker
          options={options}
          value={r.product_id}
          placeholder="选择品名"
          onChange={(id) => pickRowProduct(r.key, id)}
        />
      ),
    },
    {
      title: '进货价',
      key: 'price',
      width: 90,
      align: 'center',
      render: (_, r) => <PriceInput value={r.purchase_price} onChange={(v) => editRow(r.key, { purchase_price: v })} />,
    },
    {
      title: '采购数量',
      key: 'qty',
      width: 68,
      align: 'center',
      render: (_, r) => <QuantityInput value={r.expected_qty} onChange={(v) => editRow(r.key, { expected_qty: v })} />,
    },
    {
      title: '小计',
      key: 'subtotal',
      width: 76,
      align: 'center',
      render: (_, r) => (
        <span style={{ fontSize: 13 }}>
          {r.purchase_price == null || r.expected_qty == null ? '' : money(r.purchase_price * r.expected_qty)}
        </span>
      ),
    },
    {
      key: 'bin',
      width: 38,
      align: 'center',
      render: (_, r) => <BinButton onDelete={() => void deleteGoodsRow(rows, r.key, orderId()).catch(() => {})} />,
    },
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

        <div style={{ height: windowHeight - 96, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <ScanInput
            ref={trackingInput}
            placeholder="输入快递单号"
            value={trackingText}
            onChange={setTrackingText}
            onEnter={() => void addTracking()}
            onPaste={(e) => void pasteTracking(e)}
          />
          <Button block disabled={!hasOrder || trackingText.trim() === ''} onClick={() => void addTracking()}>
            添加
          </Button>
          <StatusLine result={statusResult} placeholder="单号输入结果" />
          <div>
            <TrackingHead title={`单号（${trackingNumbers.length}）`} onManage={() => setTrackingDialogOpen(true)} />
            <TrackingList numbers={trackingNumbers} height={windowHeight - 265} />
          </div>
        </div>

        <div className="goods-panel" style={{ paddingTop: 16 }}>
          <GoodsAddBar products={products} options={options} onAdd={addProduct} />
          <div style={{ height: windowHeight - 162, display: 'flex', flexDirection: 'column' }}>
            <div style={{ flex: 1, minHeight: 0, overflow: 'auto' }}>
              <Table
                className="goods-table"
                rowKey="key"
                size="small"
                pagination={false}
                sticky
                dataSource={goodsRows}
                columns={columns}
              />
            </div>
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

      <TrackingDialog
        open={trackingDialogOpen}
        title={`单号管理（${trackingNumbers.length}）`}
        numbers={trackingNumbers}
        onRemove={(n) => void removeTracking(n)}
        onClose={() => setTrackingDialogOpen(false)}
      />
    </div>
  );
}
