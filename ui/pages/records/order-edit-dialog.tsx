// "编辑订单 — {order label}": the goods of one order, their quantities
// changed, rows removed and new products added. Prices are not shown; each row
// keeps its own (a new row takes the product's last purchase price). "保存"
// first removes the dropped products from the order, received quantities
// included, then writes every row with a product, one call at a time.
import { useMemo, useRef, useState } from 'react';
import { App, Button, InputNumber, Modal, Select, Table, type TableColumnsType } from 'antd';
import { PlusOutlined } from '@ant-design/icons';
import { BinButton } from '../../shell/bin-button';
import { call } from '../../shell/client';
import type { BatchInboundItem, Product } from '../../shell/commands';
import { useMirrorState } from '../../shell/use-mirror';

export interface EditRow {
  key: string;
  product_id: number | null;
  product_name: string;
  expected_qty: number | null;
  purchase_price: number | null;
}

/** The dialog's rows for an order's lines; an order without lines starts with one empty row. */
export function editRows(items: readonly BatchInboundItem[]): EditRow[] {
  if (items.length === 0) return [emptyRow('new-0')];
  return items.map((i) => ({
    key: `item-${i.product_id}`,
    product_id: i.product_id,
    product_name: i.product_name,
    expected_qty: i.expected_qty,
    purchase_price: i.purchase_price,
  }));
}

function emptyRow(key: string): EditRow {
  return { key, product_id: null, product_name: '', expected_qty: null, purchase_price: null };
}

export function OrderEditDialog({
  batchId,
  label,
  items,
  products,
  onClose,
  onSaved,
}: {
  batchId: number;
  label: string;
  items: readonly BatchInboundItem[];
  products: readonly Product[];
  onClose: () => void;
  onSaved: () => void;
}) {
  const { message } = App.useApp();
  const nextKey = useRef(1);
  const newKey = () => `new-${nextKey.current++}`;
  const [rows, setRows, rowsMirror] = useMirrorState<EditRow[]>(editRows(items));
  const [removed, setRemoved] = useState<number[]>([]);
  const [saving, setSaving] = useState(false);

  const patch = (key: string, change: Partial<EditRow>) =>
    setRows((latest) => latest.map((r) => (r.key === key ? { ...r, ...change } : r)));

  const choose = async (key: string, product: Product) => {
    let last: number | null;
    try {
      last = await call('get_last_purchase_price', { productId: product.id });
    } catch {
      return;
    }
    // The row may have changed (or gone) while the price was asked for.
    const row = rowsMirror.current.find((r) => r.key === key);
    if (!row) return;
    patch(key, {
      product_id: product.id,
      product_name: product.name,
      purchase_price: last ?? row.purchase_price,
      expected_qty: row.expected_qty ?? 1,
    });
  };

  const remove = (row: EditRow) => {
    if (row.product_id != null) setRemoved((ids) => [...ids, row.product_id!]);
    setRows((latest) => latest.filter((r) => r.key !== row.key));
  };

  const save = async () => {
    setSaving(true);
    try {
      for (const productId of removed) {
        await call('delete_batch_item_row', { batchId, productId });
      }
      for (const r of rowsMirror.current) {
        if (r.product_id == null) continue;
        await call('upsert_expected_item', {
          batchId,
          productId: r.product_id,
          expectedQty: r.expected_qty,
          purchasePrice: r.purchase_price,
        });
      }
    } catch (e) {
      message.error(`保存失败：${String(e)}`);
      return;
    } finally {
      setSaving(false);
    }
    message.success('已保存');
    onSaved();
  };

  const options = useMemo(() => products.map((p) => ({ value: p.id, label: p.name })), [products]);
  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);

  const columns: TableColumnsType<EditRow> = [
    {
      title: '品名',
      render: (_, r) =>
        r.product_id != null ? (
          <span style={{ fontSize: 13 }}>{r.product_name}</span>
        ) : (
          <Select
            aria-label="选择品名"
            placeholder="选择品名"
            options={options}
            showSearch={{ filterOption: (input, option) => (option?.label ?? '').includes(input) }}
            onChange={(id: number) => void choose(r.key, byId.get(id)!)}
            style={{ width: '100%' }}
          />
        ),
    },
    {
      title: '采购数量',
      width: 84,
      align: 'center',
      render: (_, r) => (
        <InputNumber
          aria-label="采购数量"
          size="small"
          min={0}
          precision={1}
          value={r.expected_qty}
          onChange={(v) => patch(r.key, { expected_qty: v ?? null })}
          style={{ width: '100%' }}
        />
      ),
    },
    { width: 38, align: 'center', render: (_, r) => <BinButton onDelete={() => remove(r)} /> },
  ];

  return (
    <Modal
      open
      title={`编辑订单 — ${label}`}
      width={520}
      okText="保存"
      cancelText="取消"
      confirmLoading={saving}
      onOk={save}
      onCancel={onClose}
    >
      <Table<EditRow> size="small" rowKey="key" dataSource={rows} columns={columns} pagination={false} />
      <Button
        type="dashed"
        block
        icon={<PlusOutlined />}
        onClick={() => setRows((latest) => [...latest, emptyRow(newKey())])}
        style={{ marginTop: 8 }}
      >
        添加货物
      </Button>
    </Modal>
  );
}
