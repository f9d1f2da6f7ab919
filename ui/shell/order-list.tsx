// The order list of the receiving pages: "#", the order label and the parcel
// progress, in the order the caller gives (sortOrders). The current order's
// row is highlighted; a click on a row asks to switch to it. The progress
// column's header is a manage button that opens "订单管理". Shops keep
// thousands of orders, so the rows are drawn virtually.
import { useState } from 'react';
import { Table, type TableColumnsType } from 'antd';
import type { BatchSummary } from './commands';
import { orderLabel } from './helpers';
import { ManageButton } from './manage-button';
import { OrderDialog } from './order-dialog';
import './order-pages.css';

export const progressText = (o: BatchSummary) => `${o.arrived_tracking}/${o.total_tracking}`;

export function OrderList({
  orders,
  currentId,
  onPick,
  onDelete,
  height,
}: {
  orders: readonly BatchSummary[];
  currentId: number | null;
  onPick: (order: BatchSummary) => void;
  /** A bin clicked in the order dialog. */
  onDelete: (order: BatchSummary) => void;
  /** Height of the list body in px, also its minimum. */
  height: number;
}) {
  const [dialogOpen, setDialogOpen] = useState(false);
  const columns: TableColumnsType<BatchSummary> = [
    { title: '#', dataIndex: 'id', width: 40, align: 'center' },
    { title: '订单名', key: 'label', render: (_, o) => orderLabel(o) },
    {
      title: <ManageButton title="订单管理" onClick={() => setDialogOpen(true)} />,
      key: 'progress',
      width: 55,
      align: 'center',
      render: (_, o) => progressText(o),
    },
  ];
  return (
    <>
      <Table
        className="fixed-list clickable-rows order-list"
        style={{ ['--list-min' as string]: `${height}px` }}
        rowKey="id"
        size="small"
        virtual
        pagination={false}
        scroll={{ y: height }}
        dataSource={orders as BatchSummary[]}
        columns={columns}
        rowClassName={(o) => (o.id === currentId ? 'row-selected' : '')}
        onRow={(o) => ({ onClick: () => onPick(o) })}
      />
      <OrderDialog open={dialogOpen} orders={orders} onDelete={onDelete} onClose={() => setDialogOpen(false)} />
    </>
  );
}
