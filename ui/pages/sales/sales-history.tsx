// The right-hand column: the date, goods and note filters, the filtered sales
// (all of them, in a virtual table, since a shop gathers many thousands), and
// their count and total. A click on a row opens that sale.
import { memo, useMemo } from 'react';
import { Button, Input } from 'antd';
import type { SaleSummary } from '../../shell/commands';
import { money } from '../../shell/helpers';
import { useWindowHeight } from '../../shell/use-window-height';
import { HistoryTable } from './history-table';
import { filterSales, searchable, type DateFilter, type HistoryFilters } from './sale-rules';

const DATE_BUTTONS: readonly [DateFilter, string][] = [
  ['today', '今天'],
  ['7days', '近7天'],
  ['30days', '近30天'],
];

export interface SalesHistoryProps {
  sales: readonly SaleSummary[];
  filters: HistoryFilters;
  onFilters: (filters: HistoryFilters) => void;
  openedId: number | null;
  onOpen: (sale: SaleSummary) => unknown;
}

// Memoised: typing in the sale on the left must not redraw a history of many thousands.
export const SalesHistory = memo(function SalesHistory(props: SalesHistoryProps) {
  const { sales, filters, onFilters, openedId, onOpen } = props;
  const bodyHeight = useWindowHeight() - 221;
  const prepared = useMemo(() => searchable(sales), [sales]);
  const shown = useMemo(() => filterSales(prepared, filters, new Date()), [prepared, filters]);
  const total = useMemo(() => shown.reduce((sum, s) => sum + s.total_amount, 0), [shown]);

  return (
    <div className="sales-history">
      <div className="sales-filter-bar">
        {DATE_BUTTONS.map(([value, label]) => (
          <Button
            key={value}
            type={filters.date === value ? 'primary' : 'default'}
            onClick={() => onFilters({ ...filters, date: filters.date === value ? null : value })}
          >
            {label}
          </Button>
        ))}
        <Input
          allowClear
          placeholder="货物筛选"
          value={filters.goods}
          onChange={(e) => onFilters({ ...filters, goods: e.target.value })}
        />
        <Input
          allowClear
          placeholder="备注筛选"
          value={filters.notes}
          onChange={(e) => onFilters({ ...filters, notes: e.target.value })}
        />
      </div>
      <HistoryTable sales={shown} bodyHeight={bodyHeight} openedId={openedId} onOpen={onOpen} />
      <div className="sales-history-totals">
        <span>订单数量：{shown.length}</span>
        <span style={{ color: '#1677ff' }}>总金额：{money(total)}</span>
      </div>
    </div>
  );
});
