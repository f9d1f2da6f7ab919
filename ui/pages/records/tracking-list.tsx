// The tracking numbers under an expanded order: side by side, each with its
// state as a tag.
import { Spin, Tag } from 'antd';
import type { TrackingNumber } from '../../shell/commands';
import { ARRIVED_GREEN } from '../../shell/tracking-toggle';

/** `numbers` is undefined until the order's numbers have arrived (or when asking for them failed). */
export function TrackingList({ numbers, loading }: { numbers: TrackingNumber[] | undefined; loading: boolean }) {
  if (loading) return <Spin size="small" />;
  if (!numbers) return null;
  if (numbers.length === 0) return <span style={{ fontSize: 13, color: '#bfbfbf' }}>暂无快递单号</span>;
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: '6px 12px' }}>
      {numbers.map((n) => {
        const arrived = n.status === 'arrived';
        return (
          <span key={n.id} style={{ fontSize: 13, color: arrived ? ARRIVED_GREEN : '#595959' }}>
            {n.number}
            <Tag color={arrived ? 'success' : 'default'} style={{ fontSize: 11, marginLeft: 6, marginInlineEnd: 0 }}>
              {arrived ? '已到达' : '在途中'}
            </Tag>
          </span>
        );
      })}
    </div>
  );
}
