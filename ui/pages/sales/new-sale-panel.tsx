// The left-hand column while a new sale is entered: the add bar, the next
// order number, the lines, the note and totals, "保存" and "保存并打印".
import type { ReactNode } from 'react';
import { Button } from 'antd';
import { SaleFooter } from './sale-footer';
import { SaleLinesEditor, type Catalogue } from './sale-lines-table';
import type { SaleLine } from './sale-rules';

export interface NewSalePanelProps {
  addBar: ReactNode;
  orderNumber: string;
  lines: readonly SaleLine[];
  catalogue: Catalogue;
  onLines: (update: (latest: SaleLine[]) => SaleLine[]) => void;
  note: string;
  onNote: (note: string) => void;
  busy: boolean;
  onSave: (print: boolean) => void;
}

export function NewSalePanel(props: NewSalePanelProps) {
  const { addBar, orderNumber, lines, catalogue, onLines, note, onNote, busy, onSave } = props;
  return (
    <>
      {addBar}
      <div className="sale-area sale-area-new">
        <div className="sale-heading">
          <span>
            订单号：<b className="sale-order-number">{orderNumber}</b>
          </span>
        </div>
        <div className="sale-lines-scroll">
          <SaleLinesEditor lines={lines} catalogue={catalogue} onChange={onLines} />
        </div>
        <SaleFooter lines={lines} note={note} onNote={onNote} />
        <div className="sale-actions">
          <span />
          <span className="sale-action-group">
            <Button type="primary" loading={busy} onClick={() => onSave(false)}>
              保存
            </Button>
            <Button type="primary" loading={busy} onClick={() => onSave(true)}>
              保存并打印
            </Button>
          </span>
        </div>
      </div>
    </>
  );
}
