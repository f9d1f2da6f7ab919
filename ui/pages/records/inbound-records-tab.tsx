// "入库记录": every booking of goods into stock, from orders and by hand,
// newest first, searched by product name or source, filtered by type.
// Tens of thousands of rows on a large shop: the type filter is applied here
// rather than by the table (whose own filtering copies every row on each
// render), and the row key is a number computed without building a text.
import { useMemo, useState } from 'react';
import { Table, Tag, type TableColumnsType } from 'antd';
import type { InboundRecord } from '../../shell/commands';
import { minuteOf } from '../../shell/helpers';
import { useWindowHeight } from '../../shell/use-window-height';
import { filterInboundTypes, inboundRowKey, searchInboundRecords } from './record-search';
import { useRecordList } from './use-record-list';

type SourceType = InboundRecord['source_type'];

const TYPE_FILTERS: { text: string; value: SourceType }[] = [
  { text: '订单到货', value: 'batch' },
  { text: '手动入库', value: 'manual' },
];

function columns(types: SourceType[] | null): TableColumnsType<InboundRecord> {
  return [
    { title: '时间', width: 145, render: (_, r) => minuteOf(r.date) },
    { title: '品名', dataIndex: 'product_name' },
    { title: '数量', dataIndex: 'qty', width: 80, align: 'center' },
    { title: '来源订单', dataIndex: 'source', width: 130, align: 'center' },
    {
      title: '类型',
      key: 'type',
      width: 100,
      align: 'center',
      filters: TYPE_FILTERS,
      filteredValue: types,
      render: (_, r) => (r.source_type === 'batch' ? <Tag color="blue">订单到货</Tag> : <Tag color="cyan">手动入库</Tag>),
    },
  ];
}

export function InboundRecordsTab({ search }: { search: string }) {
  const { rows, loading } = useRecordList('get_inbound_records');
  const height = useWindowHeight();
  const [types, setTypes] = useState<SourceType[] | null>(null);
  const shown = useMemo(() => filterInboundTypes(searchInboundRecords(rows, search), types), [rows, search, types]);
  const tableColumns = useMemo(() => columns(types), [types]);
  const scroll = useMemo(() => ({ y: Math.max(height - 192, 100) }), [height]);
  return (
    <Table<InboundRecord>
      className="inbound-records"
      virtual
      rowKey={inboundRowKey}
      dataSource={shown}
      columns={tableColumns}
      loading={loading}
      pagination={false}
      scroll={scroll}
      onChange={(_, filters) => setTypes((filters.type as SourceType[] | null) ?? null)}
    />
  );
}
