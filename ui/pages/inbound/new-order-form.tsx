// The new-order form of the inbound page: a supplier box whose drop-down ends
// with two small inputs to add a supplier, and "新增订单" under it.
import { Button, Divider, Input, Select } from 'antd';
import { PlusOutlined } from '@ant-design/icons';
import type { Supplier } from '../../shell/commands';

export function NewOrderForm({
  suppliers,
  choice,
  onChoose,
  name,
  onName,
  note,
  onNote,
  onCreateSupplier,
  onCreateOrder,
}: {
  suppliers: readonly Supplier[];
  choice: number | null;
  onChoose: (supplierId: number | null) => void;
  name: string;
  onName: (text: string) => void;
  note: string;
  onNote: (text: string) => void;
  onCreateSupplier: () => void;
  onCreateOrder: () => void;
}) {
  // Keys typed into the foot's inputs stay there instead of steering the list.
  const keep = (e: React.KeyboardEvent) => e.stopPropagation();
  return (
    <div className="new-order-form">
      <Select<number | null>
        allowClear
        placeholder="选择供应商"
        style={{ width: '100%' }}
        value={choice}
        onChange={(id) => onChoose(id ?? null)}
        options={suppliers.map((s) => ({ value: s.id, label: s.name }))}
        popupRender={(menu) => (
          <>
            {menu}
            <Divider style={{ margin: '8px 0' }} />
            <div style={{ display: 'flex', gap: 6, padding: '0 8px 4px', alignItems: 'center' }}>
              <Input
                size="small"
                placeholder="供应商名称"
                style={{ width: 130 }}
                value={name}
                onChange={(e) => onName(e.target.value)}
                onKeyDown={keep}
                onPressEnter={onCreateSupplier}
              />
              <Input
                size="small"
                placeholder="备注"
                style={{ width: 90 }}
                value={note}
                onChange={(e) => onNote(e.target.value)}
                onKeyDown={keep}
              />
              <Button type="link" size="small" icon={<PlusOutlined />} onClick={onCreateSupplier}>
                添加
              </Button>
            </div>
          </>
        )}
      />
      <Button type="primary" block icon={<PlusOutlined />} style={{ marginTop: 8 }} onClick={onCreateOrder}>
        新增订单
      </Button>
    </div>
  );
}
