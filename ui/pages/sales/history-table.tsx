// The sales history's table: a header and, of the rows, only those in view
// and a few either side. A shop gathers hundreds of thousands of sales; the
// kit's table works through every row on each new list (keys, flattening,
// selection state, heights) before it draws any, which alone took longer than
// drawing the page. Rows here have one fixed height, the summary at most two
// lines (the whole of it in the row's tooltip), so that where a row goes
// follows from its index.
import { useState } from 'react';
import { Empty } from 'antd';
import type { SaleSummary } from '../../shell/commands';
import { minuteOf, money } from '../../shell/helpers';

/** Pixels of one row: two lines of text, the cell padding and the rule under it (as in the style sheet). */
export const ROW_HEIGHT = 61;
/** Pixels of the header, which stays on top of the scrolling box. */
const HEAD_HEIGHT = 39;
/** Rows drawn beyond each edge of the view, so that a quick scroll shows no gap. */
const OVERSCAN = 8;
/**
 * The tallest scrolling area made. Browsers cannot lay out boxes much taller
 * than 33 million pixels (some not half that), about 550,000 rows; longer
 * lists scroll through this height in proportion.
 */
export const MAX_SCROLL_HEIGHT = 10_000_000;

/** The rows to draw for a scroll position, and where. */
export interface RowWindow {
  /** Height of the scrolling area. */
  height: number;
  /** First row drawn, and one past the last. */
  first: number;
  end: number;
  /** Top of row `index` in the scrolling area. */
  top: (index: number) => number;
}

export function rowWindow(scrollTop: number, viewHeight: number, count: number): RowWindow {
  const full = count * ROW_HEIGHT;
  const height = Math.min(full, MAX_SCROLL_HEIGHT);
  // A shorter list (another filter) is drawn where the browser puts the view.
  scrollTop = Math.min(scrollTop, Math.max(0, height - viewHeight));
  // Where the view starts in the list: the scroll position itself, or as far
  // through the list as the scroll position is through the scrolling area.
  const offset = height === full || height <= viewHeight ? scrollTop : (scrollTop * (full - viewHeight)) / (height - viewHeight);
  return {
    height,
    first: Math.max(0, Math.floor(offset / ROW_HEIGHT) - OVERSCAN),
    end: Math.min(count, Math.ceil((offset + viewHeight) / ROW_HEIGHT) + OVERSCAN),
    top: (index) => scrollTop + index * ROW_HEIGHT - offset,
  };
}

const COLUMNS: readonly { title: string; cell: (s: SaleSummary) => string }[] = [
  { title: '订单号', cell: (s) => s.customer_name || '-' },
  { title: '金额', cell: (s) => money(s.total_amount) },
  { title: '时间', cell: (s) => minuteOf(s.created_at) },
  { title: '详情', cell: (s) => s.item_summary || '-' },
];

export interface HistoryTableProps {
  sales: readonly SaleSummary[];
  /** The body's height in pixels; more rows scroll. */
  bodyHeight: number;
  openedId: number | null;
  onOpen: (sale: SaleSummary) => unknown;
}

export function HistoryTable({ sales, bodyHeight, openedId, onOpen }: HistoryTableProps) {
  const [scrollTop, setScrollTop] = useState(0);
  const rows = rowWindow(scrollTop, bodyHeight, sales.length);

  return (
    <div
      className="history-table"
      role="table"
      style={{ height: HEAD_HEIGHT + bodyHeight }}
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}
    >
      <div className="history-head" role="row">
        {COLUMNS.map((c) => (
          <div key={c.title} className="history-cell" role="columnheader">
            {c.title}
          </div>
        ))}
      </div>
      <div className="history-rows" style={{ height: Math.max(bodyHeight, rows.height) }}>
        {sales.length === 0 && <Empty image={Empty.PRESENTED_IMAGE_SIMPLE} />}
        {sales.slice(rows.first, rows.end).map((sale, i) => (
          <div
            key={sale.id}
            role="row"
            className={sale.id === openedId ? 'history-row row-selected' : 'history-row'}
            style={{ top: rows.top(rows.first + i) }}
            title={sale.item_summary ?? undefined}
            onClick={() => onOpen(sale)}
          >
            {COLUMNS.map((c) => (
              <div key={c.title} className="history-cell" role="cell">
                {c.cell(sale)}
              </div>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
