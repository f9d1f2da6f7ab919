// The left-hand column while a sale from the history is open: read-only in
// "view" (with "修改" and "打印"), editable in "edit" (with "添加行", "保存"
// and "保存并打印"); in both "全部回退" and "再来一单", and "返回" above.
import { Button, Popconfirm } from 'antd';
import type { SaleItem, SaleSummary } from '../../shell/commands';
import { minuteOf } from '../../shell/helpers';
import { SaleFooter } from './sale-footer';
import { SaleItemsView, SaleLinesEditor, type Catalogue } from './sale-lines-table';
import type { SaleLine } from './sale-rules';

export interface OpenedSalePanelProps {
  sale: SaleSummary;
  editing: boolean;
  items: readonly SaleItem[];
  editLines: readonly SaleLine[];
  catalogue: Catalogue;
  onEditLines: (update: (latest: SaleLine[]) => SaleLine[]) => void;
  note: string;
  onNote: (note: string) => void;
  busy: boolean;
  onBack: () => void;
  onRepeat: () => void;
  onTakeBack: () => void;
  onEdit: () => void;
  onPrint: () => void;
  onAddLine: () => void;
  onSave: (print: boolean) => void;
}

export function OpenedSalePanel(props: OpenedSalePanelProps) {
  const { sale, editing, items, editLines, catalogue, onEditLines, note, onNote, busy } = props;
  return (
    <div className="sale-area sale-area-opened">
      <div className="sale-heading">
        <span>
          订单号：<b className="sale-order-number">{sale.customer_name ?? ''}</b>
        </span>
        <span className="sale-time">{minuteOf(sale.created_at)}</span>
        <Button size="small" className="sale-back" onClick={props.onBack}>
          返回
        </Button>
      </div>
      <div className="sale-lines-scroll">
        {editing ? (
          <SaleLinesEditor lines={editLines} catalogue={catalogue} onChange={onEditLines} />
        ) : (
          <SaleItemsView items={items} catalogue={catalogue} />
        )}
      </div>
      <SaleFooter lines={editing ? editLines : items} note={note} onNote={onNote} disabled={!editing} />
      <div className="sale-actions">
        <span className="sale-action-group">
          <Popconfirm
            title="全部回退后此订单将被删除，货物库存恢复，确认操作？"
            okText="确认回退"
            cancelText="取消"
            onConfirm={props.onTakeBack}
          >
            <Button danger>全部回退</Button>
          </Popconfirm>
          <Button onClick={props.onRepeat}>再来一单</Button>
        </span>
        {editing ? (
          <span className="sale-action-group">
            <Button onClick={props.onAddLine}>添加行</Button>
            <Button type="primary" loading={busy} onClick={() => props.onSave(false)}>
              保存
            </Button>
            <Button type="primary" loading={busy} onClick={() => props.onSave(true)}>
              保存并打印
            </Button>
          </span>
        ) : (
          <span className="sale-action-group">
            <Button type="primary" onClick={props.onEdit}>
              修改
            </Button>
            <Button type="primary" onClick={props.onPrint}>
              打印
            </Button>
          </span>
        )}
      </div>
    </div>
  );
}
