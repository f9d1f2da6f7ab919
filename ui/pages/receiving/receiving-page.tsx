// The page of the menu item "入库": the orders in transit on the left, the
// current order's parcels in the middle, its goods on the right. Scanning a
// parcel confirms it (switching to its order when it belongs to another one)
// and pre-fills what is still missing; "保存" books the quantities and
// archives the order once everything is there exactly.
import { useEffect, useMemo, useState } from 'react';
import { App, Button } from 'antd';
import { call, quietly } from '../../shell/client';
import type { Product, TrackingNumber } from '../../shell/commands';
import { receiveRows, writeLines } from '../../shell/goods-actions';
import { receivedExactly, sortOrders } from '../../shell/helpers';
import { OrderList } from '../../shell/order-list';
import { PageColumns } from '../../shell/page-columns';
import { ParcelColumn } from '../../shell/parcel-column';
import { SCAN_STATUS } from '../../shell/status-line';
import { UnsavedSwitchDialog } from '../../shell/unsaved-switch-dialog';
import { useBusyAction } from '../../shell/use-busy-action';
import { useCurrentOrder } from '../../shell/use-current-order';
import { useWindowHeight } from '../../shell/use-window-height';
import { ReceivingGoods } from './receiving-goods';

export function ReceivingPage() {
  const { message, modal } = App.useApp();
  const windowHeight = useWindowHeight();
  const [products, setProducts] = useState<Product[]>([]);
  const [saving, whileSaving] = useBusyAction('保存失败');
  const order = useCurrentOrder({ list: 'get_inbound_batches', prefillOnArrival: true });
  const { currentOrder, currentMirror, trackingNumbers, setStatusResult, setTrackingText, focusTracking, parcelOf } = order;
  const productsById = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const arrivedCount = trackingNumbers.filter((n) => n.status === 'arrived').length;

  useEffect(() => {
    void (async () => {
      const [list, productList] = await Promise.all([order.reloadOrders(), call('get_products')]);
      setProducts(productList);
      const first = sortOrders(list)[0];
      if (first) await order.showOrder(first);
    })().catch(() => {});
  }, []); // once, when the page is shown

  // ---- Parcels ----
  // Failing calls stop their action without a message; only "保存" reports.

  /** A parcel confirmed: its order's rows pre-filled, the scan reported. */
  const confirmScanned = async (parcel: TrackingNumber) => {
    if (!(await order.confirmParcel(parcel))) return;
    setStatusResult(SCAN_STATUS.confirmed(parcel.number, 0));
    setTrackingText('');
    focusTracking();
  };

  const addTyped = async (number: string) => {
    if (!currentMirror.current) return;
    setStatusResult(SCAN_STATUS[(await order.addNumber(number)) ? 'added' : 'dupe'](number, 0));
    setTrackingText('');
    focusTracking();
  };

  /** Enter in the scan input: confirm the parcel, or offer to add an unknown number. */
  const receiveByEnter = async () => {
    const number = await order.locateTyped();
    if (number === null) return;
    const parcel = parcelOf(number);
    if (!parcel) {
      modal.confirm({
        title: '未匹配到单号，是否添加？',
        okText: '是',
        cancelText: '否',
        onOk: () => quietly(addTyped(number)),
        onCancel: () => focusTracking(),
      });
      return;
    }
    if (parcel.status === 'arrived') {
      setStatusResult(SCAN_STATUS.already_arrived(number, 0));
      setTrackingText('');
      focusTracking();
      return;
    }
    const wait = order.cooldownOf(number);
    if (wait > 0) {
      setStatusResult(SCAN_STATUS.cooldown(number, wait));
      focusTracking();
      return;
    }
    await confirmScanned(parcel);
  };

  /** "确认到达": confirms a known parcel at once, without the cooldown. */
  const confirmByButton = async () => {
    const number = await order.locateTyped();
    if (number === null) return;
    const parcel = parcelOf(number);
    if (!parcel) {
      setStatusResult({ kind: 'warning', text: '单号不存在，按回车可添加到当前订单' });
    } else if (parcel.status === 'arrived') {
      setStatusResult(SCAN_STATUS.already_arrived(number, 0));
    } else {
      await confirmScanned(parcel);
    }
  };

  // ---- Goods ----

  const receiveQty = (key: string, quantity: number) => {
    order.setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, recv_qty: quantity } : r)));
    order.setDirty(true);
  };

  const save = async () => {
    const batch = currentMirror.current;
    if (!batch) return;
    const taken = order.rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无数据可保存');
      return;
    }
    await whileSaving(async () => {
      const receiving = taken.filter((r) => r.recv_qty !== 0);
      if (receiving.length > 0) await receiveRows(order.rows, batch.id, receiving);
      await writeLines(batch.id, taken);
      order.markSaved();
      if (receivedExactly(order.trackingMirror.current, order.rowsMirror.current)) {
        await call('archive_batch', { id: batch.id });
        const list = await order.reloadOrders();
        await order.showOrder(sortOrders(list)[0] ?? null);
        message.success('全部到齐，已自动归档');
      } else {
        message.success('已保存');
      }
    });
  };

  const hasOrder = currentOrder !== null;

  return (
    <div className="page receiving-page">
      <PageColumns spans={[5, 5, 14]}>
        <OrderList
          orders={order.sortedOrders}
          currentId={currentOrder?.id ?? null}
          onPick={order.switchTo}
          onDelete={(o) => quietly(order.deleteOrder(o))}
          height={windowHeight - 130}
        />
        <ParcelColumn
          {...order.parcelColumn}
          windowHeight={windowHeight}
          placeholder="单号"
          onEnter={() => quietly(receiveByEnter())}
          buttons={
            <Button type="primary" block disabled={!hasOrder || order.trackingText.trim() === ''} onClick={() => quietly(confirmByButton())}>
              确认到达
            </Button>
          }
          statusPlaceholder="扫码结果"
          count={`${arrivedCount}/${trackingNumbers.length}`}
        />
        <ReceivingGoods
          rows={order.goodsRows}
          products={productsById}
          height={windowHeight - 116}
          hasOrder={hasOrder}
          dirty={order.dirty}
          saving={saving}
          onReceive={receiveQty}
          onSave={() => void save()}
        />
      </PageColumns>
      <UnsavedSwitchDialog {...order.switchDialog} />
    </div>
  );
}
