// "采购记录": every order past the draft stage (and archived drafts) with its
// value, state and parcels. A row opens to show the order's tracking numbers,
// fetched once and cached while the tab lives; an archived order can be
// brought back for receiving, and any order's goods can be corrected.
import { useMemo, useState } from 'react';
import { App, Button, Popconfirm, Table, type TableColumnsType } from 'antd';
import { BorderOutlined, CheckSquareOutlined } from '@ant-design/icons';
import { call } from '../../shell/client';
import type { BatchInboundItem, Product, PurchaseRecord } from '../../shell/commands';
import { dateOf, money, orderLabel } from '../../shell/helpers';
import { ManageButton } from '../../shell/manage-button';
import { useWindowHeight } from '../../shell/use-window-height';
import { OrderEditDialog } from './order-edit-dialog';
import { filterOrderStates, type OrderState, searchPurchaseRecords } from './record-search';
import { TrackingList } from './tracking-list';
import { useRecordList } from './use-record-list';
import { useTrackingCache } from './use-tracking-cache';

interface Editing {
  order: PurchaseRecord;
  items: BatchInboundItem[];
  products: Product[];
}

const STATE_FILTERS: { text: string; value: OrderState }[] = [
  { text: '进行中', value: 'active' },
  { text: '已归档', value: 'archived' },
];

export function PurchaseRecordsTab({ search }: { search: string }) {
  const { message } = App.useApp();
  const { rows, loading, reload } = useRecordList('get_purchase_records');
  const height = useWindowHeight();
  const [states, setStates] = useState<OrderState[] | null>(null);
  const [expanded, setExpanded] = useState<readonly number[]>([]);
  const tracking = useTrackingCache();
  const [editing, setEditing] = useState<Editing | null>(null);

  const shown = useMemo(() => filterOrderStates(searchPurchaseRecords(rows, search), states), [rows, search, states]);

  const expandOne = (open: boolean, order: PurchaseRecord) => {
    setExpanded((ids) => (open ? [...ids, order.id] : ids.filter((id) => id !== order.id)));
    if (open) tracking.request([order.id]);
  };

  const expandAll = () => {
    if (expanded.length > 0) {
      setExpanded([]);
      return;
    }
    const ids = shown.map((r) => r.id);
    setExpanded(ids);
    tracking.request(ids);
  };

  const restore = async (id: number) => {
    try {
      await call('restore_batch', { id });
    } catch {
      return;
    }
    message.success('已恢复，可在入库页操作');
    await reload();
  };

  const openEdit = async (order: PurchaseRecord) => {
    try {
      const [items, products] = await Promise.all([
        call('get_batch_inbound_items', { batchId: order.id }),
        call('get_products'),
      ]);
      setEditing({ order, items, products });
    } catch {
      // nothing opens
    }
  };

  const columns: TableColumnsType<PurchaseRecord> = [
    { title: '订单', width: 110, render: (_, r) => orderLabel(r) },
    { title: '供应商', width: 100, render: (_, r) => r.supplier_name ?? '-' },
    { title: '日期', width: 100, align: 'center', render: (_, r) => dateOf(r.created_at) },
    { title: '详情', width: 220, ellipsis: true, render: (_, r) => r.item_summary || '-' },
    {
      title: '采购金额',
      width: 95,
      align: 'center',
      render: (_, r) => (r.total_value > 0 ? money(r.total_value) : '-'),
    },
    {
      title: '状态',
      key: 'state',
      width: 60,
      align: 'center',
      filters: STATE_FILTERS,
      filteredValue: states,
      render: (_, r) =>
        r.archived ? (
          <Popconfirm
            title="恢复该订单？"
            description="将在入库页重新显示此订单"
            okText="恢复"
            cancelText="取消"
            onConfirm={() => restore(r.id)}
          >
            <CheckSquareOutlined aria-label="已归档" style={{ fontSize: 18, color: '#595959', cursor: 'pointer' }} />
          </Popconfirm>
        ) : (
          <BorderOutlined aria-label="进行中" style={{ fontSize: 18, color: '#bfbfbf' }} />
        ),
    },
    {
      title: '操作',
      width: 60,
      align: 'center',
      render: (_, r) => <ManageButton title="编辑" onClick={() => void openEdit(r)} />,
    },
  ];

  return (
    <>
      <Table<PurchaseRecord>
        className="purchase-records"
        virtual
        rowKey="id"
        dataSource={shown}
        columns={columns}
        loading={loading}
        pagination={false}
        scroll={{ y: Math.max(height - 192, 100) }}
        onChange={(_, filters) => setStates((filters.state as OrderState[] | null) ?? null)}
        expandable={{
          columnWidth: 48,
          columnTitle: (
            <Button
              type="text"
              size="small"
              onClick={expandAll}
              style={{ fontSize: 11, color: '#8c8c8c', padding: '0 2px', height: 'auto' }}
            >
              {expanded.length > 0 ? '折叠' : '展开'}
            </Button>
          ),
          expandedRowKeys: expanded,
          onExpand: expandOne,
          expandedRowRender: (r) => <TrackingList numbers={tracking.numbers(r.id)} loading={tracking.loading(r.id)} />,
        }}
      />
      {editing && (
        <OrderEditDialog
          batchId={editing.order.id}
          label={orderLabel(editing.order)}
          items={editing.items}
          products={editing.products}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void reload();
          }}
        />
      )}
    </>
  );
}
