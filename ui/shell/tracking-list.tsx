// The tracking numbers of the current order under a header bar: the title
// (with its count) on the left, on the right an optional "全部标为已到" button
// and the manage button that opens the tracking dialog. The list has no table
// header and a fixed height; with `onToggle` each number has its toggle and
// arrived numbers are green.
import type { ReactNode } from 'react';
import { Button, Table, Tooltip, type TableColumnsType } from 'antd';
import { CheckSquareOutlined } from '@ant-design/icons';
import type { TrackingNumber } from './commands';
import { ManageButton } from './manage-button';
import { ARRIVED_GREEN, TrackingToggle } from './tracking-toggle';
import './order-pages.css';

/** A number as the lists write it: green once its parcel has arrived. */
export function NumberText({ number }: { number: TrackingNumber }) {
  return <span className={number.status === 'arrived' ? 'number-arrived' : undefined}>{number.number}</span>;
}

export function TrackingHead({
  title,
  onAllArrived,
  onManage,
}: {
  title: ReactNode;
  onAllArrived?: () => void;
  onManage: () => void;
}) {
  return (
    <div className="tracking-head">
      <span className="tracking-head-title">{title}</span>
      <span>
        {onAllArrived && (
          <Tooltip title="全部标为已到">
            <Button
              type="text"
              size="small"
              aria-label="全部标为已到"
              icon={<CheckSquareOutlined style={{ color: ARRIVED_GREEN, fontSize: 16 }} />}
              onClick={onAllArrived}
            />
          </Tooltip>
        )}
        <ManageButton title="单号管理" onClick={onManage} />
      </span>
    </div>
  );
}

export function TrackingList({
  numbers,
  height,
  onToggle,
  toggleWidth = 40,
}: {
  /** In the order they are to be shown. */
  numbers: readonly TrackingNumber[];
  /** Height of the list body in px, also its minimum. */
  height: number;
  onToggle?: (number: TrackingNumber) => void;
  toggleWidth?: number;
}) {
  const columns: TableColumnsType<TrackingNumber> = [
    { key: 'number', render: (_, n) => <NumberText number={n} /> },
  ];
  if (onToggle) {
    columns.push({
      key: 'toggle',
      width: toggleWidth,
      align: 'center',
      render: (_, n) => <TrackingToggle arrived={n.status === 'arrived'} onToggle={() => onToggle(n)} />,
    });
  }
  return (
    <Table
      className="fixed-list square-list tracking-list"
      style={{ ['--list-min' as string]: `${height}px` }}
      rowKey="id"
      size="small"
      showHeader={false}
      pagination={false}
      scroll={{ y: height }}
      dataSource={numbers as TrackingNumber[]}
      columns={columns}
    />
  );
}
