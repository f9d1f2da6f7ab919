// The figures under a receiving goods table: on the left how many kinds are
// still missing and the total difference (ordered less arrived), on the right
// the order's value ("进货总价", what each page counts as value).
import { missingKinds, money, totalShortfall, type ReceiptRow } from './helpers';
import './order-pages.css';

const RED = '#ff4d4f';
const GREEN = '#52c41a';

export function GoodsBalance({ rows, value }: { rows: readonly ReceiptRow[]; value: number }) {
  const missing = missingKinds(rows);
  const shortfall = totalShortfall(rows);
  return (
    <div className="goods-footer" style={{ justifyContent: 'space-between' }}>
      <span style={{ display: 'flex', gap: 24, color: '#595959' }}>
        <span>
          未到齐品类：<b style={{ color: missing > 0 ? RED : undefined }}>{missing}</b>
        </span>
        <span>
          差额总数：
          <b style={{ color: shortfall > 0 ? RED : shortfall < 0 ? GREEN : undefined }}>{shortfall}</b>
        </span>
      </span>
      <span style={{ fontWeight: 500 }}>进货总价：{money(value)}</span>
    </div>
  );
}
