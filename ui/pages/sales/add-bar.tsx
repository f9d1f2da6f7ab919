// The add bar above a new sale: a product box, the barcode scan input and
// "添加". Choosing a product writes its barcode into the scan input; a scanned
// barcode that names a product chooses it, and one that names none leaves the
// choice as it was.
import type { Ref } from 'react';
import { Button, Select, type InputRef } from 'antd';
import { PlusOutlined } from '@ant-design/icons';
import { ScanInput } from '../../shell/scan-input';
import { nameContains, type Catalogue } from './sale-lines-table';

export interface AddBarProps {
  catalogue: Catalogue;
  pick: number | null;
  barcode: string;
  onPick: (pick: number | null, barcode: string) => void;
  onAdd: () => void;
  barcodeRef: Ref<InputRef>;
}

export function AddBar({ catalogue, pick, barcode, onPick, onAdd, barcodeRef }: AddBarProps) {
  const typeBarcode = (text: string) => {
    const match = catalogue.byBarcode.get(text);
    onPick(match ? match.id : pick, text);
  };
  return (
    <div className="sale-add-bar">
      <Select
        className="sale-add-product"
        showSearch={{ filterOption: nameContains }}
        allowClear
        placeholder="品名"
        options={catalogue.options}
        value={pick ?? undefined}
        onChange={(id?: number) =>
          onPick(id ?? null, id === undefined ? '' : (catalogue.byId.get(id)?.barcode ?? ''))
        }
      />
      <ScanInput
        ref={barcodeRef}
        className="sale-add-barcode"
        placeholder="条形码"
        value={barcode}
        onChange={typeBarcode}
        onEnter={onAdd}
      />
      <Button type="primary" icon={<PlusOutlined />} onClick={onAdd}>
        添加
      </Button>
    </div>
  );
}
