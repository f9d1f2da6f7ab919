// The right column of the inbound page: the add bar, then a card with the
// goods table (ordered and received side by side), the balance figures, and
// the actions. A saved order's table is read-only until "解锁编辑".
import { Button, Card, Tooltip, type TableColumnsType } from 'antd';
import { EditOutlined } from '@ant-design/icons';
import type { Product } from '../../shell/commands';
import { GoodsAddBar } from '../../shell/goods-add-bar';
import { GoodsBalance } from '../../shell/goods-balance';
import { ReceiveInput, type ProductOption } from '../../shell/goods-cells';
import { binColumn, GoodsTable, orderedColumns, shortfallColumn } from '../../shell/goods-table';
import { arrivedValue, type ReceiptRow } from '../../shell/helpers';

export interface GoodsHandlers {
  onAdd: (product: Product) => void;
  onPick: (key: string, productId: number | null) => void;
  onEdit: (key: string, change: Partial<ReceiptRow>) => void;
  onDelete: (key: string) => void;
  onReceive: () => void;
  onUnlock: () => void;
  onReceiveAll: () => void;
  onArchive: () => void;
  onSave: () => void;
  onSaveAndPrint: () => void;
}

export function InboundGoods({
  rows,
  products,
  productsById,
  options,
  height,
  hasOrder,
  locked,
  dirty,
  busy,
  on,
}: {
  rows: readonly ReceiptRow[];
  products: readonly Product[];
  productsById: ReadonlyMap<number, Product>;
  options: readonly ProductOption[];
  /** Height of the card that holds the table, its figures and the actions. */
  height: number;
  hasOrder: boolean;
  locked: boolean;
  dirty: boolean;
  busy: { saving: boolean; receiving: boolean; archiving: boolean };
  on: GoodsHandlers;
}) {
  const canReceive = hasOrder && rows.some((r) => r.recv_qty !== 0);
  const columns: TableColumnsType<ReceiptRow> = [
    ...orderedColumns<ReceiptRow>({
      options,
      onPick: on.onPick,
      onEdit: on.onEdit,
      lockedNames: locked ? productsById : null,
    }),
    {
      title: (
        <Button type="primary" size="small" disabled={!canReceive} loading={busy.receiving} onClick={on.onReceive}>
          收货
        </Button>
      ),
      key: 'receive',
      width: 68,
      align: 'center',
      render: (_, r) => <ReceiveInput value={r.recv_qty} onChange={(v) => on.onEdit(r.key, { recv_qty: v })} />,
    },
    { title: '已到', key: 'arrived', width: 52, align: 'center', render: (_, r) => (r.arrived_qty > 0 ? r.arrived_qty : '') },
    shortfallColumn,
    binColumn(
      on.onDelete,
      locked ? (
        <Tooltip title="解锁编辑">
          <Button type="text" size="small" aria-label="解锁编辑" icon={<EditOutlined />} onClick={on.onUnlock} />
        </Tooltip>
      ) : undefined,
    ),
  ];

  return (
    <div className="goods-panel" style={{ paddingTop: 16 }}>
      <GoodsAddBar products={products} options={options} onAdd={on.onAdd} />
      <Card size="small" styles={{ body: { height, display: 'flex', flexDirection: 'column', padding: 8 } }}>
        <GoodsTable rows={rows} columns={columns} />
        <GoodsBalance rows={rows} value={arrivedValue(rows)} />
        <div className="goods-actions" style={{ justifyContent: 'space-between' }}>
          <span style={{ display: 'flex', gap: 8 }}>
            <Button disabled={!hasOrder} onClick={on.onReceiveAll}>
              一键全收
            </Button>
            <Button disabled={!hasOrder} loading={busy.archiving} onClick={on.onArchive}>
              归档
            </Button>
          </span>
          <span style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
            {hasOrder &&
              (dirty ? <span className="unsaved-mark">未保存</span> : <span style={{ fontSize: 13, color: '#52c41a' }}>已保存</span>)}
            <Button type="primary" disabled={!hasOrder || !dirty} loading={busy.saving} onClick={on.onSave}>
              保存
            </Button>
            <Button type="primary" disabled={!hasOrder || !dirty} onClick={on.onSaveAndPrint}>
              保存并打印
            </Button>
          </span>
        </div>
      </Card>
    </div>
  );
}
