// The per-row button of the tracking-number lists that flips a parcel between
// "in transit" (an empty grey square) and "arrived" (a ticked green square).
import type { MouseEvent } from 'react';
import { Button } from 'antd';
import { BorderOutlined, CheckSquareOutlined } from '@ant-design/icons';

export const ARRIVED_GREEN = '#389e0d';

export function TrackingToggle({
  arrived,
  onToggle,
  arrivedColor = ARRIVED_GREEN,
}: {
  arrived: boolean;
  onToggle: () => void;
  arrivedColor?: string;
}) {
  return (
    <Button
      type="text"
      size="small"
      aria-pressed={arrived}
      icon={
        arrived ? (
          <CheckSquareOutlined style={{ color: arrivedColor, fontSize: 16 }} />
        ) : (
          <BorderOutlined style={{ color: '#8c8c8c', fontSize: 16 }} />
        )
      }
      onClick={(e: MouseEvent) => {
        e.stopPropagation();
        onToggle();
      }}
    />
  );
}
