// "单号管理": the current order's tracking numbers with a bin each that
// removes the number; with `onToggle` also a "状态" column to flip a parcel
// between in transit and arrived. The dialog stays open after a change.
import { Modal, Table, type TableColumnsType } from 'antd';
import { BinButton } from './bin-button';
import type { TrackingNumber } from './commands';
import { NumberText } from './tracking-list';
import { TrackingToggle } from './tracking-toggle';

export function TrackingDialog({
  open,
  title,
  numbers,
  onToggle,
  onRemove,
  onClose,
}: {
  open: boolean;
  title: string;
  numbers: readonly TrackingNumber[];
  onToggle?: (number: TrackingNumber) => void;
  onRemove: (number: TrackingNumber) => void;
  onClose: () => void;
}) {
  const columns: TableColumnsType<TrackingNumber> = onToggle
    ? [
        { title: '单号', key: 'number', render: (_, n) => <span style={{ fontSize: 12 }}><NumberText number={n} /></span> },
        {
          title: '状态',
          key: 'status',
          width: 56,
          align: 'center',
          render: (_, n) => (
            <TrackingToggle arrived={n.status === 'arrived'} arrivedColor="#52c41a" onToggle={() => onToggle(n)} />
          ),
        },
      ]
    : [{ title: '单号', dataIndex: 'number' }];
  columns.push({ key: 'bin', width: 40, align: 'center', render: (_, n) => <BinButton onDelete={() => onRemove(n)} /> });
  return (
    <Modal title={title} open={open} width={360} footer={null} onCancel={onClose} destroyOnHidden>
      <Table
        rowKey="id"
        size="small"
        pagination={false}
        scroll={{ y: 420 }}
        dataSource={numbers as TrackingNumber[]}
        columns={columns}
      />
    </Modal>
  );
}
