// The stock table: one row per shown line, every row present (a virtual
// body, as a large shop has thousands of products), coloured by stock state.
// Name and stock sort on a click, cycling up, down and back to load order.
import { useMemo } from 'react';
import { Table, type TableColumnsType } from 'antd';
import type { StockRow } from '../../shell/commands';
import { money, price, round1 } from '../../shell/helpers';
import { ManageButton } from '../../shell/manage-button';
import { useWindowHeight } from '../../shell/use-window-height';
import { compareNames, stockRowClass } from './stock-lines';

const orDash = (text: string) => text || '-';

function columns(onEdit: (line: StockRow) => void): TableColumnsType<StockRow> {
  return [
    { title: '序号', width: 52, align: 'center', render: (_, __, i) => i + 1 },
    {
      title: '品名',
      dataIndex: 'product_name',
      width: 160,
      sorter: (a, b) => compareNames(a.product_name, b.product_name),
    },
    { title: '条形码', width: 170, align: 'center', render: (_, l) => orDash(l.barcode ?? '') },
    { title: '进价', width: 90, align: 'center', render: (_, l) => orDash(price(l.purchase_price)) },
    {
      title: '成本均价',
      width: 90,
      align: 'center',
      render: (_, l) => (l.avg_cost > 0 ? money(l.avg_cost) : '-'),
    },
    { title: '售价', width: 90, align: 'center', render: (_, l) => orDash(price(l.default_sell_price)) },
    {
      title: '库存',
      width: 105,
      align: 'center',
      sorter: (a, b) => a.stock_qty - b.stock_qty,
      render: (_, l) => round1(l.stock_qty),
    },
    {
      title: '在途数量',
      width: 105,
      align: 'center',
      render: (_, l) => (l.intransit_qty > 0 ? round1(l.intransit_qty) : '-'),
    },
    { title: '合计数量', width: 105, align: 'center', render: (_, l) => round1(l.stock_qty + l.intransit_qty) },
    {
      title: '小计',
      width: 100,
      align: 'center',
      render: (_, l) => (l.purchase_price == null ? '-' : money(l.stock_qty * l.purchase_price)),
    },
    { title: '阈值', width: 90, align: 'center', render: (_, l) => l.alert_threshold ?? '-' },
    {
      title: '操作',
      width: 70,
      align: 'center',
      render: (_, l) => <ManageButton title="编辑" onClick={() => onEdit(l)} />,
    },
  ];
}

const TABLE_WIDTH = 1227; // the columns' widths summed

export function StockTable({
  lines,
  loading,
  onEdit,
}: {
  lines: readonly StockRow[];
  loading: boolean;
  onEdit: (line: StockRow) => void;
}) {
  const height = useWindowHeight();
  // Kept across renders, so typing a search does not make the table take its columns apart again.
  const tableColumns = useMemo(() => columns(onEdit), [onEdit]);
  const scroll = useMemo(() => ({ x: TABLE_WIDTH, y: Math.max(height - 270, 100) }), [height]);
  return (
    <Table<StockRow>
      className="stock-table"
      virtual
      rowKey="product_id"
      dataSource={lines}
      columns={tableColumns}
      loading={loading}
      pagination={false}
      rowClassName={stockRowClass}
      scroll={scroll}
    />
  );
}
