// The editable cells of the goods tables: the product picker of a row, the
// purchase price, the ordered quantity and the quantity received now.
// Quantities show and take exactly one decimal place; prices any.
import { InputNumber, Select } from 'antd';
import type { Product } from './commands';
import { nameContains } from './helpers';

export interface ProductOption {
  value: number;
  label: string;
}

/** The options of every product picker: all products by name (memoise per product list). */
export function productOptions(products: readonly Product[]): ProductOption[] {
  return products.map((p) => ({ value: p.id, label: p.name }));
}

/** A picker of all products with a case-sensitive name search. */
export function ProductPicker({
  options,
  value,
  onChange,
  placeholder,
  allowClear,
  style,
}: {
  options: readonly ProductOption[];
  value: number | null;
  onChange: (productId: number | null) => void;
  placeholder: string;
  allowClear?: boolean;
  style?: React.CSSProperties;
}) {
  return (
    <Select<number | null, ProductOption>
      showSearch={{ filterOption: nameContains }}
      allowClear={allowClear}
      placeholder={placeholder}
      style={{ width: '100%', ...style }}
      options={options as ProductOption[]}
      value={value}
      onChange={(id) => onChange(id ?? null)}
      popupMatchSelectWidth={false}
    />
  );
}

/** A purchase price: none when emptied, never below 0. */
export function PriceInput({ value, onChange }: { value: number | null; onChange: (v: number | null) => void }) {
  return (
    <InputNumber<number>
      size="small"
      min={0}
      prefix="¥"
      style={{ width: '100%' }}
      value={value}
      onChange={(v) => onChange(v ?? null)}
    />
  );
}

/** An ordered quantity: one decimal place, none when emptied, never below 0. */
export function QuantityInput({ value, onChange }: { value: number | null; onChange: (v: number | null) => void }) {
  return (
    <InputNumber<number>
      size="small"
      min={0}
      precision={1}
      style={{ width: '100%' }}
      value={value}
      onChange={(v) => onChange(v ?? null)}
    />
  );
}

/** The quantity received now: empty while 0, an emptied input gives 0; negatives correct an over-receipt. */
export function ReceiveInput({ value, onChange }: { value: number; onChange: (v: number) => void }) {
  return (
    <InputNumber<number>
      size="small"
      precision={1}
      style={{ width: '100%' }}
      value={value === 0 ? null : value}
      onChange={(v) => onChange(v ?? 0)}
    />
  );
}
