// The goods table of the order pages in its scrolling area, and the columns
// more than one page shows: 品名, 进货价 and 采购数量 as the picker and
// inputs (or as text once the order is locked), 差额, and a row's bin.
import type { ReactNode } from 'react';
import { Table, type TableColumnsType } from 'antd';
import { BinButton } from './bin-button';
import type { Product } from './commands';
import { PriceInput, ProductPicker, QuantityInput, type ProductOption } from './goods-cells';
import { price, rowShortfall, type OrderRow, type ReceiptRow } from './helpers';
import './order-pages.css';

type Column<R> = TableColumnsType<R>[number];

/** Cell text in the tables' smaller size. */
export const small = (text: ReactNode) => <span style={{ fontSize: 13 }}>{text}</span>;

/** The name of a row's product; '' without one. */
export const productName = (products: ReadonlyMap<number, Product>, r: OrderRow) =>
  (r.product_id != null && products.get(r.product_id)?.name) || '';

/** 品名, 进货价 and 采购数量 as the product picker and inputs; with `lockedNames`, as text. */
export function orderedColumns<R extends OrderRow>({
  options,
  onPick,
  onEdit,
  lockedNames,
}: {
  options: readonly ProductOption[];
  onPick: (key: string, productId: number | null) => void;
  onEdit: (key: string, change: Partial<OrderRow>) => void;
  /** Given while the order is locked: the products whose names the rows show. */
  lockedNames?: ReadonlyMap<number, Product> | null;
}): Column<R>[] {
  return [
    {
      title: '品名',
      key: 'product',
      width: 160,
      render: (_, r) =>
        lockedNames ? (
          small(productName(lockedNames, r))
        ) : (
          <ProductPicker options={options} value={r.product_id} placeholder="选择品名" onChange={(id) => onPick(r.key, id)} />
        ),
    },
    {
      title: '进货价',
      key: 'price',
      width: 90,
      align: 'center',
      render: (_, r) =>
        lockedNames ? price(r.purchase_price) : <PriceInput value={r.purchase_price} onChange={(v) => onEdit(r.key, { purchase_price: v })} />,
    },
    {
      title: '采购数量',
      key: 'ordered',
      width: 68,
      align: 'center',
      render: (_, r) =>
        lockedNames ? (r.expected_qty ?? '') : <QuantityInput value={r.expected_qty} onChange={(v) => onEdit(r.key, { expected_qty: v })} />,
    },
  ];
}

/** 差额: ordered less arrived. */
export const shortfallColumn: Column<ReceiptRow> = {
  title: '差额',
  key: 'diff',
  width: 52,
  align: 'center',
  render: (_, r) => rowShortfall(r),
};

/** The bin that deletes a row, under an optional header. */
export function binColumn<R extends OrderRow>(onDelete: (key: string) => void, title?: ReactNode): Column<R> {
  return { title, key: 'bin', width: 38, align: 'center', render: (_, r) => <BinButton onDelete={() => onDelete(r.key)} /> };
}

/** The table, filling and scrolling the space its column leaves it. */
export function GoodsTable<R extends OrderRow>({ rows, columns }: { rows: readonly R[]; columns: TableColumnsType<R> }) {
  return (
    <div style={{ flex: 1, minHeight: 0, overflow: 'auto' }}>
      <Table<R>
        className="goods-table"
        rowKey="key"
        size="small"
        pagination={false}
        sticky
        dataSource={rows as R[]}
        columns={columns}
      />
    </div>
  );
}
