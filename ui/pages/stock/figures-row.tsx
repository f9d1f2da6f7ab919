// The nine figures above the stock table, summed over every line.
import type { CSSProperties } from 'react';
import { groupedCount, groupedMoney, type StockFigures } from './stock-lines';

const ROW: CSSProperties = {
  display: 'grid',
  gridTemplateColumns: 'repeat(9, minmax(0, 1fr))',
  gap: 8,
  paddingBottom: 12,
  marginBottom: 12,
  borderBottom: '1px solid #c8c8c8',
};

const BOX: CSSProperties = {
  background: '#fff',
  border: '1px solid #e0e0e0',
  borderRadius: 8,
  padding: '5px 12px',
};

const TITLE: CSSProperties = { fontSize: 11, color: '#444' };
const VALUE: CSSProperties = { fontSize: 18, fontWeight: 600, lineHeight: 1, marginTop: 4 };

const RED = '#cf1322';

export function FiguresRow({ figures: f }: { figures: StockFigures }) {
  const boxes: [string, string, string?][] = [
    ['品类总数', groupedCount(f.products)],
    ['总件数', groupedCount(f.pieces)],
    ['断货品类', groupedCount(f.outOfStock), f.outOfStock > 0 ? RED : undefined],
    ['低库存品类', groupedCount(f.lowStock), f.lowStock > 0 ? '#d4730a' : undefined],
    ['库存总价', groupedMoney(f.stockValue)],
    ['在途总价', groupedMoney(f.transitValue)],
    ['进货总价', groupedMoney(f.purchaseValue)],
    ['预计销售额', groupedMoney(f.expectedSales)],
    ['总利润估算', groupedMoney(f.expectedProfit), f.expectedProfit >= 0 ? '#3f8600' : RED],
  ];
  return (
    <div style={ROW} className="stock-figures">
      {boxes.map(([title, value, color]) => (
        <div key={title} style={BOX} data-figure={title}>
          <div style={TITLE}>{title}</div>
          <div style={{ ...VALUE, color: color ?? '#262626' }}>{value}</div>
        </div>
      ))}
    </div>
  );
}
