// The lines of a sale: the editable table of a new or changed sale, and the
// read-only table of an opened one. Both show each product's stock as it was
// when the page was shown.
import { useMemo, type FocusEvent } from 'react';
import { InputNumber, Select, Table, type InputNumberProps, type TableColumnsType } from 'antd';
import { BinButton } from '../../shell/bin-button';
import type { Product, SaleItem } from '../../shell/commands';
import { money, price, round1 } from '../../shell/helpers';
import type { SaleLine } from './sale-rules';

/** What the page knows of the products: by id and by barcode, the select options, and the stock at page start. */
export interface Catalogue {
  byId: ReadonlyMap<number, Product>;
  byBarcode: ReadonlyMap<string, Product>;
  options: { value: number; label: string }[];
  stock: ReadonlyMap<number, number>;
}

export function useCatalogue(products: readonly Product[], stock: ReadonlyMap<number, number>): Catalogue {
  return useMemo(
    () => ({
      byId: new Map(products.map((p) => [p.id, p])),
      // Reversed, so that of two products with one barcode the first in the list wins.
      byBarcode: new Map(products.filter((p) => p.barcode).map((p) => [p.barcode!, p] as const).reverse()),
      options: products.map((p) => ({ value: p.id, label: p.name })),
      stock,
    }),
    [products, stock],
  );
}

/** Product select boxes narrow to names that contain the typed text, case-sensitive. */
export function nameContains(input: string, option?: { label: string }): boolean {
  return option?.label.includes(input) ?? false;
}

/** The default sell price of a product, 0 when it has none or there is no product. */
export function defaultPrice(catalogue: Catalogue, productId: number | null | undefined): number {
  return (productId == null ? undefined : catalogue.byId.get(productId)?.default_sell_price) ?? 0;
}

function StockCell({ catalogue, productId }: { catalogue: Catalogue; productId: number | null }) {
  const qty = productId === null ? undefined : catalogue.stock.get(productId);
  return qty === undefined ? '-' : <span style={{ color: '#1677ff' }}>{round1(qty)}</span>;
}

/**
 * A number input of a line. Emptied, it takes `fallback` once it loses the
 * focus, not while the user is still typing: replacing the emptied text at
 * once would put the fallback in front of what is typed next.
 */
function LineNumber({
  label,
  value,
  fallback,
  onValue,
  ...limits
}: { label: string; value: number; fallback: number; onValue: (value: number) => void } & Pick<
  InputNumberProps<number>,
  'min' | 'precision' | 'prefix'
>) {
  return (
    <InputNumber<number>
      {...limits}
      aria-label={label}
      value={value}
      onChange={(v) => v !== null && onValue(v)}
      onBlur={(e: FocusEvent<HTMLInputElement>) => e.target.value.trim() === '' && onValue(fallback)}
      style={{ width: '100%' }}
    />
  );
}

const NAME_COLUMN_WIDTH = 150;
const NAME_BOX_WIDTH = NAME_COLUMN_WIDTH - 16; // less the cell's padding

const lineNumber = (_: unknown, __: unknown, i: number) => i + 1;

export function SaleLinesEditor({
  lines,
  catalogue,
  onChange,
}: {
  lines: readonly SaleLine[];
  catalogue: Catalogue;
  onChange: (update: (latest: SaleLine[]) => SaleLine[]) => void;
}) {
  const patch = (key: number, change: Partial<SaleLine>) =>
    onChange((latest) => latest.map((l) => (l.key === key ? { ...l, ...change } : l)));

  const columns: TableColumnsType<SaleLine> = [
    { title: '序号', width: 56, align: 'center', render: lineNumber },
    {
      title: '品名',
      width: NAME_COLUMN_WIDTH,
      render: (_, l) => (
        <Select
          showSearch={{ filterOption: nameContains }}
          placeholder="选择品名"
          options={catalogue.options}
          value={l.product_id ?? undefined}
          onChange={(id: number) => patch(l.key, { product_id: id, unit_price: defaultPrice(catalogue, id) })}
          // A fixed width: a long name must not widen its column and push the others out.
          style={{ width: NAME_BOX_WIDTH }}
        />
      ),
    },
    {
      title: '数量',
      width: 100,
      render: (_, l) => (
        <LineNumber
          label="数量"
          min={0.01}
          precision={1}
          value={l.quantity}
          fallback={1}
          onValue={(quantity) => patch(l.key, { quantity })}
        />
      ),
    },
    {
      title: '售价',
      width: 120,
      render: (_, l) => (
        <LineNumber
          label="售价"
          min={0}
          prefix="¥"
          value={l.unit_price}
          fallback={0}
          onValue={(unit_price) => patch(l.key, { unit_price })}
        />
      ),
    },
    { title: '小计', width: 90, align: 'center', render: (_, l) => money(l.quantity * l.unit_price) },
    {
      title: '库存',
      width: 60,
      align: 'center',
      render: (_, l) => <StockCell catalogue={catalogue} productId={l.product_id} />,
    },
    {
      width: 36,
      render: (_, l) => <BinButton onDelete={() => onChange((latest) => latest.filter((x) => x.key !== l.key))} />,
    },
  ];
  return <Table rowKey="key" className="sale-lines" dataSource={[...lines]} columns={columns} pagination={false} />;
}

export function SaleItemsView({ items, catalogue }: { items: readonly SaleItem[]; catalogue: Catalogue }) {
  const columns: TableColumnsType<SaleItem> = [
    { title: '序号', width: 56, align: 'center', render: lineNumber },
    { title: '品名', dataIndex: 'product_name', className: 'sale-name-cell' },
    { title: '数量', dataIndex: 'quantity', align: 'center' },
    { title: '售价', align: 'center', render: (_, i) => price(i.unit_price) },
    { title: '小计', width: 90, align: 'center', render: (_, i) => money(i.quantity * i.unit_price) },
    {
      title: '库存',
      width: 60,
      align: 'center',
      render: (_, i) => <StockCell catalogue={catalogue} productId={i.product_id} />,
    },
  ];
  return <Table rowKey="id" className="sale-lines" dataSource={[...items]} columns={columns} pagination={false} />;
}
