// The right column of the receiving page: the current order's goods with
// ordered, arrived and missing quantities and the quantity to receive now,
// the balance figures, and "保存" with the unsaved mark.
import { Button, type TableColumnsType } from 'antd';
import type { Product } from '../../shell/commands';
import { GoodsBalance } from '../../shell/goods-balance';
import { ReceiveInput } from '../../shell/goods-cells';
import { GoodsTable, productName, shortfallColumn, small } from '../../shell/goods-table';
import { orderedValue, price, type ReceiptRow } from '../../shell/helpers';

export function ReceivingGoods({
  rows,
  products,
  height,
  hasOrder,
  dirty,
  saving,
  onReceive,
  onSave,
}: {
  rows: readonly ReceiptRow[];
  products: ReadonlyMap<number, Product>;
  /** Height of the area that holds the table and its footer. */
  height: number;
  hasOrder: boolean;
  dirty: boolean;
  saving: boolean;
  onReceive: (key: string, quantity: number) => void;
  onSave: () => void;
}) {
  const columns: TableColumnsType<ReceiptRow> = [
    {
      title: '品名',
      key: 'name',
      width: 150,
      render: (_, r) => small(productName(products, r)),
    },
    { title: '进货价', key: 'price', width: 80, align: 'center', render: (_, r) => small(price(r.purchase_price)) },
    { title: '采购数量', key: 'ordered', width: 68, align: 'center', render: (_, r) => small(r.expected_qty ?? '') },
    { title: '已到', key: 'arrived', width: 52, align: 'center', render: (_, r) => small(r.arrived_qty) },
    shortfallColumn,
    {
      title: '收货',
      key: 'receive',
      width: 68,
      align: 'center',
      render: (_, r) => <ReceiveInput value={r.recv_qty} onChange={(v) => onReceive(r.key, v)} />,
    },
  ];

  return (
    <div className="goods-panel">
      <div style={{ height, display: 'flex', flexDirection: 'column' }}>
        <GoodsTable rows={rows} columns={columns} />
        <GoodsBalance rows={rows} value={orderedValue(rows)} />
        <div className="goods-actions">
          {hasOrder && dirty && <span className="unsaved-mark">未保存</span>}
          <Button type="primary" disabled={!hasOrder || !dirty} loading={saving} onClick={onSave}>
            保存
          </Button>
        </div>
      </div>
    </div>
  );
}
