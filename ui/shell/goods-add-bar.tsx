// The bar above a goods table that adds a product: a product box, a barcode
// scan input and "添加". Choosing a product fills in its barcode; typing a
// barcode chooses the product that has exactly it. "添加" or Enter hands the
// product over (the chosen one, else the one with the typed barcode) and
// empties the bar; a barcode no product has gives a warning toast instead.
import { useState } from 'react';
import { App, Button } from 'antd';
import type { Product } from './commands';
import { ProductPicker, type ProductOption } from './goods-cells';
import { productToAdd, productWithBarcode } from './helpers';
import { ScanInput } from './scan-input';

export function GoodsAddBar({
  products,
  options,
  onAdd,
}: {
  products: readonly Product[];
  options: readonly ProductOption[];
  onAdd: (product: Product) => void;
}) {
  const { message } = App.useApp();
  const [picked, setPicked] = useState<number | null>(null);
  const [barcodeText, setBarcodeText] = useState('');

  const pick = (id: number | null) => {
    setPicked(id);
    setBarcodeText(id == null ? '' : (products.find((p) => p.id === id)?.barcode ?? ''));
  };

  const typeBarcode = (text: string) => {
    setBarcodeText(text);
    setPicked(productWithBarcode(products, text)?.id ?? null);
  };

  const add = () => {
    const found = productToAdd(products, picked, barcodeText);
    if (found === null) return;
    setBarcodeText('');
    if ('unknown' in found) {
      message.warning(`未找到条形码：${found.unknown}`);
      return;
    }
    setPicked(null);
    onAdd(found.product);
  };

  return (
    <div style={{ display: 'flex', gap: 8, padding: '0 12px', marginBottom: 8 }}>
      <ProductPicker
        options={options}
        value={picked}
        onChange={pick}
        placeholder="品名"
        allowClear
        style={{ flex: 1, minWidth: 0 }}
      />
      <ScanInput
        style={{ flex: 1, minWidth: 0 }}
        placeholder="扫码枪输入条形码"
        value={barcodeText}
        onChange={typeBarcode}
        onEnter={add}
      />
      <Button type="primary" disabled={barcodeText.trim() === '' && picked == null} onClick={add}>
        添加
      </Button>
    </div>
  );
}
