// The page of the menu item "进货" (simplified mode): ordering and receiving
// on one screen. Orders are made here and stay drafts until archived by hand;
// one scan input adds a parcel's number (first scan) and confirms it (a scan
// 15 s or more later); the goods table holds ordered and received quantities
// side by side, prices and ordered quantities reaching the host on "保存".
// Failing calls stop their action without a message where none is named.
import { useEffect, useMemo, useState } from 'react';
import { Button } from 'antd';
import { call, quietly } from '../../shell/client';
import type { Product, Supplier } from '../../shell/commands';
import { productOptions } from '../../shell/goods-cells';
import { OrderList } from '../../shell/order-list';
import { PageColumns } from '../../shell/page-columns';
import { ParcelColumn } from '../../shell/parcel-column';
import { UnsavedSwitchDialog } from '../../shell/unsaved-switch-dialog';
import { useCurrentOrder } from '../../shell/use-current-order';
import { useWindowHeight } from '../../shell/use-window-height';
import { BatchAddDialog } from './batch-add-dialog';
import { InboundGoods } from './inbound-goods';
import { IncompleteArchiveDialog, ReceiveFirstDialog } from './inbound-questions';
import { NewOrderForm } from './new-order-form';
import { useInboundGoods } from './use-inbound-goods';
import { useInboundScan } from './use-inbound-scan';

// Three buttons share the narrow middle column equally.
const sameWidth = { flex: 1, minWidth: 0, paddingInline: 4 };

export function InboundPage() {
  const windowHeight = useWindowHeight();
  const [suppliers, setSuppliers] = useState<Supplier[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [newSupplierName, setNewSupplierName] = useState('');
  const [newSupplierNote, setNewSupplierNote] = useState('');
  const [supplierChoice, setSupplierChoice] = useState<number | null>(null);
  const order = useCurrentOrder({ list: 'get_batches' });
  const scan = useInboundScan(order);
  const goods = useInboundGoods(order, products);
  const { currentOrder, sortedOrders, trackingNumbers, reloadOrders, showOrder } = order;

  const options = useMemo(() => productOptions(products), [products]);
  const productsById = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);

  useEffect(() => {
    void (async () => {
      const [list, supplierList, productList] = await Promise.all([
        reloadOrders(),
        call('get_suppliers'),
        call('get_products'),
      ]);
      setSuppliers(supplierList);
      setProducts(productList);
      // The host's first is the newest, wherever the list puts it.
      if (list.length > 0) await showOrder(list[0]);
    })().catch(() => {});
  }, []); // once, when the page is shown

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
              onPick={order.switchTo}
              onDelete={(o) => quietly(order.deleteOrder(o))}
              height={windowHeight - 220}
            />
          </div>
        </div>
        <ParcelColumn
          {...order.parcelColumn}
          windowHeight={windowHeight}
          placeholder="单号（支持粘贴多行批量处理）"
          onEnter={() => quietly(scan.scanByEnter())}
          onPaste={(e) => quietly(scan.pasteTracking(e))}
          buttons={
            <div style={{ display: 'flex', gap: 8 }}>
              <Button style={sameWidth} disabled={!hasOrder || scan.typed === ''} onClick={() => quietly(scan.addByButton())}>
                添加
              </Button>
              <Button style={sameWidth} disabled={!hasOrder} onClick={scan.openBatchDialog}>
                批量添加
              </Button>
              <Button type="primary" style={sameWidth} disabled={!scan.canConfirm} onClick={() => quietly(scan.confirmByButton())}>
                确认到达
              </Button>
            </div>
          }
          statusPlaceholder="单号输入结果"
          count={String(trackingNumbers.length)}
          toggleWidth={72}
        />
        <InboundGoods
          rows={order.goodsRows}
          products={products}
          productsById={productsById}
          options={options}
          height={windowHeight - 136}
          hasOrder={hasOrder}
          locked={goods.locked}
          dirty={order.dirty}
          busy={goods.busy}
          on={goods.handlers}
        />
      </PageColumns>

      <BatchAddDialog {...scan.batchDialog} />
      <UnsavedSwitchDialog {...order.switchDialog} />
      <IncompleteArchiveDialog {...goods.incompleteDialog} />
      <ReceiveFirstDialog {...goods.receiveFirstDialog} />
    </div>
  );
}
