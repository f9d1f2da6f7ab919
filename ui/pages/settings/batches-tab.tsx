// The open orders, drafts included, newest first as the host lists them, each
// with its tracking progress; an order can be deleted with everything in it.
import { Table, type TableColumnsType } from 'antd';
import { BinButton } from '../../shell/bin-button';
import { call } from '../../shell/client';
import type { BatchSummary } from '../../shell/commands';
import { dateOf, isOrderComplete, orderLabel } from '../../shell/helpers';
import { useHostList } from './use-host-list';

export function BatchesTab() {
  const { rows: orders, reloadAfter } = useHostList('get_batches');
  const remove = (id: number) => reloadAfter(call('delete_batch', { id }));

  const columns: TableColumnsType<BatchSummary> = [
    { title: '#', dataIndex: 'id', width: 50, align: 'center' },
    { title: '订单名', align: 'center', render: (_, o) => orderLabel(o) },
    { title: '供应商', align: 'center', render: (_, o) => o.supplier_name ?? '-' },
    {
      title: '进度',
      width: 70,
      align: 'center',
      render: (_, o) => (
        <span style={isOrderComplete(o) ? { color: '#52c41a' } : undefined}>
          {o.arrived_tracking}/{o.total_tracking}
        </span>
      ),
    },
    { title: '创建时间', width: 120, align: 'center', render: (_, o) => dateOf(o.created_at) },
    {
      title: '操作',
      width: 70,
      align: 'center',
      render: (_, o) => <BinButton confirm="删除该订单？将同时清除其单号和货物记录。" onDelete={() => void remove(o.id)} />,
    },
  ];

  return (
    <Table
      rowKey="id"
      dataSource={orders}
      columns={columns}
      pagination={false}
      scroll={{ y: 'calc(100vh - 180px)' }}
    />
  );
}
