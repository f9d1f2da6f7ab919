// "订单管理": the orders of a receiving page's list, in the same order, each
// with a bin that deletes the order at once, without a question.
import { Modal, Table, type TableColumnsType } from 'antd';
import { BinButton } from './bin-button';
import type { BatchSummary } from './commands';
import { orderLabel } from './helpers';
import { progressText } from './order-list';

export function OrderDialog({
  open,
  orders,
  onDelete,
  onClose,
}: {
  open: boolean;
  orders: readonly BatchSummary[];
  onDelete: (order: BatchSummary) => void;
  onClose: () => void;
}) {
  const columns: TableColumnsType<BatchSummary> = [
    { title: '#', dataIndex: 'id', width: 40, align: 'center' },
    { title: '订单名', key: 'label', render: (_, o) => orderLabel(o) },
    { title: '进度', key: 'progress', width: 55, align: 'center', render: (_, o) => progressText(o) },
    { key: 'bin', width: 40, align: 'center', render: (_, o) => <BinButton onDelete={() => onDelete(o)} /> },
  ];
  return (
    <Modal title="订单管理" open={open} width={400} footer={null} onCancel={onClose} destroyOnHidden>
      <Table
        rowKey="id"
        size="small"
        virtual
        pagination={false}
        scroll={{ y: 480 }}
        dataSource={orders as BatchSummary[]}
        columns={columns}
      />
    </Modal>
  );
}
