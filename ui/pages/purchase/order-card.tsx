// The left column's order summary: the current order's label and creation
// date, or the hint to start one; below it the supplier's recent orders,
// each a box that copies its goods into the current order when clicked.
import type { BatchSummary, RecentBatch } from '../../shell/commands';
import { dateOf, orderLabel } from '../../shell/helpers';
import './purchase-page.css';

export function OrderCard({ order }: { order: BatchSummary | null }) {
  if (!order) {
    return (
      <div style={{ textAlign: 'center', fontSize: 14, color: '#bfbfbf', marginTop: 24 }}>
        点击「新增订单」开始采购
      </div>
    );
  }
  return (
    <div className="order-card">
      <div style={{ fontSize: 14, color: '#8c8c8c' }}>当前订单</div>
      <div style={{ fontSize: 17, fontWeight: 500 }}>{orderLabel(order)}</div>
      <div style={{ fontSize: 13, color: '#bfbfbf' }}>创建于 {dateOf(order.created_at)}</div>
    </div>
  );
}

export function RecentOrders({ orders, onCopy }: { orders: readonly RecentBatch[]; onCopy: (order: RecentBatch) => void }) {
  if (orders.length === 0) return null;
  return (
    <div style={{ marginTop: 16 }}>
      <div style={{ fontSize: 13, color: '#8c8c8c', marginBottom: 4 }}>近期订单（点击复制货物）</div>
      {orders.map((o) => (
        <div key={o.id} className="recent-order" role="button" onClick={() => onCopy(o)}>
          <div style={{ fontSize: 13, fontWeight: 500 }}>{orderLabel(o)}</div>
          <div className="recent-order-items">{o.item_summary || '（无货物记录）'}</div>
        </div>
      ))}
    </div>
  );
}
