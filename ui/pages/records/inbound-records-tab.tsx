// "入库记录": every booking of goods into stock, from orders and by hand,
// newest first, searched by product name or source, filtered by type.
import { useMemo } from 'react';
import { Table, Tag, type TableColumnsType } from 'antd';
import type { InboundRecord } from '../../shell/commands';
import { minuteOf } from '../../shell/helpers';
import { useWindowHeight } from '../../shell/use-window-height';
import { searchInboundRecords } from './record-search';
import { useRecordList } from './use-record-list';

const columns: TableColumnsType<InboundRecord> = [
  { title: '时间', width: 145, render: (_, r) => minuteOf(r.date) },
  { title: '品名', dataIndex: 'product_name' },
  { title: '数量', dataIndex: 'qty', width: 80, align: 'center' },
  { title: '来源订单', dataIndex: 'source', width: 130, align: 'center' },
  {
    title: '类型',
    key: 'type',
    width: 100,
    align: 'center',
    filters: [
      { text: '订单到货', value: 'batch' },
      { text: '手动入库', value: 'manual' },
    ],
    onFilter: (value, r) => r.source_type === value,
    render: (_, r) => (r.source_type === 'batch' ? <Tag color="blue">订单到货</Tag> : <Tag color="cyan">手动入库</Tag>),
  },
];

// A received row and a manual entry may share an id; together with the type it is unique.
const rowKey = (r: InboundRecord) => `${r.source_type}-${r.id}`;

export function InboundRecordsTab({ search }: { search: string }) {
  const { rows, loading } = useRecordList('get_inbound_records');
  const height = useWindowHeight();
  const shown = useMemo(() => searchInboundRecords(rows, search), [rows, search]);

  return (
    <Table<InboundRecord>
      className="inbound-records"
      virtual
      rowKey={rowKey}
      dataSource={shown}
      columns={columns}
      loading={loading}
      pagination={false}
      scroll={{ y: Math.max(height - 192, 100) }}
    />
  );
}
